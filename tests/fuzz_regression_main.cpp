// Runs a fuzz target's entry point over every file of a folder: the inputs that once
// made the target fail, kept as regression tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::filesystem::path dir = argv[1];
    if (!std::filesystem::is_directory(dir)) return 0;  // no regression inputs for this target
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream f(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        std::printf("%s\n", entry.path().filename().c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
}
