#include "orvikon/rtl/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "orvikon/rtl/exception.h"

namespace orv {

namespace {

// A finite non-negative value as decimal digits: Value = D[0].D[1]D[2]... x 10^Exponent,
// D[0] != '0' unless the value is 0 (then Digits is "0" and Exponent 0).
struct DecimalDigits {
    std::string Digits;
    int Exponent = 0;
};

// The exact decimal expansion of |x|: a double needs at most 767 significant digits, and
// glibc's printf writes them exactly.
DecimalDigits ExactDigits(double x)
{
    DecimalDigits result;
    if (x == 0) {
        result.Digits = "0";
        return result;
    }
    char text[800];
    std::snprintf(text, sizeof text, "%.766e", std::fabs(x));
    const char* e = text;
    while (*e != 'e') {
        if (*e >= '0' && *e <= '9') result.Digits += *e;
        ++e;
    }
    result.Exponent = std::atoi(e + 1);
    while (result.Digits.size() > 1 && result.Digits.back() == '0')
        result.Digits.pop_back();
    return result;
}

// Rounds to Count significant digits, halves away from zero (the digits are exact, so a
// '5' at the cut is at or above the half). Count <= 0 keeps no digit: the value becomes 0
// or, when the first dropped digit rounds up, one unit of the digit before D[0].
void RoundToDigits(DecimalDigits& d, int count)
{
    if (d.Digits == "0" || count >= static_cast<int>(d.Digits.size())) return;
    if (count < 0) {
        d = DecimalDigits{"0", 0};
        return;
    }
    const bool up = d.Digits[static_cast<size_t>(count)] >= '5';
    d.Digits.resize(static_cast<size_t>(count));
    if (!up) {
        while (d.Digits.size() > 1 && d.Digits.back() == '0')
            d.Digits.pop_back();
        if (d.Digits.empty()) d = DecimalDigits{"0", 0};
        return;
    }
    int i = count - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9')
        d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
        ++d.Digits[static_cast<size_t>(i)];
    } else {
        d.Digits.insert(d.Digits.begin(), '1');
        ++d.Exponent;
    }
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
}

// printf of one value with one precision argument, into a string of any length.
std::string Printed(const char* format, int precision, double x)
{
    std::string text(64, '\0');
    int n = std::snprintf(text.data(), text.size(), format, precision, x);
    if (n >= static_cast<int>(text.size())) {
        text.resize(static_cast<size_t>(n) + 1);
        n = std::snprintf(text.data(), text.size(), format, precision, x);
    }
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
}

// Digits of a printed non-negative number ("0.0125", "1.25e-02"). The point is whatever
// the process locale makes printf write, so any non-digit before the exponent counts as it.
DecimalDigits ParsePrinted(std::string_view text)
{
    DecimalDigits d;
    int integerDigits = -1;
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            d.Digits += text[i];
        else if (integerDigits < 0)
            integerDigits = static_cast<int>(d.Digits.size());
    }
    if (integerDigits < 0) integerDigits = static_cast<int>(d.Digits.size());
    const int exponent = i < text.size() ? std::atoi(std::string(text.substr(i + 1)).c_str()) : 0;
    const size_t first = d.Digits.find_first_not_of('0');
    if (first == std::string::npos) return DecimalDigits{"0", 0};
    d.Digits.erase(0, first);
    d.Exponent = integerDigits - 1 - static_cast<int>(first) + exponent;
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    return d;
}

// The last digit of a printed number (before any exponent).
char LastDigit(const std::string& text)
{
    const size_t e = text.find('e');
    return text[(e == std::string::npos ? text.size() : e) - 1];
}

// |x| rounded to Count significant digits (Count >= 1), halves away from zero. printf
// rounds exact halves to even instead; a half is exact only when one more digit ends in 5,
// and only then are the exact digits worked out.
DecimalDigits RoundedSignificant(double x, int count)
{
    const double ax = std::fabs(x);
    if (LastDigit(Printed("%.*e", count, ax)) == '5') {
        DecimalDigits d = ExactDigits(ax);
        RoundToDigits(d, count);
        return d;
    }
    return ParsePrinted(Printed("%.*e", count - 1, ax));
}

// |x| rounded to Decimals places, halves away from zero, in the same way.
DecimalDigits RoundedFixed(double x, int decimals)
{
    const double ax = std::fabs(x);
    if (LastDigit(Printed("%.*f", decimals + 1, ax)) == '5') {
        DecimalDigits d = ExactDigits(ax);
        RoundToDigits(d, d.Exponent + 1 + decimals);
        return d;
    }
    return ParsePrinted(Printed("%.*f", decimals, ax));
}

char DigitAt(const DecimalDigits& d, int index)
{
    return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(index)] : '0';
}

bool IsZero(const DecimalDigits& d)
{
    return d.Digits == "0";
}

// Fixed notation of rounded digits: the integer part (at least "0"), then Decimals digits.
std::string FixedText(const DecimalDigits& d, int decimals, char point)
{
    std::string out;
    if (IsZero(d) || d.Exponent < 0)
        out = "0";
    else
        for (int i = 0; i <= d.Exponent; ++i)
            out += DigitAt(d, i);
    if (decimals > 0) {
        out += point;
        const int first = IsZero(d) ? 1 : d.Exponent + 1;
        for (int k = 0; k < decimals; ++k)
            out += IsZero(d) ? '0' : DigitAt(d, first + k);
    }
    return out;
}

// d.ddd with Decimals digits after the point.
std::string MantissaText(const DecimalDigits& d, int decimals, char point)
{
    std::string out(1, DigitAt(d, 0));
    if (decimals > 0) {
        out += point;
        for (int k = 1; k <= decimals; ++k)
            out += DigitAt(d, k);
    }
    return out;
}

std::string ExponentText(int exponent, char letter, bool plusSign, int minDigits)
{
    std::string out(1, letter);
    if (exponent < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

void StripTrailingZeros(std::string& text, char point)
{
    if (text.find(point) == std::string::npos) return;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == point) text.pop_back();
}

const char* NonFiniteText(double x)
{
    if (std::isnan(x)) return "NAN";
    return x < 0 ? "-INF" : "INF";
}

// One floating-point conversion (e, E, f, g, G) without padding.
std::string FloatConversion(double x, char type, int precision, char point)
{
    if (!std::isfinite(x)) return NonFiniteText(x);
    DecimalDigits d;
    std::string body;
    switch (type) {
    case 'f':
        d = RoundedFixed(x, precision);
        body = FixedText(d, precision, point);
        break;
    case 'e':
    case 'E':
        d = RoundedSignificant(x, precision + 1);
        body = MantissaText(d, precision, point) + ExponentText(IsZero(d) ? 0 : d.Exponent, type, true, 2);
        break;
    default: {  // g, G
        const int p = precision == 0 ? 1 : precision;
        d = RoundedSignificant(x, p);
        const int x10 = IsZero(d) ? 0 : d.Exponent;
        if (x10 >= -4 && x10 < p) {
            body = FixedText(d, p - 1 - x10, point);
            StripTrailingZeros(body, point);
        } else {
            body = MantissaText(d, p - 1, point);
            StripTrailingZeros(body, point);
            body += ExponentText(x10, type == 'G' ? 'E' : 'e', true, 2);
        }
        break;
    }
    }
    return (std::signbit(x) && !IsZero(d) ? "-" : "") + body;
}

std::string IntegerConversion(int64_t value, char type, int precision)
{
    std::string digits;
    bool negative = false;
    if (type == 'd') {
        negative = value < 0;
        // The magnitude of INT64_MIN does not fit in int64_t; unsigned arithmetic holds it.
        uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
    } else {
        const char* hex = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        uint64_t bits = static_cast<uint64_t>(value);
        do {
            digits.insert(digits.begin(), hex[bits & 15]);
            bits >>= 4;
        } while (bits != 0);
    }
    if (static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

class FormatError : public EConvertError {
public:
    explicit FormatError(std::string_view fmt)
        : EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument")
    {
    }
};

// Reads one conversion's arguments in order.
class ArgReader {
public:
    ArgReader(std::string_view fmt, std::initializer_list<TFormatArg> args)
        : fmt_(fmt), next_(args.begin()), end_(args.end())
    {
    }

    const TFormatArg& Next()
    {
        if (next_ == end_) throw FormatError(fmt_);
        return *next_++;
    }
    int64_t NextInteger()
    {
        const auto* value = std::get_if<int64_t>(&Next().Value());
        if (value == nullptr) throw FormatError(fmt_);
        return *value;
    }
    double NextFloat()
    {
        const auto& value = Next().Value();
        if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
        if (const auto* f = std::get_if<double>(&value)) return *f;
        throw FormatError(fmt_);
    }
    const std::string& NextString()
    {
        const auto* value = std::get_if<std::string>(&Next().Value());
        if (value == nullptr) throw FormatError(fmt_);
        return *value;
    }

private:
    std::string_view fmt_;
    const TFormatArg* next_;
    const TFormatArg* end_;
};

// Width and precision are capped so that a stray argument cannot ask for gigabytes.
constexpr int kMaxFieldSize = 4096;

int ClampField(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, -kMaxFieldSize, kMaxFieldSize));
}

// A width or precision: digits, or '*' for the next argument; nullopt when there is none.
std::optional<int> ReadField(std::string_view fmt, size_t& i, ArgReader& args)
{
    if (i < fmt.size() && fmt[i] == '*') {
        ++i;
        return ClampField(args.NextInteger());
    }
    if (i >= fmt.size() || fmt[i] < '0' || fmt[i] > '9') return std::nullopt;
    int64_t v = 0;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
        v = std::min<int64_t>(v * 10 + (fmt[i++] - '0'), kMaxFieldSize);
    return static_cast<int>(v);
}

}  // namespace

std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args, const TFormatSettings& Settings)
{
    ArgReader args(Fmt, Args);
    std::string out;
    for (size_t i = 0; i < Fmt.size(); ++i) {
        if (Fmt[i] != '%') {
            out += Fmt[i];
            continue;
        }
        if (++i >= Fmt.size()) throw FormatError(Fmt);
        if (Fmt[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (Fmt[i] == '-') (left = true, ++i);
        // A negative width from the arguments left-justifies, as in C.
        int width = ReadField(Fmt, i, args).value_or(0);
        if (width < 0) (left = true, width = -width);
        int precision = -1;  // none
        if (i < Fmt.size() && Fmt[i] == '.') {
            ++i;
            // "%.f" is precision 0; a negative precision from the arguments counts as none.
            precision = std::max(ReadField(Fmt, i, args).value_or(0), -1);
        }
        if (i >= Fmt.size()) throw FormatError(Fmt);
        const char type = Fmt[i];
        std::string field;
        switch (type) {
        case 'd':
        case 'x':
        case 'X':
            field = IntegerConversion(args.NextInteger(), type, std::max(precision, 1));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            field = FloatConversion(args.NextFloat(), type, precision < 0 ? 6 : precision, Settings.DecimalSeparator);
            break;
        case 's':
            field = args.NextString();
            if (precision >= 0 && static_cast<size_t>(precision) < field.size())
                field.resize(static_cast<size_t>(precision));
            break;
        default:
            throw FormatError(Fmt);
        }
        if (width > static_cast<int>(field.size())) {
            const std::string pad(static_cast<size_t>(width) - field.size(), ' ');
            field = left ? field + pad : pad + field;
        }
        out += field;
    }
    return out;
}

std::string Format(std::string_view Fmt, std::initializer_list<TFormatArg> Args)
{
    return Format(Fmt, Args, FormatSettings());
}

std::string FloatToStr(double Value, const TFormatSettings& Settings)
{
    if (!std::isfinite(Value)) return NonFiniteText(Value);
    constexpr int kDigits = 15;
    const DecimalDigits d = RoundedSignificant(Value, kDigits);
    if (IsZero(d)) return "0";
    std::string body;
    if (d.Exponent >= -5 && d.Exponent < kDigits) {
        body = FixedText(d, std::max(0, static_cast<int>(d.Digits.size()) - 1 - d.Exponent), Settings.DecimalSeparator);
    } else {
        body = MantissaText(d, static_cast<int>(d.Digits.size()) - 1, Settings.DecimalSeparator) +
               ExponentText(d.Exponent, 'E', false, 1);
    }
    return (Value < 0 ? "-" : "") + body;
}

std::string FloatToStr(double Value)
{
    return FloatToStr(Value, FormatSettings());
}

}  // namespace orv
