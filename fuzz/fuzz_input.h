// Small helpers the fuzz targets share: the input as text and as a stream, and a check
// that stops the run with a message when a reader breaks its contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtl/stream.h"

namespace orv::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline void FillStream(TMemoryStream& s, const uint8_t* data, size_t size)
{
    s.Clear();
    if (size > 0)
        s.WriteBuffer(data, static_cast<int64_t>(size));
    s.SetPosition(0);
}

// A broken contract is a finding: report and abort so libFuzzer keeps the input.
inline void Require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "contract broken: %s\n", what);
        std::abort();
    }
}

}  // namespace orv::fuzz
