// What the file tests share: a fixture with a fresh directory of its own for each test,
// removed afterwards, and reading a whole file as bytes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace orv::test {

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory is <temp>/<Prefix><pid>_<test name>.
class TempDirTest : public ::testing::Test {
protected:
    explicit TempDirTest(std::string Prefix) : prefix_(std::move(Prefix)) {}
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(std::string_view Name) const { return (dir_ / Name).string(); }
    void Put(std::string_view Name, const std::string& Bytes) const
    {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace orv::test
