/*
 * Checks how a range of day numbers, where 1 is a day and 1/86400 a second, becomes the labelled
 * ticks of a date and time axis. The first tests pin the single steps with small tables:
 * validating the range, choosing the unit from the distance between ticks, choosing a round step,
 * finding the first tick and picking the label patterns. The later ones run DateTimeScaleTicks as
 * a whole, on unusable ranges, at the far end of the calendar and with a huge tick count. The last
 * compares it with a tab-separated fixture, which ReadFixture turns into cases holding both the
 * inputs and the expected ticks.
 */
#include "orvikon/charts/rchart_datescale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/charts/dtlabel.h"

namespace orv {
namespace {

// The chart's own defaults: month names, four-digit years, day first, '-', a date per day.
void SetChartDefaults(TDTLabel& f)
{
    f.SetTimeFormat(tfHHMMSS);
    f.SetDateSeparator('-');
    f.SetTimeSeparator(':');
    f.SetYearLength(ylYYYY);
    f.SetMonthName(true);
    f.SetDateForTime(dtOnePerDay);
    f.SetDateOrder(doDDMMYY);
}

TEST(CheckDateTimeScale, Table)
{
    // The limit is on the distance per tick, (high - low) / minTick. With 3 ticks, 3 seconds give
    // exactly one second each and pass, while 2.9 seconds give about 0.97 and do not. Equal ends
    // count as too short, not as an invalid range; a NaN at either end is invalid.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct {
        long double low, high;
        int32_t minTick;
        TDateScaleState state;
    } const cases[] = {
        {0, 0, 3, dsBelowOneSecond},
        {1, 0, 3, dsInvalidRange},
        {-693593, 3000000, 3, dsValid},
        {-693593.5L, 0, 3, dsInvalidRange},
        {0, 3000000.5L, 3, dsInvalidRange},
        {0, 3.0L / 86400, 3, dsValid},  // one second per tick is just above the limit
        {0, 2.9L / 86400, 3, dsBelowOneSecond},
        {nan, 1, 3, dsInvalidRange},
        {0, nan, 3, dsInvalidRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDateTimeScale(c.low, c.high, c.minTick), c.state)
            << static_cast<double>(c.low) << ".." << static_cast<double>(c.high);
}

TEST(DateTimeUnitFor, BoundariesAreTheDecimalNumbers)
{
    // The limits are rounded decimals, not exact fractions of a day. One hour is 0.0416666..., yet
    // 0.041667, slightly more than that, still gives minutes. A distance equal to a limit stays
    // with the smaller unit, as 1 day gives hours and 30 days give days.
    struct {
        long double distance;
        TDateTimeUnit unit;
    } const cases[] = {
        {1.0L / 86400, duSeconds},
        {0.00069444L, duSeconds},
        {0.000695L, duMinutes},
        {0.041667L, duMinutes},
        {0.0417L, duHours},
        {1.0L, duHours},
        {1.0001L, duDays},
        {30, duDays},
        {30.01L, duMonths},
        {366, duMonths},
        {366.1L, duYears},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeUnitFor(c.distance), c.unit) << static_cast<double>(c.distance);
}

TEST(LargestStepNotAbove, Table)
{
    // The second argument is how many leading entries of the step table may be used, so the same
    // table can serve units with different largest steps. Five entries of kHourMonthSteps stop at
    // 8 even for 12.5, where a sixth would allow 12.
    EXPECT_EQ(LargestStepNotAbove(kDaySteps, 6, 10), 7);
    EXPECT_EQ(LargestStepNotAbove(kDaySteps, 6, 28), 28);
    EXPECT_EQ(LargestStepNotAbove(kDaySteps, 6, 100), 28);
    EXPECT_EQ(LargestStepNotAbove(kDaySteps, 6, 0.5L), 1);  // none fits: the first
    EXPECT_EQ(LargestStepNotAbove(kHourMonthSteps, 5, 12.5L), 8);
    EXPECT_EQ(LargestStepNotAbove(kHourMonthSteps, 6, 24), 12);
    EXPECT_EQ(LargestStepNotAbove(kMinuteSecondSteps, 6, 4.99L), 2);
    // Limits come from divisions and may fall just short of a whole step. Without a tolerance this
    // one would drop from 5 to 2 and more than double the ticks.
    EXPECT_EQ(LargestStepNotAbove(kMinuteSecondSteps, 6, 5 * (1 - 1e-12L)), 5);  // a boundary a hair below
}

TEST(CalcTimeOfDayStep, FirstTickOnWholeMultiplesFromMidnight)
{
    // Filled in by each call with the position of the first tick, while the step itself is
    // returned as a fraction of a day.
    long double first = 0;
    // 10:17 with a step of 3 hours: 12:00.
    const long double low = 40008 + (10 * 60 + 17) / 1440.0L;
    // 0.15 day is 3.6 hours, so the largest step that fits is 3 hours, or 0.125 day. Multiples of
    // it from midnight are 9:00 and 12:00, and the first one not before 10:17 is 12:00.
    EXPECT_NEAR(static_cast<double>(CalcTimeOfDayStep(kHourMonthSteps, 24, 0.15L, low, first)), 0.125, 1e-15);
    EXPECT_NEAR(static_cast<double>(first), 40008.5, 1e-9);
    // Midnight before the origin is its own first tick.
    EXPECT_NEAR(static_cast<double>(CalcTimeOfDayStep(kHourMonthSteps, 24, 0.05L, -1.0L, first)), 1.0 / 24, 1e-15);
    // Compared exactly: a low end already on a multiple must be kept as it is, not moved on by a
    // step, also for negative days.
    EXPECT_EQ(first, -1.0L);
    // 15:05:29 with 5-second steps: 15:05:30.
    const long double secs = 40328 + (15 * 3600 + 5 * 60 + 29) / 86400.0L;
    EXPECT_NEAR(static_cast<double>(CalcTimeOfDayStep(kMinuteSecondSteps, 86400, 6.0L / 86400, secs, first)),
                5.0 / 86400,
                1e-15);
    // Taking off the day and scaling to seconds makes the tolerance a tenth of a millisecond.
    EXPECT_NEAR(static_cast<double>((first - 40328) * 86400), 15 * 3600 + 5 * 60 + 30, 1e-4);
}

// The labels of ticks at 15:00 (hours), 15:05 (minutes) and 15:05:30 (seconds), and the
// pattern lengths, as the formats are given.
TEST(TimeLabelPattern, Table)
{
    const double day = 40328;
    const double at1500 = day + 15.0 / 24, at1505 = day + (15 * 60 + 5) / 1440.0,
                 at150530 = day + (15 * 3600 + 5 * 60 + 30) / 86400.0;
    struct {
        TimeFormatType format;
        TDateTimeUnit unit;
        double value;
        // Length of the pattern, not of the label it produces: 7 characters give the 5 of "15:00".
        std::size_t length;
        const char* label;
    } const cases[] = {
        {tfHHMMSS, duHours, at1500, 7, "15:00"},
        {tfHHMMSS, duMinutes, at1505, 7, "15:05"},
        {tfHHMMSS, duSeconds, at150530, 12, "15:05:30"},
        {tfHHhMM, duHours, at1500, 4, "15h"},
        {tfHHhMM, duMinutes, at1505, 6, "15h05"},
        {tfHHhMM, duSeconds, at150530, 11, "15h05:30"},
        {tfAMPM, duHours, at1500, 6, "3pm"},
        {tfAMPM, duMinutes, at1505, 11, "3:05pm"},
        {tfAMPM, duSeconds, at150530, 16, "3:05.30pm"},
        {tfAMPM, duHours, day, 6, "12am"},
        {tfAMPM, duHours, day + 0.5, 6, "12pm"},
    };
    for (const auto& c : cases) {
        const std::string_view pattern = TimeLabelPattern(c.format, c.unit);
        EXPECT_EQ(pattern.size(), c.length) << pattern;
        EXPECT_EQ(FormatDateTimeExt(pattern, c.value), c.label) << pattern;
    }
}

// A tick built by repeated sums may land a hair below the hour; the formatter's rounding
// to the millisecond still reads the hour.
TEST(TimeLabelPattern, HairBelowTheHourReadsTheHour)
{
    // 1e-11 day is just under a microsecond, far less than half a millisecond, so rounding carries
    // it up to 15:00 instead of cutting it to 14:59.
    EXPECT_EQ(FormatDateTimeExt(TimeLabelPattern(tfHHMMSS, duHours), 40328 + 15.0 / 24 - 1e-11), "15:00");
}

// Month and day labels keep a missing year's separator; date lines drop it.
TEST(DateLabelPatterns, MissingYearKeepsItsSeparator)
{
    // With the day first the year's separator trails the label; once the order changes to year
    // first it leads. DateLineText has to trim it at both ends.
    TDTLabel f;
    SetChartDefaults(f);
    f.SetYearLength(ylNone);
    const double march5 = 38051;
    EXPECT_EQ(FormatDateTimeExt(MonthLabelPattern(f), march5), "Mar-");
    EXPECT_EQ(FormatDateTimeExt(DayLabelPattern(f), march5), "05-Mar-");
    EXPECT_EQ(DateLineText(f, march5), "05-Mar");
    f.SetDateOrder(doYYMMDD);
    EXPECT_EQ(FormatDateTimeExt(MonthLabelPattern(f), march5), "-Mar");
    EXPECT_EQ(FormatDateTimeExt(DayLabelPattern(f), march5), "-Mar-05");
    EXPECT_EQ(DateLineText(f, march5), "Mar-05");
}

TEST(DateTimeScaleTicks, UnusableRangesGiveNoTicks)
{
    TDTLabel f;
    SetChartDefaults(f);
    const TDateScale same = DateTimeScaleTicks(100, 100, 3, f);
    EXPECT_EQ(same.State, dsBelowOneSecond);
    EXPECT_TRUE(same.Ticks.empty());
    const TDateScale reversed = DateTimeScaleTicks(101, 100, 3, f);
    EXPECT_EQ(reversed.State, dsInvalidRange);
    EXPECT_TRUE(reversed.Ticks.empty());
}

// Days past the calendar's end format without failing; the dates were worked out with
// Python's datetime 400 years (146097 days) earlier.
TEST(DateTimeScaleTicks, DaysBeyondTheCalendarFormat)
{
    // Ten days over 5 ticks allow a step of 2 days, giving 2999991, 2999993 and so on to 2999999.
    TDTLabel f;
    SetChartDefaults(f);
    TDateScale scale;
    // Day 2999990 is 9 September 10113, day 251 of its year: two-day ticks fall on odd days.
    ASSERT_NO_THROW(scale = DateTimeScaleTicks(2999990, 3000000, 5, f));
    EXPECT_EQ(scale.Unit, duDays);
    ASSERT_EQ(scale.Ticks.size(), 5u);
    EXPECT_EQ(scale.Ticks.front().Value, 2999991);
    EXPECT_EQ(scale.Ticks.front().Label, "10-Sep-10113");
    EXPECT_EQ(scale.Ticks.back().Value, 2999999);
    // Half a day over 4 ticks is 3 hours each. Both ends fall on multiples and both get a tick,
    // hence five: 12:00, 15:00, 18:00, 21:00 and 00:00 of the next day.
    ASSERT_NO_THROW(scale = DateTimeScaleTicks(2999999.5L, 3000000, 4, f));
    EXPECT_EQ(scale.Unit, duHours);
    ASSERT_EQ(scale.Ticks.size(), 5u);
    EXPECT_EQ(scale.Ticks.front().Label, "12:00");
    EXPECT_EQ(scale.Ticks.front().DateLine, "18-Sep-10113");
    EXPECT_EQ(scale.Ticks.back().Label, "00:00");
    EXPECT_EQ(scale.Ticks.back().DateLine, "19-Sep-10113");
}

// A minimum tick count far beyond any screen stops at a cap instead of filling memory.
TEST(DateTimeScaleTicks, AbsurdTickCountStopsAtCap)
{
    TDTLabel f;
    // The distance is 0.003 day, or 4.32 minutes, which selects minutes and a step of 2. Uncapped,
    // that would be more than two billion ticks.
    const TDateScale scale = DateTimeScaleTicks(0, 3000000, 1000000000, f);
    EXPECT_EQ(scale.Unit, duMinutes);
    EXPECT_EQ(scale.Ticks.size(), 100000u);
}

// ---------------------------------------------------------------------------------------
// Ticks of tests/data/datescale/ticks.txt, made with Python's datetime.

template <class E, std::size_t N>
E EnumByName(const std::array<std::string_view, N>& names, const std::string& name)
{
    // The position in the list is taken as the enumerator's value, so the names must stand in the
    // order of the enum.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    ADD_FAILURE() << "unknown value name " << name;
    // ADD_FAILURE does not stop the test, so a value is still needed; the first enumerator lets
    // reading go on.
    return static_cast<E>(0);
}

// Keeps empty fields and returns at least one field even for an empty line, which is why the
// caller may read f[0] unchecked.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

struct TFixtureCase {
    std::string name;
    long double low = 0, high = 0;
    int32_t minTick = 0;
    TDTLabel format;
    std::string unit;
    std::vector<TDateTick> ticks;
};

// A case line opens a new case, and the unit and tick lines after it belong to that case until the
// next one. Lines of another kind or with a wrong number of fields are skipped.
std::vector<TFixtureCase> ReadFixture()
{
    constexpr std::array<std::string_view, 6> unitNames = {
        "duSeconds", "duMinutes", "duHours", "duDays", "duMonths", "duYears"};
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/datescale/ticks.txt");
    std::vector<TFixtureCase> cases;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f[0] == "case" && f.size() == 11) {
            TFixtureCase& c = cases.emplace_back();
            c.name = f[1];
            c.low = std::stold(f[2]);
            c.high = std::stold(f[3]);
            c.minTick = std::stoi(f[4]);
            c.format.SetTimeFormat(EnumByName<TimeFormatType>(TimeFormatTypeNames, f[5]));
            c.format.SetYearLength(EnumByName<YearLengthType>(YearLengthTypeNames, f[6]));
            c.format.SetMonthName(f[7] == "1");
            c.format.SetDateOrder(EnumByName<DateOrderType>(DateOrderTypeNames, f[8]));
            c.format.SetDateForTime(EnumByName<DateForTimeType>(DateForTimeTypeNames, f[9]));
            c.format.SetDateSeparator(f[10].at(0));
        } else if (f[0] == "unit" && f.size() == 2 && !cases.empty()) {
            // Called just to report a misspelt unit name; the text itself is stored and compared
            // later.
            EnumByName<TDateTimeUnit>(unitNames, f[1]);
            cases.back().unit = f[1];
        } else if (f[0] == "tick" && f.size() == 4 && !cases.empty()) {
            TDateTick t{std::stold(f[1]), f[2], std::nullopt};
            // A lone "-" stands for a tick without a date line, which stays nullopt and so differs
            // from an empty text.
            if (f[3] != "-") t.DateLine = f[3];
            cases.back().ticks.push_back(t);
        }
    }
    return cases;
}

TEST(DateTimeScaleTicks, MatchesPythonDatetime)
{
    constexpr std::array<std::string_view, 6> unitNames = {
        "duSeconds", "duMinutes", "duHours", "duDays", "duMonths", "duYears"};
    const std::vector<TFixtureCase> cases = ReadFixture();
    // A fixture that cannot be opened yields no cases, and the loop below would then pass without
    // checking anything.
    ASSERT_GE(cases.size(), 50u);
    for (const TFixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TDateScale scale = DateTimeScaleTicks(c.low, c.high, c.minTick, c.format);
        ASSERT_EQ(scale.State, dsValid);
        EXPECT_EQ(unitNames[scale.Unit], c.unit);
        // Stops here on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(scale.Ticks.size(), c.ticks.size());
        ASSERT_FALSE(c.ticks.empty());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            const TDateTick& want = c.ticks[i];
            const TDateTick& got = scale.Ticks[i];
            // 1e-8 day is a little under a millisecond, room for ticks built by adding up
            // fractions.
            EXPECT_NEAR(static_cast<double>(got.Value), static_cast<double>(want.Value), 1e-8) << "tick " << i;
            EXPECT_EQ(got.Label, want.Label) << "tick " << i;
            EXPECT_EQ(got.DateLine, want.DateLine) << "tick " << i;
        }
    }
}

}  // namespace
}  // namespace orv
