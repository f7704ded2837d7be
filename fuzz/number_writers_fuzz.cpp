// The number writers on any value, width and decimals: they never raise, every exponent-form
// text reads back, and the fixed widths hold.
#include <cmath>
#include <cstring>
#include <string>

#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/system.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 + sizeof(long double)) return 0;
    const int32_t width = static_cast<int8_t>(data[0]);
    const int32_t decimals = static_cast<int8_t>(data[1]) % 24;
    long double x = 0;
    std::memcpy(&x, data + 2, 10);  // any 80-bit pattern, unnormals included
    const double d = static_cast<double>(x);

    (void)orv::strff(x, width, decimals);
    (void)orv::FormatData(d, width, decimals);
    (void)orv::strf(d, width, decimals);
    const std::string e = orv::MakeEFormat(d, width, decimals);
    orv::fuzz::Require(e.size() >= 8 && e.size() <= 40, "MakeEFormat width");
    orv::fuzz::Require(orv::Hex(static_cast<int32_t>(width), static_cast<uint8_t>(decimals)).size() >= 1, "Hex digits");
    if (std::isfinite(x)) {
        const std::string t = orv::Str(x, 0, -1);
        long double back = 0;
        orv::fuzz::Require(orv::TextToExtended(t.substr(1), back), "Str exponent form reads back");
    }
    return 0;
}
