// The run-length decoder on any byte string, and the encoder/decoder round trip.
#include <vector>

#include "orvikon/foundation/dstruct.h"

#include "fuzz/fuzz_input.h"

namespace {

// Runs bytes through a coder and collects everything it delivers.
template <typename Feed>
std::vector<uint8_t> Drain(orv::TRLEncoder& coder, Feed feed)
{
    std::vector<uint8_t> out, block(static_cast<size_t>(coder.BufLeng()));
    // The feeder calls this lambda when the coder reports output, and it empties the coder before
    // more input goes in.
    feed([&] {
        while (const int32_t n = coder.GetResult(block))
            out.insert(out.end(), block.begin(), block.begin() + n);
    });
    // Finish is repeated until it returns 0, so output still held after the last input byte is
    // collected too.
    while (const int32_t n = coder.Finish(block))
        out.insert(out.end(), block.begin(), block.begin() + n);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    orv::TRLEncoder decoder(nullptr);
    // The length runs from 1 to 64 and is never 0: a first byte of 200 gives 9. It must be set
    // before Drain, which sizes its block from BufLeng.
    decoder.SetBufLeng(1 + data[0] % 64);
    (void)Drain(decoder, [&](auto fetch) {
        for (size_t i = 1; i < size; ++i)
            if (decoder.Decode(data[i])) fetch();
    });

    orv::TRLEncoder encoder(nullptr);
    encoder.SetBufLeng(1 + data[0] % 64);
    const std::vector<uint8_t> input(data + 1, data + size);
    const std::vector<uint8_t> code = Drain(encoder, [&](auto fetch) {
        if (encoder.Encode(input, static_cast<int32_t>(input.size()))) fetch();
    });
    // This decoder keeps its default buffer length, so the round trip may not depend on the
    // encoder's.
    orv::TRLEncoder back(nullptr);
    const std::vector<uint8_t> decoded = Drain(back, [&](auto fetch) {
        for (uint8_t b : code)
            if (back.Decode(b)) fetch();
    });
    orv::fuzz::Require(decoded == input, "run-length round trip");
    return 0;
}
