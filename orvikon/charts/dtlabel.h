// TDTLabel: the layout of the date-time labels of a 2D chart's scales. A chart owns two (one
// for its X scales, one for its Y scales); the date-time scale painters read them at each
// tick, and OnChange is the chart's repaint hook. Published for form files and designers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/framework/persistent.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TClassInfo;

enum TimeFormatType : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
enum YearLengthType : uint8_t { ylNone, ylYY, ylYYYY };
enum DateOrderType : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
enum DateForTimeType : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };

inline constexpr std::array<std::string_view, 3> TimeFormatTypeNames = {"tfHHMMSS", "tfHHhMM", "tfAMPM"};
inline constexpr std::array<std::string_view, 3> YearLengthTypeNames = {"ylNone", "ylYY", "ylYYYY"};
inline constexpr std::array<std::string_view, 3> DateOrderTypeNames = {"doMMDDYY", "doDDMMYY", "doYYMMDD"};
inline constexpr std::array<std::string_view, 4> DateForTimeTypeNames = {
    "dtNone", "dtOnePerChart", "dtOnePerDay", "dtAllTicks"};

// A new label has every value zero (tfHHMMSS, separators of code 0, ylNone, no month names,
// doMMDDYY, dtNone); the chart sets its own defaults. TimeFormat and DateOrder notify on
// every assignment, the others only when the value changes.
class TDTLabel : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    TimeFormatType TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(TimeFormatType Value);
    char DateSeparator() const { return dateSeparator_; }
    void SetDateSeparator(char Value);
    // Stored and notified; the time formats carry their own separators.
    char TimeSeparator() const { return timeSeparator_; }
    void SetTimeSeparator(char Value);
    YearLengthType YearLength() const { return yearLength_; }
    void SetYearLength(YearLengthType Value);
    bool MonthName() const { return monthName_; }
    void SetMonthName(bool Value);
    DateOrderType DateOrder() const { return dateOrder_; }
    void SetDateOrder(DateOrderType Value);
    DateForTimeType DateForTime() const { return dateForTime_; }
    void SetDateForTime(DateForTimeType Value);

    // Takes over the seven values of another TDTLabel, without notifying and without its
    // OnChange.
    void Assign(const TPersistent& Source) override;

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    template <typename T>
    void Update(T& Field, T Value);

    TimeFormatType timeFormat_ = tfHHMMSS;
    char dateSeparator_ = '\0';
    char timeSeparator_ = '\0';
    YearLengthType yearLength_ = ylNone;
    bool monthName_ = false;
    DateOrderType dateOrder_ = doMMDDYY;
    DateForTimeType dateForTime_ = dtNone;
};

// Date-time axes carry days from 30 December 1899 00:00 and are linear also below 0: -0.75
// is 29 December 1899 06:00. The run-time library reads negative values otherwise (that
// moment is -1.25 there); this gives the value it reads for an axis value. Values within
// 1e-8 of a whole day count as that day at 00:00.
double AxisToDateTime(double Value);
// The text of an axis value by a FormatDateTime pattern.
std::string FormatDateTimeExt(std::string_view Format, double Value);
// The parts of date patterns: the month ("mmm" for its short name, else "mm"), the year
// ("", "yy" or "yyyy") and the separator quoted so that the formatter copies it.
struct TDatePatternParts {
    std::string Month, Year, Separator;
};
TDatePatternParts DatePatternParts(bool MonthName, YearLengthType YearLength, char Separator);
// The date of an axis value as a tick text: day, month (its short name or two digits) and
// year (none, two or four digits) in DateOrder, Separator between them; a missing year
// drops its separator.
std::string FormatDateTickText(bool MonthName, YearLengthType YearLength, DateOrderType DateOrder, double Value,
                               char Separator);

}  // namespace orv
