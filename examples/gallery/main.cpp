// The gallery: a short tour of the library, the way a host program uses it.
// Usage: gallery [output-folder]
#include <cstdio>
#include <string>

#include "foundation/dstruct.h"
#include "rtl/random.h"

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "out";
    std::printf("Orvikon gallery (pictures and files go to %s/)\n", out.c_str());

    orv::RandSeed = 42;
    std::printf("random draws: %d %d %d\n", orv::Random(100), orv::Random(100), orv::Random(100));

    // Dstruct: checksums, a bit field and the run-length coder.
    const char check[] = "123456789";
    std::printf("CRC-32 of \"%s\": %08X, CRC-16/XMODEM: %04X\n", check,
                orv::CRC32ofBuffer(check, 9), orv::CRC16ofBuffer(check, 9, orv::crcZModem));
    orv::TBitFld marks(99);
    marks.RandomFill(30);
    std::printf("bit field of 100 bits, 30%% filled: %d bits set\n", marks.CountTrueBits());
    orv::TRLEncoder rle;
    const std::string text(40, '-');
    (void)rle.Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 40);
    uint8_t code[256];
    std::printf("40 dashes run-length coded into %d bytes\n", rle.Finish(code));
    return 0;
}
