// The conversion-script interpreter: script lines up to the first NUL, the input after it.
// Counted loops are a host's explicit request to repeat, so scripts that ask for more than
// 100 passes are left out; everything else must end.
#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"

#include "fuzz/fuzz_input.h"

namespace {

bool AsksForManyPasses(const std::string& line)
{
    const size_t at = orv::LowerCase(line).find("loop");
    if (at == std::string::npos) return false;
    int32_t pos = static_cast<int32_t>(at) + 5;
    (void)orv::ScanDecimal(line, pos);
    const int32_t n = orv::ScanDecimal(line, pos);
    return n > 100 || n < 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all = orv::fuzz::AsText(data, size);
    const size_t nul = all.find('\0');
    const std::string_view script = all.substr(0, nul);
    const std::string_view input = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);

    orv::TStringList lines;
    size_t from = 0;
    while (from <= script.size()) {
        size_t end = script.find('\n', from);
        if (end == std::string_view::npos) end = script.size();
        const std::string line(script.substr(from, end - from));
        if (AsksForManyPasses(line) || line.find('$') != std::string::npos ||
            orv::LowerCase(line).find("loadconvtab") != std::string::npos)
            return 0;  // hex codes could hide a loop count; table files are tested elsewhere
        (void)lines.Add(line);
        from = end + 1;
    }
    orv::TMemoryStream in, out;
    if (!input.empty()) in.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
    in.SetPosition(0);
    orv::ExtractFromStream(in, out, lines);
    orv::fuzz::Require(out.Position() == 0, "output position 0");
    return 0;
}
