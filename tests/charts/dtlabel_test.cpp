/*
 * Checks the date and time label settings of a chart axis and the functions that turn axis values
 * into date text. The label tests watch one state, the change notification: a log is hooked to
 * OnChange, setters, Assign or the form reader then act on the label, and the count shows which of
 * them notified. A small holder component lets the label pass through form text and back. The last
 * three tables need no label; they pin how day numbers, above all negative ones, become dates.
 */
#include "orvikon/charts/dtlabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/exception.h"

namespace orv {
namespace {

// A component holding one label in place, as the chart holds its two.
class TLabelHolder : public TComponent {
public:
    // The label is made together with the holder, so Format never returns null and a form can be
    // read into a new holder at once.
    explicit TLabelHolder(TComponent* AOwner) : TComponent(AOwner), format_(std::make_unique<TDTLabel>()) {}
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo()
    {
        // The null setter makes the property read-only: reading a form never replaces the label
        // but sets the values inside it, written as dotted names such as DTXFormat.TimeFormat. A
        // handler hooked to the label beforehand therefore stays in place during loading.
        static const TClassInfo info(TClassBuilder<TLabelHolder>("TLabelHolder", TComponent::StaticClassInfo())
                                         .Property("DTXFormat", &TLabelHolder::Format, nullptr));
        return info;
    }
    TDTLabel* Format() const { return format_.get(); }

private:
    // The holder owns the label; the pointer Format gives out is valid as long as the holder
    // lives.
    std::unique_ptr<TDTLabel> format_;
};

// Counts notifications and remembers the last sender.
struct TChangeLog {
    int count = 0;
    TObject* sender = nullptr;
    // The handler captures this log by address, so the log must stay where it is for as long as
    // the label may still notify.
    TNotifyEvent Handler()
    {
        return [this](TObject* Sender) {
            ++count;
            sender = Sender;
        };
    }
};

TEST(DTLabel, NewLabelHasEveryValueZero)
{
    TDTLabel l;
    EXPECT_EQ(l.TimeFormat(), tfHHMMSS);
    EXPECT_EQ(l.DateSeparator(), '\0');
    EXPECT_EQ(l.TimeSeparator(), '\0');
    EXPECT_EQ(l.YearLength(), ylNone);
    EXPECT_FALSE(l.MonthName());
    EXPECT_EQ(l.DateOrder(), doMMDDYY);
    EXPECT_EQ(l.DateForTime(), dtNone);
    EXPECT_FALSE(l.OnChange);
}

// Pins the numbers behind the names: new labels start with zeros, so the enumerator at zero is the
// starting value, and each of the two measured types must stay one byte wide.
TEST(DTLabel, EnumerationOrdinalsFollowDeclaredOrder)
{
    EXPECT_EQ(static_cast<int>(tfAMPM), 2);
    EXPECT_EQ(static_cast<int>(ylYYYY), 2);
    EXPECT_EQ(static_cast<int>(doYYMMDD), 2);
    EXPECT_EQ(static_cast<int>(dtAllTicks), 3);
    EXPECT_EQ(sizeof(TimeFormatType), 1u);
    EXPECT_EQ(sizeof(DateForTimeType), 1u);
}

// Each setter applied twice with the same value: TimeFormat and DateOrder notify both
// times, the other setters only the first time.
struct TSetterCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold
    // nothing but letters, digits and underscores.
    const char* name;
    std::function<void(TDTLabel&)> set;
    int notifiesAfterTwice;
};

class DTLabelSetter : public ::testing::TestWithParam<TSetterCase> {};

// Each case gets a new label, so the count starts from zeros and does not depend on the other
// cases.
TEST_P(DTLabelSetter, NotifiesAsDeclared)
{
    TDTLabel l;
    TChangeLog log;
    l.OnChange = log.Handler();
    GetParam().set(l);
    GetParam().set(l);
    EXPECT_EQ(log.count, GetParam().notifiesAfterTwice);
    EXPECT_EQ(log.sender, &l);
}

// Each value set here differs from the zero a new label holds. With an equal value, the five
// setters that compare first would give 0 instead of 1.
INSTANTIATE_TEST_SUITE_P(
    All, DTLabelSetter,
    ::testing::Values(TSetterCase{"TimeFormat", [](TDTLabel& l) { l.SetTimeFormat(tfAMPM); }, 2},
                      TSetterCase{"DateSeparator", [](TDTLabel& l) { l.SetDateSeparator('/'); }, 1},
                      TSetterCase{"TimeSeparator", [](TDTLabel& l) { l.SetTimeSeparator(':'); }, 1},
                      TSetterCase{"YearLength", [](TDTLabel& l) { l.SetYearLength(ylYY); }, 1},
                      TSetterCase{"MonthName", [](TDTLabel& l) { l.SetMonthName(true); }, 1},
                      TSetterCase{"DateOrder", [](TDTLabel& l) { l.SetDateOrder(doYYMMDD); }, 2},
                      TSetterCase{"DateForTime", [](TDTLabel& l) { l.SetDateForTime(dtAllTicks); }, 1}),
    [](const ::testing::TestParamInfo<TSetterCase>& info) { return std::string(info.param.name); });

TEST(DTLabel, CurrentValueFiresOnlyForTimeFormatAndDateOrder)
{
    // Values equal to a new label's zeros.
    TDTLabel l;
    TChangeLog log;
    l.OnChange = log.Handler();
    l.SetDateSeparator('\0');
    l.SetTimeSeparator('\0');
    l.SetYearLength(ylNone);
    l.SetMonthName(false);
    l.SetDateForTime(dtNone);
    EXPECT_EQ(log.count, 0);
    l.SetTimeFormat(tfHHMMSS);
    l.SetDateOrder(doMMDDYY);
    EXPECT_EQ(log.count, 2);
}

// Every source value is non-zero, so a value that Assign left out would show as the target's old
// zero.
TEST(DTLabel, AssignCopiesSevenValuesSilentlyAndKeepsHandler)
{
    TDTLabel source;
    source.SetTimeFormat(tfHHhMM);
    source.SetDateSeparator('.');
    source.SetTimeSeparator(';');
    source.SetYearLength(ylYY);
    source.SetMonthName(true);
    source.SetDateOrder(doDDMMYY);
    source.SetDateForTime(dtOnePerDay);
    TChangeLog sourceLog;
    // Hooked after the setters above, so their notifications are not counted and the 1 expected at
    // the end comes from the last SetYearLength alone.
    source.OnChange = sourceLog.Handler();

    TDTLabel target;
    TChangeLog targetLog;
    target.OnChange = targetLog.Handler();
    target.Assign(source);

    EXPECT_EQ(target.TimeFormat(), tfHHhMM);
    EXPECT_EQ(target.DateSeparator(), '.');
    EXPECT_EQ(target.TimeSeparator(), ';');
    EXPECT_EQ(target.YearLength(), ylYY);
    EXPECT_TRUE(target.MonthName());
    EXPECT_EQ(target.DateOrder(), doDDMMYY);
    EXPECT_EQ(target.DateForTime(), dtOnePerDay);
    // Checked before the next setter call, so the zero speaks for Assign alone.
    EXPECT_EQ(targetLog.count, 0);
    // The target keeps its own handler; later changes of the source do not reach it.
    target.SetMonthName(false);
    EXPECT_EQ(targetLog.count, 1);
    EXPECT_EQ(targetLog.sender, &target);
    source.SetYearLength(ylYYYY);
    EXPECT_EQ(target.YearLength(), ylYY);
    EXPECT_EQ(sourceLog.count, 1);
}

TEST(DTLabel, AssignFromOtherClassRaises)
{
    TDTLabel l;
    TPen pen;
    EXPECT_THROW(l.Assign(pen), EConvertError);
}

// The order matters because the form text lists the values in the order in which they are
// published, as the next test shows.
TEST(DTLabel, PublishesSevenValuesAndEventInOrderWithoutDefaults)
{
    const TClassInfo& info = TDTLabel::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TDTLabel");
    std::vector<std::string> names;
    for (const TPropInfo* p : info.Properties()) {
        names.push_back(p->Name);
        EXPECT_FALSE(p->OrdDefault.has_value()) << p->Name;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"TimeFormat",
                                        "DateSeparator",
                                        "TimeSeparator",
                                        "YearLength",
                                        "MonthName",
                                        "DateOrder",
                                        "DateForTime",
                                        "OnChange"}));
}

TEST(DTLabel, FormFileStoresEveryValueAndReadsThroughSetters)
{
    TLabelHolder holder(nullptr);
    holder.SetName("Chart1");
    // Zero values are stored too: no property has a default.
    const std::string written = WriteComponentText(holder);
    // Enumerations are stored by name, but the separators as character codes, so '\0' becomes 0.
    // OnChange has no line here; this label has no handler.
    EXPECT_EQ(written,
              "object Chart1: TLabelHolder\n"
              "  DTXFormat.TimeFormat = tfHHMMSS\n"
              "  DTXFormat.DateSeparator = 0\n"
              "  DTXFormat.TimeSeparator = 0\n"
              "  DTXFormat.YearLength = ylNone\n"
              "  DTXFormat.MonthName = False\n"
              "  DTXFormat.DateOrder = doMMDDYY\n"
              "  DTXFormat.DateForTime = dtNone\n"
              "end\n");

    RegisterClass(TLabelHolder::StaticClassInfo());
    TLabelHolder loaded(nullptr);
    TChangeLog log;
    // Hooked before reading, so the count shows that the values arrive through the setters and not
    // by a direct write to the fields.
    loaded.Format()->OnChange = log.Handler();
    ReadComponentTextInto(loaded,
                          "object Chart1: TLabelHolder\n"
                          "  DTXFormat.TimeFormat = tfAMPM\n"
                          "  DTXFormat.DateSeparator = 45\n"
                          "  DTXFormat.TimeSeparator = 58\n"
                          "  DTXFormat.YearLength = ylYYYY\n"
                          "  DTXFormat.MonthName = True\n"
                          "  DTXFormat.DateOrder = doDDMMYY\n"
                          "  DTXFormat.DateForTime = dtOnePerDay\n"
                          "end\n");
    const TDTLabel& f = *loaded.Format();
    EXPECT_EQ(f.TimeFormat(), tfAMPM);
    // Code 45 is '-' and code 58 is ':'.
    EXPECT_EQ(f.DateSeparator(), '-');
    EXPECT_EQ(f.TimeSeparator(), ':');
    EXPECT_EQ(f.YearLength(), ylYYYY);
    EXPECT_TRUE(f.MonthName());
    EXPECT_EQ(f.DateOrder(), doDDMMYY);
    EXPECT_EQ(f.DateForTime(), dtOnePerDay);
    // Every value differs from zero, so each of the seven setters notified once.
    EXPECT_EQ(log.count, 7);
}

// Axis values read linearly also before the origin; hand-worked dates.
TEST(FormatDateTimeExt, Table)
{
    // Values are days from 30 December 1899, with the fraction counted forward from midnight even
    // below zero: -0.75 is day -1 plus 0.25, so 29 December at 06:00. The values 5e-9 off a whole
    // day lie about 0.4 ms from midnight and must give that midnight, not the day before.
    struct {
        double value;
        const char* text;
    } const cases[] = {
        {-0.75, "1899-12-29 06:00"},
        {-2.0, "1899-12-28 00:00"},
        {-1.5, "1899-12-28 12:00"},
        {5e-9, "1899-12-30 00:00"},
        {-5e-9, "1899-12-30 00:00"},
        {-1 - 5e-9, "1899-12-29 00:00"},  // a hair before midnight of 29 December
        {-1 + 5e-9, "1899-12-29 00:00"},
        {-693593.0, "0001-01-01 00:00"},
        {38051.75, "2004-03-05 18:00"},
        {2958465.5, "9999-12-31 12:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimeExt("yyyy-mm-dd hh:nn", c.value), c.text) << c.value;
}

// Below zero a date-time value keeps the day in its whole part and the time in the size of its
// fraction. So -2.25 is day -3 plus 0.75 on the axis and becomes -3.75, while -2.0 has no fraction
// and stays. A hair below zero, -3e-9 snaps to day 0 instead of becoming nearly -2.
TEST(AxisToDateTime, MirrorsTheFractionBelowZero)
{
    EXPECT_EQ(AxisToDateTime(-0.75), -1.25);
    EXPECT_EQ(AxisToDateTime(-2.25), -3.75);
    EXPECT_EQ(AxisToDateTime(-2.0), -2.0);
    EXPECT_EQ(AxisToDateTime(1.25), 1.25);
    EXPECT_EQ(AxisToDateTime(-3e-9), 0.0);
}

// 5 March 2004 is day 38051.
TEST(FormatDateTickText, Table)
{
    // The day is the floor of the value: 38051.9 is still 5 March, and -0.75 falls on 29 December,
    // where cutting off the fraction would give the 30th. Without a year its separator goes too,
    // so doYYMMDD and doMMDDYY give the same "Mar-05".
    struct {
        bool monthName;
        YearLengthType year;
        DateOrderType order;
        char separator;
        double value;
        const char* text;
    } const cases[] = {
        {true, ylYYYY, doDDMMYY, '-', 38051, "05-Mar-2004"},
        {true, ylNone, doDDMMYY, '-', 38051, "05-Mar"},
        {true, ylNone, doYYMMDD, '-', 38051, "Mar-05"},
        {true, ylNone, doMMDDYY, '-', 38051, "Mar-05"},
        {false, ylYY, doMMDDYY, '/', 38051, "03/05/04"},
        {false, ylYYYY, doYYMMDD, '.', 38051.9, "2004.03.05"},
        {true, ylYY, doYYMMDD, ' ', 38051, "04 Mar 05"},
        {false, ylYYYY, doDDMMYY, ':', -0.75, "29:12:1899"},  // ':' is copied, not the time separator
        {true, ylYYYY, doMMDDYY, '/', -1.5, "Dec/28/1899"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTickText(c.monthName, c.year, c.order, c.value, c.separator), c.text) << c.text;
}

}  // namespace
}  // namespace orv
