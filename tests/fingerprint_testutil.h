// A fingerprint of results that must stay bit for bit: FNV-1a over the bytes of each
// double, fed value after value.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvtest {

class TBitFingerprint {
public:
    void Add(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h_ ^= (bits >> (8 * i)) & 0xFFu;
            h_ *= 1099511628211u;
        }
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037u;
};

inline uint64_t BitFingerprint(const std::vector<double>& values)
{
    TBitFingerprint f;
    for (const double v : values)
        f.Add(v);
    return f.Value();
}

}  // namespace orvtest
