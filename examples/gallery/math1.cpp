// Math1: numbers scanned from a line of text in turn, then written in fixed shapes.
#include "orvikon/foundation/math1.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "orvikon/rtl/random.h"

#include "gallery.h"

// Scans three numbers from one line and prints each in three notations, then derives tick values
// for an axis and draws random numbers from a fixed seed.
void ShowMath1()
{
    const std::string line = "  3.25  -1,5e2  0.0004";
    // The position starts at 1 and is passed to each scan, which moves it on, so it must keep its
    // value between rounds for the next number to be found.
    int32_t pos = 1;
    for (int i = 0; i < 3; ++i) {
        const double x = orv::ScanFPNum(line, true, 3, pos);
        std::printf("scanned %-7g (Pos %2d): strff \"%s\"  FormatData \"%s\"  MakeEFormat \"%s\"\n",
                    x,
                    pos,
                    orv::strff(x, -9, 3).c_str(),
                    orv::FormatData(x, 10, 3).c_str(),
                    orv::MakeEFormat(x, 12, 5).c_str());
    }
    double first = 0, step = 0;
    uint16_t nSub = 0;
    orv::CalcScalePars(10, 0.13, 0.97, first, step, nSub);
    std::printf("axis 0.13..0.97: first tick %s, step %s, %u sub-intervals; colour $%s\n",
                orv::strff(first, 0, 2).c_str(),
                orv::strff(step, 0, 2).c_str(),
                nSub,
                orv::Hex(0x00C0FF, 6).c_str());

    // Setting the seed makes the draws that follow repeatable from run to run.
    orv::RandSeed = 42;
    std::printf("random draws: %d %d %d\n", orv::Random(100), orv::Random(100), orv::Random(100));
}
