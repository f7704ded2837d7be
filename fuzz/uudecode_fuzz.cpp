// UU line decoding of any text; short byte strings survive encode/decode.
#include "orvikon/foundation/stringl.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = orv::fuzz::AsText(data, size);
    (void)orv::UUDecodeStr(text);
    if (size < 96) orv::fuzz::Require(orv::UUDecodeStr(orv::UUEncodeStr(text)) == text, "UU round trip");
    return 0;
}
