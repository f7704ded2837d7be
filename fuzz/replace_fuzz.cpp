// SearchAndReplace with any expression, template and text (NUL-separated) and a condition
// chosen by the first byte. A malformed expression raises its own error; nothing else may.
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::string_view rest = orv::fuzz::AsText(data + 1, size - 1);
    auto field = [&] {
        const size_t nul = rest.find('\0');
        const std::string f(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
        return f;
    };
    const std::string expr = field(), tmpl = field(), cond = field();
    orv::TMemoryStream in, out;
    if (!rest.empty()) in.WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
    try {
        (void)orv::SearchAndReplace(in,
                                    out,
                                    expr,
                                    tmpl,
                                    (data[0] & 1) != 0,
                                    (data[0] >> 1) % 4,
                                    (data[0] >> 3) % 5,
                                    cond,
                                    [](const std::string&, std::string& t) { t += '!'; });
    } catch (const orv::EORVTGrepError&) {
    }
    return 0;
}
