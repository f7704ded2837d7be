#include "orvikon/charts/dtlabel.h"

#include <cmath>

#include "orvikon/framework/properties.h"
#include "orvikon/rtl/datetime.h"

namespace orv {

template <typename T>
void TDTLabel::Update(T& Field, T Value)
{
    if (Field == Value) return;
    Field = Value;
    Changed();
}

// TimeFormat and DateOrder notify even when the value stays: a host relies on assigning
// them to force a repaint.
void TDTLabel::SetTimeFormat(TimeFormatType Value)
{
    timeFormat_ = Value;
    Changed();
}

void TDTLabel::SetDateSeparator(char Value)
{
    Update(dateSeparator_, Value);
}

void TDTLabel::SetTimeSeparator(char Value)
{
    Update(timeSeparator_, Value);
}

void TDTLabel::SetYearLength(YearLengthType Value)
{
    Update(yearLength_, Value);
}

void TDTLabel::SetMonthName(bool Value)
{
    Update(monthName_, Value);
}

void TDTLabel::SetDateOrder(DateOrderType Value)
{
    dateOrder_ = Value;
    Changed();
}

void TDTLabel::SetDateForTime(DateForTimeType Value)
{
    Update(dateForTime_, Value);
}

void TDTLabel::Changed()
{
    if (OnChange) OnChange(this);
}

void TDTLabel::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TDTLabel*>(&Source);
    if (other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    timeFormat_ = other->timeFormat_;
    dateSeparator_ = other->dateSeparator_;
    timeSeparator_ = other->timeSeparator_;
    yearLength_ = other->yearLength_;
    monthName_ = other->monthName_;
    dateOrder_ = other->dateOrder_;
    dateForTime_ = other->dateForTime_;
}

const TClassInfo& TDTLabel::StaticClassInfo()
{
    // Separators are stored as their character codes. No property declares a default, so
    // a form file stores every value.
    // clang-format off
    static const TClassInfo info(TClassBuilder<TDTLabel>("TDTLabel", TPersistent::StaticClassInfo())
        .Property("TimeFormat", &TDTLabel::TimeFormat, &TDTLabel::SetTimeFormat, TimeFormatTypeNames)
        .Property("DateSeparator", [](const TDTLabel& l) { return static_cast<uint8_t>(l.DateSeparator()); },
                  [](TDTLabel& l, uint8_t v) { l.SetDateSeparator(static_cast<char>(v)); })
        .Property("TimeSeparator", [](const TDTLabel& l) { return static_cast<uint8_t>(l.TimeSeparator()); },
                  [](TDTLabel& l, uint8_t v) { l.SetTimeSeparator(static_cast<char>(v)); })
        .Property("YearLength", &TDTLabel::YearLength, &TDTLabel::SetYearLength, YearLengthTypeNames)
        .Property("MonthName", &TDTLabel::MonthName, &TDTLabel::SetMonthName)
        .Property("DateOrder", &TDTLabel::DateOrder, &TDTLabel::SetDateOrder, DateOrderTypeNames)
        .Property("DateForTime", &TDTLabel::DateForTime, &TDTLabel::SetDateForTime, DateForTimeTypeNames)
        .Event("OnChange", &TDTLabel::OnChange));
    // clang-format on
    return info;
}

double AxisToDateTime(double Value)
{
    if (std::fabs(Value) < 1e-8) return 0;
    if (Value >= 0) return Value;
    const double whole = std::trunc(Value);
    const double fraction = Value - whole;  // in (-1, 0]
    if (fraction == 0) return Value;
    // A hair below a whole day -k is day -k at 00:00; the mirrored form would read as
    // day -k at 24:00, which the formatter carries a day late.
    if (fraction > -1e-8) return whole;
    // n + u with 0 < u < 1 becomes n - u: day n at time of day u.
    return std::floor(Value) - fraction - 1;
}

std::string FormatDateTimeExt(std::string_view Format, double Value)
{
    return FormatDateTime(Format, AxisToDateTime(Value));
}

TDatePatternParts DatePatternParts(bool MonthName, YearLengthType YearLength, char Separator)
{
    return {MonthName ? "mmm" : "mm",
            YearLength == ylYY     ? "yy"
            : YearLength == ylYYYY ? "yyyy"
                                   : "",
            std::string("\"") + Separator + '"'};
}

std::string FormatDateTickText(bool MonthName, YearLengthType YearLength, DateOrderType DateOrder, double Value,
                               char Separator)
{
    const auto [month, year, q] = DatePatternParts(MonthName, YearLength, Separator);
    std::string pattern;
    if (YearLength == ylNone)
        pattern = DateOrder == doDDMMYY ? "dd" + q + month : month + q + "dd";
    else if (DateOrder == doMMDDYY)
        pattern = month + q + "dd" + q + year;
    else if (DateOrder == doDDMMYY)
        pattern = "dd" + q + month + q + year;
    else
        pattern = year + q + month + q + "dd";
    return FormatDateTimeExt(pattern, Value);
}

}  // namespace orv
