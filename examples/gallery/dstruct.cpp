// Dstruct: checksums, a bit field and the run-length coder.
#include "orvikon/foundation/dstruct.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "gallery.h"

// Prints two checksums of the same nine bytes, the number of bits a random fill sets, and the
// coded size of a 40-byte run.
void ShowDstruct()
{
    // The length 9 passed below leaves out the terminating zero, which would change both
    // checksums.
    const char check[] = "123456789";
    std::printf("CRC-32 of \"%s\": %08X, CRC-16/XMODEM: %04X\n",
                check,
                orv::CRC32ofBuffer(check, 9),
                orv::CRC16ofBuffer(check, 9, orv::crcZModem));
    // The argument is the highest bit index, so 99 gives bits 0 to 99.
    orv::TBitFld marks(99);
    marks.RandomFill(30);
    std::printf("bit field of 100 bits, 30%% filled: %d bits set\n", marks.CountTrueBits());
    orv::TRLEncoder rle(nullptr);
    const std::string text(40, '-');
    (void)rle.Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 40);
    uint8_t code[256];
    std::printf("40 dashes run-length coded into %d bytes\n", rle.Finish(code));
}
