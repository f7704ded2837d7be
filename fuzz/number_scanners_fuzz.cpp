// The number scanners on any text from any start position: they never raise, and Pos
// either stays (outside the text) or moves forward to at most Length + 1.
#include <cmath>

#include "orvikon/foundation/math1.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int32_t start = static_cast<int8_t>(data[0]);
    const uint8_t mode = data[1];
    const std::string_view text = orv::fuzz::AsText(data + 2, size - 2);
    const int32_t len = static_cast<int32_t>(text.size());

    auto check = [&](int32_t pos, const char* what) {
        const bool outside = start < 1 || start > len;
        orv::fuzz::Require(outside ? pos == start : (pos >= start && pos <= len + 1), what);
    };
    int32_t pos = start;
    (void)orv::ScanBin(text, pos);
    check(pos, "ScanBin position");
    pos = start;
    (void)orv::ScanOctal(text, pos);
    check(pos, "ScanOctal position");
    pos = start;
    (void)orv::ScanHex(text, pos);
    check(pos, "ScanHex position");
    pos = start;
    (void)orv::ScanDecimal(text, pos);
    check(pos, "ScanDecimal position");
    pos = start;
    const double v = orv::ScanFPNum(text, (mode & 4) != 0, mode & 3, pos);
    check(pos, "ScanFPNum position");
    orv::fuzz::Require(std::isfinite(v), "ScanFPNum finite value");
    (void)orv::StrToIntDefault(text, 7);
    return 0;
}
