#include "orvikon/charts/rchart_datescale.h"

#include <algorithm>
#include <cmath>

#include "orvikon/charts/rchart_axis.h"
#include "orvikon/rtl/datetime.h"

namespace orv {
namespace {

// Validity admits days beyond the calendar's end (31 December 9999).
constexpr long double kLastScaleDay = 3000000;
// A tick this close past the high bound still belongs to the scale.
constexpr long double kEndTolerance = 1e-8L;
// Guards a scale asked for absurdly many ticks; real scales have a few per MinTick.
constexpr std::size_t kMaxDateTicks = 100000;

struct TDate {
    int32_t Year = 0, Month = 0, Day = 0;
};

// The calendar date of an axis value, read on the linear axis also before the origin.
TDate DecodeAxisDate(long double Value)
{
    TDate d;
    DecodeDate(AxisToDateTime(static_cast<double>(Value)), d.Year, d.Month, d.Day);
    return d;
}

// 1 January of a year, also past the calendar's end: the Gregorian calendar repeats
// every 400 years of 146097 days.
long double YearStart(int32_t Year)
{
    const int32_t cycles = Year > 9999 ? (Year - 9999 + 399) / 400 : 0;
    return EncodeDate(Year - 400 * cycles, 1, 1) + 146097.0L * cycles;
}

bool WithinScale(long double Value, long double High, std::size_t Count)
{
    return Value - High < kEndTolerance && Count < kMaxDateTicks;
}

}  // namespace

int32_t LargestStepNotAbove(const TDateStepRow& Row, std::size_t Count, long double Limit)
{
    const long double limit = Limit * (1 + 1e-9L);
    for (std::size_t i = std::min(Count, Row.size()); i > 0; --i)
        if (Row[i - 1] <= limit) return Row[i - 1];
    return Row[0];
}

long double DateTickDistance(long double Low, long double High, int32_t MinTick)
{
    return (High - Low) / std::max(MinTick, 1);
}

TDateScaleState CheckDateTimeScale(long double Low, long double High, int32_t MinTick)
{
    if (!std::isfinite(Low) || !std::isfinite(High)) return dsInvalidRange;
    if (Low > High || Low < MinDateTime || High > kLastScaleDay) return dsInvalidRange;
    // 1.1574e-05 days is a hair above one second.
    if (DateTickDistance(Low, High, MinTick) <= 1.1574e-05L) return dsBelowOneSecond;
    return dsValid;
}

TDateTimeUnit DateTimeUnitFor(long double TickDistance)
{
    // Decimal bounds, not exact fractions of a day.
    if (TickDistance <= 0.00069444L) return duSeconds;
    if (TickDistance <= 0.041667L) return duMinutes;
    if (TickDistance <= 1.0L) return duHours;
    if (TickDistance <= 30) return duDays;
    if (TickDistance <= 366) return duMonths;
    return duYears;
}

std::vector<TDateTick> YearTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format)
{
    std::vector<TDateTick> ticks;
    const TDate low = DecodeAxisDate(Low);
    const long double perTick = std::max(DateTickDistance(Low, High, MinTick) / 365.25L, 1.0L);
    int32_t mantissa = 1;
    // The calendar spans fewer than 10^4 years, so a step beyond that only ends the walk.
    const auto step = static_cast<int32_t>(std::min(OneTwoFiveStep(perTick, mantissa), 100000.0L));
    // The first multiple of the step from low's year on; the time of day does not count.
    int32_t year = ((low.Year - 1) / step + 1) * step;
    if (year == low.Year && (low.Month > 1 || low.Day > 1)) year += step;
    TDateTime t = 0;
    if (!TryEncodeDate(year, 1, 1, t)) return ticks;
    while (WithinScale(t, High, ticks.size())) {
        TDateTick tick{t, {}, std::nullopt};
        if (Format.YearLength() == ylYY) {
            tick.Label = FormatDateTimeExt("yy", t);
        } else if (Format.YearLength() == ylYYYY) {
            tick.Label = FormatDateTimeExt("yyyy", t);
            tick.Label.erase(0, tick.Label.find_first_not_of('0'));  // the year 800 reads 800
        }
        ticks.push_back(std::move(tick));
        year += step;
        if (!TryEncodeDate(year, 1, 1, t)) break;
    }
    return ticks;
}

std::string MonthLabelPattern(const TDTLabel& Format)
{
    const auto [month, year, q] = DatePatternParts(Format.MonthName(), Format.YearLength(), Format.DateSeparator());
    return Format.DateOrder() == doYYMMDD ? year + q + month : month + q + year;
}

std::string DayLabelPattern(const TDTLabel& Format)
{
    const auto [month, year, q] = DatePatternParts(Format.MonthName(), Format.YearLength(), Format.DateSeparator());
    switch (Format.DateOrder()) {
    case doDDMMYY:
        return "dd" + q + month + q + year;
    case doMMDDYY:
        return month + q + "dd" + q + year;
    case doYYMMDD:
        break;
    }
    return year + q + month + q + "dd";
}

std::vector<TDateTick> MonthTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format)
{
    std::vector<TDateTick> ticks;
    const long double perTick = DateTickDistance(Low, High, MinTick) / 30.4375L;
    // Twelve months is never a step: a scale of a year or more per tick shows years.
    const int32_t step = LargestStepNotAbove(kHourMonthSteps, 5, perTick);
    TDate d = DecodeAxisDate(Low);
    // With a step above one month the first tick is a later month m with m mod step = 1.
    if (step > 1) {
        do {
            if (++d.Month > 12) {
                d.Month = 1;
                ++d.Year;
            }
        } while (d.Month % step != 1);
    }
    TDateTime t = 0;
    if (!TryEncodeDate(d.Year, d.Month, 1, t)) return ticks;
    const std::string pattern = MonthLabelPattern(Format);
    while (WithinScale(t, High, ticks.size())) {
        if (t >= Low) ticks.push_back({t, FormatDateTimeExt(pattern, t), std::nullopt});
        d.Month += step;
        if (d.Month > 12) {
            d.Year += (d.Month - 1) / 12;
            d.Month = (d.Month - 1) % 12 + 1;
        }
        if (!TryEncodeDate(d.Year, d.Month, 1, t)) break;
    }
    return ticks;
}

std::vector<TDateTick> DayTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format)
{
    std::vector<TDateTick> ticks;
    const int32_t step = LargestStepNotAbove(kDaySteps, kDaySteps.size(), DateTickDistance(Low, High, MinTick));
    // Ticks lie on whole multiples of the step from 1 January of low's year and run on
    // across years without restarting.
    const long double january = YearStart(DecodeAxisDate(Low).Year);
    const auto daysIn = static_cast<int64_t>(std::trunc(Low - january));
    const std::string pattern = DayLabelPattern(Format);
    for (long double t = january + static_cast<long double>(step * (daysIn / step)); WithinScale(t, High, ticks.size());
         t += step) {
        if (t >= Low) ticks.push_back({t, FormatDateTimeExt(pattern, static_cast<double>(t)), std::nullopt});
    }
    return ticks;
}

long double CalcTimeOfDayStep(const TDateStepRow& Row, long double UnitsPerDay, long double TickDistance,
                              long double Low, long double& FirstTick)
{
    const int32_t step = LargestStepNotAbove(Row, Row.size(), TickDistance * UnitsPerDay);
    const long double midnight = std::floor(Low);
    // Units since midnight, rounded up; a low a float's hair past a whole unit (10:00 read
    // as 10:00:00.0000001) still has its tick there, as the walk's end admits 1e-8 days.
    const long double units = std::max(std::ceil((Low - midnight - kEndTolerance) * UnitsPerDay), 0.0L);
    const long double first = std::ceil(units / step) * step;
    FirstTick = midnight + first / UnitsPerDay;
    return step / UnitsPerDay;
}

std::string_view TimeLabelPattern(TimeFormatType TimeFormat, TDateTimeUnit Unit)
{
    // Rows by TimeFormat, columns hours, minutes, seconds.
    static constexpr std::array<std::array<std::string_view, 3>, 3> patterns = {{
        {R"(hh":"nn)", R"(hh":"nn)", R"(hh":"nn":"ss)"},
        {R"(h"h")", R"(h"h"nn)", R"(h"h"nn":"ss)"},
        {R"(ham/pm)", R"(h":"nnam/pm)", R"(h":"nn"."ssam/pm)"},
    }};
    const std::size_t column = Unit == duHours ? 0 : Unit == duMinutes ? 1 : 2;
    return patterns[std::min<std::size_t>(TimeFormat, 2)][column];
}

std::string DateLineText(const TDTLabel& Format, long double Value)
{
    return FormatDateTickText(Format.MonthName(),
                              Format.YearLength(),
                              Format.DateOrder(),
                              static_cast<double>(Value),
                              Format.DateSeparator());
}

std::vector<TDateTick> TimeOfDayTicks(TDateTimeUnit Unit, long double Low, long double High, int32_t MinTick,
                                      const TDTLabel& Format)
{
    std::vector<TDateTick> ticks;
    const long double unitsPerDay = Unit == duHours ? 24 : Unit == duMinutes ? 1440 : 86400;
    const TDateStepRow& row = Unit == duHours ? kHourMonthSteps : kMinuteSecondSteps;
    long double first = 0;
    const long double step = CalcTimeOfDayStep(row, unitsPerDay, DateTickDistance(Low, High, MinTick), Low, first);
    const std::string_view pattern = TimeLabelPattern(Format.TimeFormat(), Unit);
    int32_t lastDay = -1;
    // Each tick from the first by multiplication, so that long scales do not drift.
    for (std::size_t i = 0;; ++i) {
        const long double t = first + static_cast<long double>(i) * step;
        if (!WithinScale(t, High, ticks.size())) break;
        const int32_t day = DecodeAxisDate(t).Day;
        TDateTick tick{t, FormatDateTimeExt(pattern, static_cast<double>(t)), std::nullopt};
        bool dated = false;
        switch (Format.DateForTime()) {
        case dtNone:
            break;
        case dtOnePerChart:
            dated = lastDay == -1;
            break;
        case dtOnePerDay:
            dated = day != lastDay;
            break;
        case dtAllTicks:
            dated = true;
            break;
        }
        if (dated) {
            tick.DateLine = DateLineText(Format, t);
            lastDay = day;
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

TDateScale DateTimeScaleTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format)
{
    TDateScale scale;
    scale.State = CheckDateTimeScale(Low, High, MinTick);
    if (scale.State != dsValid) return scale;
    scale.Unit = DateTimeUnitFor(DateTickDistance(Low, High, MinTick));
    switch (scale.Unit) {
    case duYears:
        scale.Ticks = YearTicks(Low, High, MinTick, Format);
        break;
    case duMonths:
        scale.Ticks = MonthTicks(Low, High, MinTick, Format);
        break;
    case duDays:
        scale.Ticks = DayTicks(Low, High, MinTick, Format);
        break;
    default:
        scale.Ticks = TimeOfDayTicks(scale.Unit, Low, High, MinTick, Format);
        break;
    }
    return scale;
}

}  // namespace orv
