/*
 * Turns axis ranges and tick values into tick positions and label texts. Decimals chosen from a
 * range by AutoDecPlaces or AutoDecimalsLog are passed by the caller to LinearTickLabel or
 * LogTickLabel, where a negative count selects exponent form in RCSpecStrf. The number is then cut
 * to the label limit, and only afterwards is the inscription added or the number replaced by a
 * user text. Nothing is stored between calls; the running label count of a logarithmic scale
 * belongs to the caller. Elapsed times take a separate path through integer milliseconds.
 */
#include "orvikon/charts/rchart_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "orvikon/rtl/format.h"
#include "orvikon/rtl/system.h"

namespace orv {
namespace {

// Texts are short strings.
constexpr int32_t kMaxWidth = 255;

std::string ExponentForm(double Value, int32_t Width)
{
    std::string text = Str(Value, std::min(Width, kMaxWidth) + 2, -1);
    const std::size_t e = text.find('E');
    // Str ends the exponent form with 'E', a sign and four digits, six characters from e; a text
    // of another shape passes through unchanged.
    if (e == std::string::npos || text.size() != e + 6) return text;  // infinities and NaN
    // Of the four exponent digits two leading zeros are dropped; a third digit overflows
    // the label.
    const std::size_t p = e + 2;
    if (text[p] == '0' && text[p + 1] == '0') return text.erase(p, 2);
    // The stars are as many as the shortened number would have had characters, so the column width
    // holds.
    return std::string(text.size() - 2, '*');
}

// Whether a fixed-point text would mislead once cut to the label limit: its integer
// digits do not fit, or nothing but zeros is left of a value that is not 0.
bool FixedTextMisleads(const std::string& Text, double Value)
{
    // Without a '.', find gives npos and the minimum falls back to the whole length. A minus sign
    // counts as a character.
    if (std::min(Text.find('.'), Text.size()) > kTickLabelLimit) return true;
    if (Value == 0) return false;
    // For example, 0.004 with 2 decimals gives "0.00", which would read as zero.
    const std::string_view cut = std::string_view(Text).substr(0, kTickLabelLimit);
    return cut.find_first_of("123456789") == std::string_view::npos;
}

}  // namespace

std::string RCSpecStrf(double Value, int32_t Width, int32_t Decimals)
{
    if (Decimals < 0) return ExponentForm(Value, Width);
    std::string text = Str(Value, 0, Decimals);
    if (std::isfinite(Value) && FixedTextMisleads(text, Value)) return ExponentForm(Value, Width);
    const auto width = static_cast<std::size_t>(std::clamp(Width, 0, kMaxWidth));
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

long double OneTwoFiveStep(long double Limit, int32_t& Mantissa)
{
    Mantissa = 1;
    // The negated comparison also catches NaN.
    if (!(Limit > 0) || !std::isfinite(Limit)) return 0;
    const long double limit = Limit * (1 + 1e-9L);
    // The logarithm is only a first guess: it may land just under a whole number at an exact power
    // of ten, so the two loops settle k by comparing the powers themselves.
    long double k = std::floor(std::log10(Limit));
    while (std::pow(10.0L, k) > limit)
        k -= 1;
    while (std::pow(10.0L, k + 1) <= limit)
        k += 1;
    const long double power = std::pow(10.0L, k);
    // The largest mantissa is tried first: a Limit of 8.8 has power 1 and gives 5, while 0.5 has
    // power 0.1 and just reaches 5.
    Mantissa = 5 * power <= limit ? 5 : 2 * power <= limit ? 2 : 1;
    return Mantissa * power;
}

void CalcTickSpacing(int32_t MinTicks, long double Low, long double High, long double& First, long double& Step,
                     uint16_t& NSub)
{
    First = Low;
    Step = 0;
    NSub = 1;
    if (Low == High || !std::isfinite(Low) || !std::isfinite(High)) return;
    const long double sign = Low < High ? 1.0L : -1.0L;
    // The step never exceeds this share beyond the tolerance, so MinTicks is a lower bound; counts
    // below 1 are taken as 1 to keep the division valid.
    const long double perTick = std::fabs(High - Low) / std::max(MinTicks, 1);
    // Finite bounds can still have a difference that overflows.
    if (!(perTick > 0) || !std::isfinite(perTick)) return;
    int32_t mantissa = 1;
    const long double magnitude = OneTwoFiveStep(perTick, mantissa);
    NSub = mantissa == 2 ? 4 : 5;
    Step = sign * magnitude;
    // Starts one step early because trunc rounds toward zero, which lies past Low when Low / Step
    // is negative. For 3..47 with MinTicks 5, Step is 5 and First goes from -5 through 0 to 5.
    First = (std::trunc(Low / Step) - 1) * Step;
    // Truncation puts First at most two steps before Low; the cap only guards precision loss.
    for (int i = 0; i < 64 && sign * (Low - First) > 0.001L * std::fabs(Step); ++i) {
        const long double next = First + Step;
        // A step too small to change First would otherwise repeat without progress.
        if (next == First) break;
        First = next;
    }
}

int32_t AutoDecPlaces(int32_t Code, long double Low, long double High)
{
    if (Code != -2 && Code != -3) return Code;
    const long double r = std::fabs(High - Low);
    if (!(r < 1e6L) || r <= 1e-4L) return -1;
    if (r >= 100) return 0;
    // nearbyint rounds ties to even.
    return 2 - static_cast<int32_t>(std::nearbyint(std::log(r) / 2.5L));
}

int32_t AutoDecimalsLog(int32_t Code, long double Low, long double High)
{
    if (Code != -2) return Code;
    const long double lo = std::min(Low, High);
    const long double d = std::max(Low, High) - lo;
    if (!(d < 1e6L) || d <= 1e-4L) return -1;
    if (lo >= 1) return 0;
    // Must precede the logarithm, which is infinite at 0 and could not be converted to an integer.
    if (lo == 0) return -1;
    // A lower bound of 0.01 gives 3 decimals, 0.5 gives 1.
    return 1 - static_cast<int32_t>(std::nearbyint(std::log10(std::fabs(lo))));
}

std::string ExtractUserText(std::string_view Text, int32_t Index)
{
    if (Index <= 0 || Text.empty()) return {};
    std::size_t start = 0;
    for (int32_t field = 1; field < Index; ++field) {
        const std::size_t bar = Text.find('|', start);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // After the last bar, find returns npos and substr clamps the huge count to the rest of the
    // text.
    return std::string(Text.substr(start, Text.find('|', start) - start));
}

std::string AddScaleInscription(std::string_view Value, std::string_view Inscription)
{
    if (Value.empty()) return {};
    const std::size_t amp = Inscription.find('&');
    if (amp == std::string_view::npos) return std::string(Inscription) + std::string(Value);
    return std::string(Inscription.substr(0, amp)) + std::string(Value) + std::string(Inscription.substr(amp + 1));
}

bool TickReadsAsZero(long double Value, long double Low, long double High)
{
    return std::fabs(Value) < 1e-14L * std::fabs(High - Low);
}

namespace {

std::string CutToLabelLimit(std::string Text)
{
    if (Text.size() > kTickLabelLimit) Text.resize(kTickLabelLimit);
    return Text;
}

std::string FinishTickLabel(const std::string& Text, int32_t UserIndex, const TTickLabelTexts& Texts)
{
    // User texts replace the number entirely and get neither the length cut nor the inscription.
    if (Texts.UserLabels) return ExtractUserText(Texts.UserText, UserIndex);
    return AddScaleInscription(Text, Texts.Inscription);
}

}  // namespace

std::string LinearTickLabel(long double Value, long double Low, long double High, int32_t Decimals, int32_t TickIndex,
                            const TTickLabelTexts& Texts)
{
    std::string text;
    if (!TickReadsAsZero(Value, Low, High))
        text = RCSpecStrf(static_cast<double>(Value), 1, Decimals);
    else if (std::fabs(High - Low) > 1e5L)
        text = Decimals == 0 ? "0" : "0.0";
    else
        text = RCSpecStrf(0, 1, Decimals);
    return FinishTickLabel(CutToLabelLimit(std::move(text)), TickIndex + 1, Texts);
}

std::string LogTickLabel(int32_t Multiplier, long double Decade, int32_t Decimals, int32_t Code, int32_t& LabelCount,
                         const TTickLabelTexts& Texts)
{
    std::string text;
    if (Decimals != -3)
        text = RCSpecStrf(static_cast<double>(Multiplier * Decade), 1, Decimals);
    else if (Multiplier == 1)
        text = RCSpecStrf(static_cast<double>(std::nearbyint(std::log10(Decade))), 1, 0);
    text = CutToLabelLimit(std::move(text));
    // Trailing zeros go only from fixed-point fractions: "0.500" becomes "0.5" and "10.00" becomes
    // "10". Without the two tests "100" or an exponent such as "E+10" would lose significant
    // zeros.
    if (Code == -2 && text.find('.') != std::string::npos && text.find_first_of("eE") == std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    // Advanced even when the text is empty, and before use, because user text fields count from 1.
    ++LabelCount;
    return FinishTickLabel(text, LabelCount, Texts);
}

std::string BuildTimeText(uint64_t Hours, uint32_t Minutes, uint32_t Seconds, uint32_t Milliseconds,
                          bool WithMilliseconds)
{
    std::string text = Format("%.2d:%.2d:%.2d", {Hours, Minutes, Seconds});
    if (WithMilliseconds) text += Format(".%.3d", {Milliseconds});
    return text;
}

std::string FormatElapsedTime(bool WithMilliseconds, double Seconds)
{
    if (!std::isfinite(Seconds)) return Str(Seconds, 0, 0);
    const char sign = Seconds < 0 ? '-' : ' ';
    // Whole milliseconds first, so 59.9996 s reads 00:01:00.000, not 00:00:59.1000; the
    // clamp keeps the 64-bit count defined for absurd values.
    const long double ms = std::min(std::fabs(static_cast<long double>(Seconds)) * 1000, 9.0e18L);
    const auto total = static_cast<uint64_t>(std::llround(ms));
    // Each part is a remainder of the same total: 3661.5 s is 3661500 ms and reads "
    // 01:01:01.500". Without milliseconds the fraction is dropped, not rounded.
    return sign + BuildTimeText(total / 3600000,
                                static_cast<uint32_t>(total / 60000 % 60),
                                static_cast<uint32_t>(total / 1000 % 60),
                                static_cast<uint32_t>(total % 1000),
                                WithMilliseconds);
}

}  // namespace orv
