// The gallery: a short tour of the library, the way a host program uses it.
// Usage: gallery [output-folder]
#include <cstdio>
#include <string>

#include "rtl/random.h"

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "out";
    std::printf("Orvikon gallery (pictures and files go to %s/)\n", out.c_str());

    orv::RandSeed = 42;
    std::printf("random draws: %d %d %d\n", orv::Random(100), orv::Random(100), orv::Random(100));
    return 0;
}
