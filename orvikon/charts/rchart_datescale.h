// Date-time scales of the 2D chart without drawing: whether a range can be shown, the
// calendar unit of its ticks (years down to seconds), and each tick's value, label and
// date line in the axis's TDTLabel format. The scale painters place and draw them.
// Values are days on the linear axis of dtlabel.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/charts/dtlabel.h"

namespace orv {

enum TDateScaleState : uint8_t {
    dsValid,
    dsInvalidRange,   // low > high, low before 1 January 0001, high above day 3000000
    dsBelowOneSecond  // the mean tick distance is 1 second or less
};

enum TDateTimeUnit : uint8_t { duSeconds, duMinutes, duHours, duDays, duMonths, duYears };

// What a scale shows instead of ticks: one line on X scales, one word group a line on Y
// scales.
inline constexpr std::string_view kInvalidDateTimeScaleText = "invalid DateTime scale";
inline constexpr std::array<std::string_view, 3> kInvalidDateTimeScaleLines = {"invalid", "DateTime", "scale"};
inline constexpr std::string_view kDateTimeBelowSecondText = "DateTime range is below 1 second";
inline constexpr std::array<std::string_view, 4> kDateTimeBelowSecondLines = {
    "DateTime", "range is", "below 1", "second"};

// Steps in units of the tick: hours and months (months use the first five), minutes and
// seconds, days.
using TDateStepRow = std::array<int32_t, 6>;
inline constexpr TDateStepRow kHourMonthSteps = {1, 2, 3, 6, 8, 12};
inline constexpr TDateStepRow kMinuteSecondSteps = {1, 2, 5, 10, 20, 30};
inline constexpr TDateStepRow kDaySteps = {1, 2, 3, 7, 14, 28};

// The last of the first Count entries of Row not above Limit (1e-9 relative tolerance),
// or the first entry when none is.
int32_t LargestStepNotAbove(const TDateStepRow& Row, std::size_t Count, long double Limit);

// The mean tick distance (High - Low) / MinTick in days; MinTick below 1 counts as 1.
long double DateTickDistance(long double Low, long double High, int32_t MinTick);
TDateScaleState CheckDateTimeScale(long double Low, long double High, int32_t MinTick);
// The unit for a mean tick distance in days.
TDateTimeUnit DateTimeUnitFor(long double TickDistance);

// One tick: its value, its label and, on hour, minute and second scales, the date drawn
// beside it when the format's DateForTime asks for one.
struct TDateTick {
    long double Value = 0;
    std::string Label;
    std::optional<std::string> DateLine;
};

// The ticks of each unit from Low to High (a tick may lie up to 1e-8 days past High).
// Year and month walks end at 31 December 9999.
std::vector<TDateTick> YearTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format);
std::vector<TDateTick> MonthTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format);
std::vector<TDateTick> DayTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format);
// Unit is duHours, duMinutes or duSeconds.
std::vector<TDateTick> TimeOfDayTicks(TDateTimeUnit Unit, long double Low, long double High, int32_t MinTick,
                                      const TDTLabel& Format);

// The first tick at or after Low on whole multiples of the step counted from midnight, and
// the step in days: the largest entry of Row not above TickDistance x UnitsPerDay units.
long double CalcTimeOfDayStep(const TDateStepRow& Row, long double UnitsPerDay, long double TickDistance,
                              long double Low, long double& FirstTick);

// The label pattern of hour, minute and second ticks.
std::string_view TimeLabelPattern(TimeFormatType TimeFormat, TDateTimeUnit Unit);
// The label patterns of month and day ticks; a missing year keeps its separator.
std::string MonthLabelPattern(const TDTLabel& Format);
std::string DayLabelPattern(const TDTLabel& Format);
// The date line of a time-of-day tick.
std::string DateLineText(const TDTLabel& Format, long double Value);

// A whole scale: its state, and for a valid one the unit and ticks.
struct TDateScale {
    TDateScaleState State = dsValid;
    TDateTimeUnit Unit = duDays;
    std::vector<TDateTick> Ticks;
};
TDateScale DateTimeScaleTicks(long double Low, long double High, int32_t MinTick, const TDTLabel& Format);

}  // namespace orv
