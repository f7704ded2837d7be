// Small sets over an enumeration, as the class library's Pascal-style sets: a TSet<E> holds
// any subset of the values 0..63 of an unscoped enum E (TFontStyles = TSet<TFontStyle>).
// Form files store a set by its value names ("[fsBold, fsItalic]").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace orv {

template <typename E>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds values of an enumeration");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }

    // The set whose members are the 1-bits of Bits (bit n for the value of ordinal n).
    static constexpr TSet FromBits(uint64_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint64_t Bits() const { return bits_; }

    constexpr bool Contains(E v) const { return InRange(v) && (bits_ & Bit(v)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // Values outside 0..63 are ignored.
    constexpr TSet& Include(E v)
    {
        if (InRange(v)) bits_ |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v)
    {
        if (InRange(v)) bits_ &= ~Bit(v);
        return *this;
    }

    // Union, difference and intersection, as Pascal's +, - and *.
    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    constexpr TSet& operator+=(TSet b) { return *this = *this + b; }
    constexpr TSet& operator-=(TSet b) { return *this = *this - b; }
    constexpr TSet& operator*=(TSet b) { return *this = *this * b; }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    static constexpr bool InRange(E v)
    {
        using U = std::underlying_type_t<E>;
        auto n = static_cast<U>(v);
        if constexpr (std::is_signed_v<U>)
            return n >= 0 && n < 64;
        else
            return n < 64;
    }
    static constexpr uint64_t Bit(E v) { return uint64_t{1} << static_cast<unsigned>(v); }

    uint64_t bits_ = 0;
};

template <typename T>
inline constexpr bool IsTSet = false;
template <typename E>
inline constexpr bool IsTSet<TSet<E>> = true;

}  // namespace orv
