// The XML house-layout reader on any bytes: root search, tag reading to the end, element
// search and attribute scanning.
#include <array>

#include "orvikon/foundation/streams.h"
#include "orvikon/rtl/stream.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static constexpr std::array<std::string_view, 5> kTags = {"cell", "/cell", "matrix", "/matrix", "\x01"};
    orv::TMemoryStream s;
    orv::fuzz::FillStream(s, data, size);
    (void)orv::FindXMLRoot(s, "matrix", "fuzz");
    std::string attrs, content;
    for (int guard = 0; guard <= static_cast<int>(size) + 1; ++guard) {
        const int32_t ix = orv::ReadNextTagInStream(s, kTags, attrs, content);
        orv::fuzz::Require(ix >= 0 && ix < static_cast<int32_t>(kTags.size()), "tag index");
        (void)orv::ScanForXMLAttrib(attrs, "id");
        if (ix == static_cast<int32_t>(kTags.size()) - 1 && s.Position() >= s.Size()) break;
    }
    s.SetPosition(0);
    (void)orv::ScanStreamForXMLTag(s, "cell", attrs, content);
    return 0;
}
