// Base-85 decoding of any text; valid input survives an encode/decode round trip.
#include "orvikon/foundation/dstruct.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::TMemoryStream in, out;
    orv::fuzz::FillStream(in, data, size);
    const int32_t rc = orv::DecodeASCII85(in, out);
    orv::fuzz::Require(rc == 0 || rc == -1 || rc == -2, "DecodeASCII85 result code");

    // The raw input as bytes: encoding then decoding gives it back.
    orv::TMemoryStream raw, text, back;
    orv::fuzz::FillStream(raw, data, size);
    orv::EncodeASCII85(raw, text);
    text.SetPosition(0);
    orv::fuzz::Require(orv::DecodeASCII85(text, back) == 0, "decoding an encoding succeeds");
    orv::fuzz::Require(
        back.Size() == static_cast<int64_t>(size) && (size == 0 || std::equal(data, data + size, back.Memory())),
        "base-85 round trip");
    return 0;
}
