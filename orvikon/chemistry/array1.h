// A fixed array numbered from 1, as the chemistry records number their atoms, slots and
// formula parts; the index is checked in debug builds.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace orv {

template <typename T, int32_t N>
class TArray1 {
public:
    T& operator[](int32_t I)
    {
        assert(I >= 1 && I <= N);
        return Items[I - 1];
    }
    const T& operator[](int32_t I) const
    {
        assert(I >= 1 && I <= N);
        return Items[I - 1];
    }
    static constexpr int32_t Size() { return N; }
    bool operator==(const TArray1&) const = default;

    std::array<T, N> Items{};
};

}  // namespace orv
