// Number text of the run-time library: Format with printf-style conversions and
// FloatToStr, both with the decimal separator of the format settings (never the process
// locale's unless a host put it there).
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "orvikon/rtl/formatsettings.h"

namespace orv {

// One argument of Format: an integer, a floating-point value or a text.
class TFormatArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, char>) TFormatArg(T value) : value_(static_cast<int64_t>(value)) {}
    TFormatArg(char value) : value_(std::string(1, value)) {}
    TFormatArg(double value) : value_(value) {}
    TFormatArg(long double value) : value_(static_cast<double>(value)) {}
    TFormatArg(float value) : value_(static_cast<double>(value)) {}
    TFormatArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}
    TFormatArg(std::string_view value) : value_(std::string(value)) {}
    TFormatArg(const std::string& value) : value_(value) {}

    const std::variant<int64_t, double, std::string>& Value() const { return value_; }

private:
    std::variant<int64_t, double, std::string> value_;
};

// Writes Args into Fmt. A conversion is '%' ['-'] [width] ['.' precision] type, where width
// and precision are digits or '*' (taken from the next argument, an integer; a negative
// width left-justifies, a negative precision counts as none), and type is one of
//   d       integer, at least precision digits (at least one digit, also for 0)
//   x X     integer in hexadecimal (lower, upper case), at least precision digits;
//           negative values as 64-bit two's complement
//   e E     [-]d.ddde+dd with precision decimals (6 when none)
//   f       [-]ddd.ddd with precision decimals (6 when none)
//   g G     the shorter of e and f for precision significant digits (6 when none; 0 is 1),
//           trailing zeros removed
//   s       text, at most precision characters
// Width and precision mean what they mean in C; the field is padded with blanks to width.
// Floating-point values are rounded on their exact decimal value, halves away from zero;
// the point is the settings' DecimalSeparator; a result that shows as zero has no minus
// sign; NaN and infinities read "NAN", "INF" and "-INF". "%%" writes '%'. Integers are
// accepted for the floating-point conversions. Raises EConvertError "Format 'Fmt' invalid
// or incompatible with argument" for any other conversion, a missing argument or one of
// the wrong kind.
std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args, const TFormatSettings& Settings);
std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args);

// The general text of a value with at most 15 significant digits: fixed notation without
// trailing zeros when 1E-5 <= |Value| < 1E15 (after rounding), otherwise a mantissa without
// trailing zeros, 'E', '-' for a negative exponent and the exponent's digits (1E15,
// 1.5E-6). The point is the settings' DecimalSeparator.
std::string FloatToStr(double Value, const TFormatSettings& Settings);
std::string FloatToStr(double Value);

}  // namespace orv
