/*
 * Tests the conversion between TDateTime day counts and calendar fields, and the formatting of
 * such values by pattern. Tables computed outside the library check decoding and encoding row by
 * row, and a walk through the whole calendar checks both against a date stepped forward by hand.
 * Later tests cover refused input, rounding at midnight, the clock and the format patterns. The
 * pattern table and SampleValue serve both the plain pattern test and the locale test. Tests that
 * pass no settings count on the default "C" ones, so nothing here may leave the global settings or
 * the process locale changed.
 */
#include "orvikon/rtl/datetime.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <string>

#include "orvikon/rtl/exception.h"

namespace orv {
namespace {

// One input with the fields it must decode to. DayOfWeek runs from 0 for Sunday to 6 for Saturday
// and is an index into kDayNames, so the two must keep the same order.
struct DecodedValue {
    // The sign belongs to the whole part, while the fraction counts forward from midnight by its
    // size: -1.25 is day -1, 29 December 1899, at 06:00. For the same reason -0.5 and 0.5 are the
    // same moment. The time is rounded to milliseconds, so -1e-07 of a day, 8.64 ms, decodes to 9
    // ms.
    double Value;
    int32_t Year, Month, Day, Hour, Min, Sec, MSec, DayOfWeek;
};

// Generated with Python's datetime from the origin date(1899, 12, 30): the whole part (toward
// zero) as days, |fraction| x 86400000 rounded half up (exact fractions) as milliseconds,
// carried into the next day at 86400000; weekday as isoweekday() % 7.
constexpr DecodedValue kDecoded[] = {
    {0.0, 1899, 12, 30, 0, 0, 0, 0, 6},
    {0.5, 1899, 12, 30, 12, 0, 0, 0, 6},
    {-0.5, 1899, 12, 30, 12, 0, 0, 0, 6},
    {-1.25, 1899, 12, 29, 6, 0, 0, 0, 5},
    {-0.75, 1899, 12, 30, 18, 0, 0, 0, 6},
    {1.0, 1899, 12, 31, 0, 0, 0, 0, 0},
    {-1.0, 1899, 12, 29, 0, 0, 0, 0, 5},
    {2.0, 1900, 1, 1, 0, 0, 0, 0, 1},
    {-693593.0, 1, 1, 1, 0, 0, 0, 0, 1},
    {-693592.5, 1, 1, 2, 12, 0, 0, 0, 2},
    {2958465.0, 9999, 12, 31, 0, 0, 0, 0, 5},
    {2958465.999, 9999, 12, 31, 23, 58, 33, 600, 5},
    {38051.5, 2004, 3, 5, 12, 0, 0, 0, 5},
    {36526.0, 2000, 1, 1, 0, 0, 0, 0, 6},
    {36526.999988426, 2000, 1, 1, 23, 59, 59, 0, 6},
    {-36522.25, 1800, 1, 1, 6, 0, 0, 0, 3},
    {-2.0, 1899, 12, 28, 0, 0, 0, 0, 4},
    {60.0, 1900, 2, 28, 0, 0, 0, 0, 3},
    {61.0, 1900, 3, 1, 0, 0, 0, 0, 4},
    {-1e-07, 1899, 12, 30, 0, 0, 0, 9, 6},
    {2613856.521073847, 9056, 6, 28, 12, 30, 20, 780, 6},
    {1812647.6635942408, 6862, 11, 8, 15, 55, 34, 542, 3},
    {2105744.0206174096, 7665, 4, 29, 0, 29, 41, 344, 3},
    {2610118.863805944, 9046, 4, 4, 20, 43, 52, 834, 6},
    {255312.1654508711, 2599, 1, 6, 3, 58, 14, 955, 0},
    {1628115.3772701207, 6357, 8, 16, 9, 3, 16, 138, 5},
    {2611322.0596685093, 9049, 7, 21, 1, 25, 55, 359, 6},
    {2491478.57307335, 8721, 6, 7, 13, 45, 13, 537, 2},
    {1398820.1218682372, 5729, 11, 1, 2, 55, 29, 416, 2},
    {-75014.23420405912, 1694, 8, 12, 5, 37, 15, 231, 4},
    {809313.4983190037, 4115, 10, 27, 11, 57, 34, 762, 0},
    {2935962.049167182, 9938, 5, 22, 1, 10, 48, 45, 0},
    {-316525.9441366541, 1033, 5, 19, 22, 39, 33, 407, 0},
    {471921.99761599675, 3192, 1, 27, 23, 56, 34, 22, 1},
    {2776005.865053161, 9500, 6, 10, 20, 45, 40, 593, 0},
    {947645.0705232802, 4494, 7, 23, 1, 41, 33, 211, 5},
    {68418.50257332355, 2087, 4, 26, 12, 3, 42, 335, 6},
    {463759.04097887734, 3169, 9, 22, 0, 59, 0, 575, 1},
    {2624798.7059890945, 9086, 6, 13, 16, 56, 37, 458, 0},
    {531924.0910349961, 3356, 5, 9, 2, 11, 5, 424, 0},
    {867193.9993777189, 4274, 4, 16, 23, 59, 6, 235, 4},
    {1598745.4001578116, 6277, 3, 18, 9, 36, 13, 635, 0},
    {2248451.198069851, 8056, 1, 17, 4, 45, 13, 235, 1},
    {1103634.8451471664, 4921, 8, 23, 20, 17, 0, 715, 6},
    {-396074.4228058078, 815, 8, 1, 10, 8, 50, 422, 6},
    {1399803.5262027003, 5732, 7, 11, 12, 37, 43, 913, 5},
    {-565416.1250429313, 351, 12, 10, 3, 0, 3, 709, 1},
    {-348382.22343485814, 946, 2, 27, 5, 21, 44, 772, 0},
    {1530.9263094709022, 1904, 3, 9, 22, 13, 53, 138, 3},
    {1838884.295364777, 6934, 9, 9, 7, 5, 19, 517, 4},
    {341665.0037419159, 2835, 6, 11, 0, 5, 23, 302, 1},
    {1827240.0241236654, 6902, 10, 23, 0, 34, 44, 285, 1},
    {-97031.18418269604, 1634, 5, 2, 4, 25, 13, 385, 2},
    {-263757.02193064237, 1177, 11, 8, 0, 31, 34, 808, 2},
    {-608336.6785618078, 234, 6, 6, 16, 17, 7, 740, 5},
    {1883970.749042314, 7058, 2, 17, 17, 58, 37, 256, 3},
    {2443937.0458931895, 8591, 4, 8, 1, 6, 5, 172, 5},
    {108638.77885503357, 2197, 6, 8, 18, 41, 33, 75, 4},
    {174024.3527012742, 2376, 6, 16, 8, 27, 53, 390, 3},
    {-646188.9562354711, 130, 10, 17, 22, 56, 58, 745, 2},
    {28.971689369786816, 1900, 1, 27, 23, 19, 13, 962, 6},
    {-39.85078442186403, 1899, 11, 21, 20, 25, 7, 774, 2},
    {-72.6255391615926, 1899, 10, 19, 15, 0, 46, 584, 4},
    {29.37471171596323, 1900, 1, 28, 8, 59, 35, 92, 0},
    {19.946710350056378, 1900, 1, 18, 22, 43, 15, 774, 4},
    {-10.522289713465184, 1899, 12, 20, 12, 32, 5, 831, 3},
    {-69.39734232063557, 1899, 10, 22, 9, 32, 10, 377, 0},
    {27.734132519070215, 1900, 1, 26, 17, 37, 9, 50, 5},
    {11.137862254388821, 1900, 1, 10, 3, 18, 31, 299, 3},
    {-13.419796292885962, 1899, 12, 17, 10, 4, 30, 400, 0},
};

// Starts at Sunday to match the weekday numbers of kDecoded: 38051.5 carries a 5 and must give
// "Friday".
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

TEST(DateTime, DecodeMatchesPythonsCalendar)
{
    for (const DecodedValue& row : kDecoded) {
        int32_t y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        DecodeDate(row.Value, y, m, d);
        DecodeTime(row.Value, h, n, s, ms);
        // Comparing whole arrays reports all seven fields at once when a row fails. The
        // parentheses around the braces are needed, since the preprocessor would otherwise split
        // the macro's arguments at the commas.
        EXPECT_EQ((std::array{y, m, d, h, n, s, ms}),
                  (std::array{row.Year, row.Month, row.Day, row.Hour, row.Min, row.Sec, row.MSec}))
            << row.Value;
        // The two decoders return no weekday, so it is checked through the long day name that the
        // formatter gives.
        EXPECT_EQ(FormatDateTime("dddd", row.Value), kDayNames[row.DayOfWeek]) << row.Value;
    }
}

// A date and its day count from 30 December 1899, negative before that day. The rows include leap
// days and century years: 28 February 1900 is 60 and 1 March is 61, as 1900 has no 29 February.
struct EncodedDate {
    int32_t Year, Month, Day;
    int32_t Value;
};

// (date(y, m, d) - date(1899, 12, 30)).days in Python.
constexpr EncodedDate kEncoded[] = {
    {1, 1, 1, -693593},     {1, 12, 31, -693229},    {4, 2, 29, -692439},     {100, 3, 1, -657375},
    {400, 2, 29, -547803},  {1582, 10, 4, -115869},  {1582, 10, 15, -115858}, {1752, 9, 14, -53797},
    {1899, 12, 29, -1},     {1899, 12, 30, 0},       {1899, 12, 31, 1},       {1900, 2, 28, 60},
    {1900, 3, 1, 61},       {1970, 1, 1, 25569},     {2000, 2, 29, 36585},    {2004, 3, 5, 38051},
    {2100, 3, 1, 73110},    {9999, 12, 31, 2958465}, {5306, 3, 13, 1244089},  {792, 2, 27, -404630},
    {8780, 2, 12, 2512912}, {9549, 1, 17, 2793758},  {3518, 1, 3, 590966},    {7105, 7, 3, 1901272},
    {3944, 2, 18, 746605},  {6956, 1, 27, 1846694},  {9265, 2, 8, 2690052},   {9552, 1, 19, 2794855},
    {9594, 7, 2, 2810360},  {3623, 1, 18, 629332},
};

TEST(DateTime, EncodeDateMatchesPythonsCalendar)
{
    for (const EncodedDate& row : kEncoded) {
        EXPECT_EQ(EncodeDate(row.Year, row.Month, row.Day), row.Value)
            << row.Year << "-" << row.Month << "-" << row.Day;
        // Starts at a value that no row expects, so a call that reports success without storing a
        // result fails. A start of 0 would hide that on the row of 30 December 1899.
        TDateTime value = 0.5;
        EXPECT_TRUE(TryEncodeDate(row.Year, row.Month, row.Day, value));
        EXPECT_EQ(value, row.Value);
    }
}

// Steps through the calendar one day at a time and checks decoding and encoding against year,
// month and day, which are advanced without the library. ASSERT stops at the first wrong day; with
// EXPECT one slip could report millions of failures.
TEST(DateTime, EveryDayOfTheCalendarRoundTrips)
{
    // Must name the same day as MinDateTime, because the loop moves both forward together from
    // there.
    int32_t year = 1, month = 1, day = 1;
    for (int32_t v = static_cast<int32_t>(MinDateTime); v <= static_cast<int32_t>(MaxDateTime); ++v) {
        int32_t y = 0, m = 0, d = 0;
        DecodeDate(v, y, m, d);
        ASSERT_EQ((std::array{y, m, d}), (std::array{year, month, day})) << v;
        ASSERT_EQ(EncodeDate(y, m, d), v);
        // The next calendar day, counted independently.
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        // Built anew on each pass because February depends on the year: 1900 gets 28 days, 2000
        // gets 29.
        const int32_t lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The month is carried before the year. After 31 December the day becomes 32 and is set to
        // 1, the month becomes 13, and the next line turns that into January of the following
        // year. The index month - 1 therefore stays within the table on the next pass.
        if (++day > lengths[month - 1]) (day = 1, ++month);
        if (month > 12) (month = 1, ++year);
    }
}

TEST(DateTime, InvalidDatesAndTimesAreRefused)
{
    // Covers years outside 1 to 9999, months outside 1 to 12 and days their month lacks. 29
    // February is refused in 2001, an ordinary year, and in 1900, a century not divisible by 400.
    const int32_t badDates[][3] = {{0, 1, 1},
                                   {10000, 1, 1},
                                   {-1, 6, 1},
                                   {2001, 2, 29},
                                   {1900, 2, 29},
                                   {2000, 13, 1},
                                   {2000, 0, 1},
                                   {2000, 1, 0},
                                   {2000, 1, 32},
                                   {2000, 4, 31}};
    for (const auto& d : badDates) {
        // A marker value: a refused date must leave the caller's variable as it was.
        TDateTime value = 7.0;
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], value));
        EXPECT_EQ(value, 7.0);
        // Written out instead of EXPECT_THROW because the message is checked as well as the type.
        try {
            (void)EncodeDate(d[0], d[1], d[2]);
            // Reached only when EncodeDate returns instead of throwing.
            ADD_FAILURE() << d[0] << "-" << d[1] << "-" << d[2];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // The first four rows go one past the upper end of each field, the last two one below zero.
    const int32_t badTimes[][4] = {
        {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const auto& t : badTimes) {
        TDateTime value = 7.0;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], value));
        EXPECT_EQ(value, 7.0);
        EXPECT_THROW((void)EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
    }
    // Values beyond the decodable calendar, and non-numbers.
    for (double v : {-693594.0, 1e9, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        int32_t y, m, d;
        // -693594.0 is the day before 1 January of year 1. The upper end is probed far out with
        // 1e9, since the formatter still accepts 2958466.0, the day after 31 December 9999, and
        // shows the year as 10000.
        EXPECT_THROW(DecodeDate(v, y, m, d), EConvertError) << v;
        EXPECT_THROW((void)FormatDateTime("yyyy", v), EConvertError) << v;
    }
}

TEST(DateTime, EncodeTimeGivesTheFractionOfTheDay)
{
    struct Row {
        int32_t H, N, S, MS;
        double Value;
    };
    // The expected value is the count of milliseconds since midnight over 86400000: 15:05:30.250
    // is 54330 seconds and 250 ms, so 54330250.
    const Row rows[] = {{0, 0, 0, 0, 0.0},
                        {6, 0, 0, 0, 0.25},
                        {12, 0, 0, 0, 0.5},
                        {18, 0, 0, 0, 0.75},
                        {23, 59, 59, 999, 86399999.0 / 86400000.0},
                        {15, 5, 30, 250, 54330250.0 / 86400000.0}};
    for (const Row& row : rows) {
        // An exact comparison of doubles. Adding up separately divided hours, minutes and seconds
        // could differ in the last bit and fail here.
        EXPECT_EQ(EncodeTime(row.H, row.N, row.S, row.MS), row.Value);
        int32_t h, n, s, ms;
        DecodeTime(row.Value, h, n, s, ms);
        EXPECT_EQ((std::array{h, n, s, ms}), (std::array{row.H, row.N, row.S, row.MS}));
    }
}

TEST(DateTime, TimeOfDayCarriesIntoTheNextDay)
{
    // 23:59:59.9996 rounds to 24:00 and becomes 00:00 of the next calendar day, also on the
    // days before the origin, whose time of day counts away from the whole part.
    const double nearlyMidnight = 86399999.6 / 86400000.0;
    struct Row {
        double Value;
        const char* Text;
    };
    // 86399999.6 ms rounds up to a full day and carries, while 86399999.4 rounds down to
    // 23:59:59.999. The carry moves forward before the origin too: -1 - nearlyMidnight has the
    // whole part -1, 29 December, and becomes 30 December. Adding the day number does not blur
    // these cases, because doubles near 693593 lie about 0.01 ms apart.
    const Row rows[] = {
        {38051 + nearlyMidnight, "2004-03-06 00:00:00.000"},
        {38051 + 86399999.4 / 86400000.0, "2004-03-05 23:59:59.999"},
        {-1 - nearlyMidnight, "1899-12-30 00:00:00.000"},
        {-nearlyMidnight, "1899-12-31 00:00:00.000"},
        {EncodeDate(2000, 12, 31) + nearlyMidnight, "2001-01-01 00:00:00.000"},
        {EncodeDate(2004, 2, 28) + nearlyMidnight, "2004-02-29 00:00:00.000"},
        {MinDateTime - nearlyMidnight, "0001-01-02 00:00:00.000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", row.Value), row.Text) << row.Value;
    int32_t h, n, s, ms;
    // DecodeTime has no output for the carried day, so it must give 0:00 and not 24:00.
    DecodeTime(nearlyMidnight, h, n, s, ms);
    EXPECT_EQ((std::array{h, n, s, ms}), (std::array{0, 0, 0, 0}));
}

TEST(DateTime, ClockIsConsistent)
{
    // The order of the four readings matters: the checks below hold even if midnight passes
    // between them. Time is not compared with Now for that reason.
    const TDateTime before = Now();
    const TDateTime today = Date();
    const TDateTime time = Time();
    const TDateTime after = Now();
    EXPECT_LE(before, after);
    EXPECT_GT(today, EncodeDate(2020, 1, 1));
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
    EXPECT_LE(today, after);
    // The earlier reading may lie before today, which gives a negative difference and passes. The
    // slack of 1e-6 day is about 86 ms.
    EXPECT_LT(before - today, 1.0 + 1e-6);
}

struct PatternCase {
    const char* Pattern;
    const char* Text;
};

// Friday 5 March 2004 15:05:30.250 in the default ("C") settings.
constexpr PatternCase kPatterns[] = {
    {"dd-mm-yyyy", "05-03-2004"},
    {"d/m/yy", "5/3/04"},
    {"ddd dddd", "Fri Friday"},
    {"mmm mmmm", "Mar March"},
    {"MMM-DD, YYYY", "Mar-05, 2004"},
    {"mmm-dd, yyyy", "Mar-05, 2004"},  // the numeric label's default
    {"y yyy", "04 2004"},
    {"hh:nn:ss.zzz", "15:05:30.250"},
    {"h:n:s.z", "15:5:30.250"},
    {"hh:mm", "15:05"},  // minutes right after an hour
    {"hh mm", "15 05"},
    {"h\"h\"mm", "15h05"},
    {"mm hh", "03 15"},
    {"hh dd mm", "15 05 03"},  // a day between: the month
    {"h am/pm", "3 pm"},
    {"h AM/PM", "3 PM"},
    {"h Am/Pm", "3 Pm"},
    {"h a/p", "3 p"},
    {"hh ampm", "03 PM"},
    {"am/pm h", "pm 15"},  // the 12-hour clock only for hours before the specifier
    {"ddddd", "03/05/04"},
    {"dddddd", "Fri Mar 5 2004"},
    {"c", "03/05/04 15:05:30"},
    {"", "03/05/04 15:05:30"},
    {"t", "15:05"},
    {"tt", "15:05:30"},
    {"hh\":\"nn", "15:05"},  // the chart's time label formats
    {"hh\":\"nn\":\"ss", "15:05:30"},
    {"h\"h\"", "15h"},
    {"h\"h\"nn", "15h05"},
    {"h\"h\"nn\":\"ss", "15h05:30"},
    {"h\":\"nnam/pm", "3:05pm"},
    {"h\":\"nn\".\"ssam/pm", "3:05.30pm"},
    {"ham/pm", "3pm"},
    {"'yyyy' yyyy", "yyyy 2004"},
    {"\"d\"'m'", "dm"},
    {"\"open", "open"},        // an unclosed quote runs to the end
    {"Week: #x", "Week: #x"},  // other characters are copied
    {"dd\"-\"mmm\"-\"yyyy", "05-Mar-2004"},
};

// Adding the time is right for day numbers from 0 up. Before the origin it would have to be
// subtracted, as -1.25 shows for 06:00 on day -1.
double SampleValue()
{
    return EncodeDate(2004, 3, 5) + EncodeTime(15, 5, 30, 250);
}

// Passes no settings, so month names, separators and the patterns behind "c", "t" and "ddddd" come
// from the defaults.
TEST(FormatDateTime, PatternTable)
{
    for (const PatternCase& row : kPatterns)
        EXPECT_EQ(FormatDateTime(row.Pattern, SampleValue()), row.Text) << row.Pattern;
}

TEST(FormatDateTime, ClockEdgesAndOtherDates)
{
    struct Row {
        const char* Pattern;
        double Value;
        const char* Text;
    };
    // On the 12-hour clock both hour 0 and hour 12 read 12. "c" drops the time at exact midnight,
    // but one millisecond later it appears, though it reads 00:00:00. The two-digit year is the
    // remainder by 100, so 800 gives "00".
    const Row rows[] = {
        {"h am/pm", EncodeDate(2004, 3, 5), "12 am"},
        {"h am/pm", EncodeDate(2004, 3, 5) + 0.5, "12 pm"},
        {"hh:nn a/p", EncodeDate(2004, 3, 5) + EncodeTime(11, 59, 0, 0), "11:59 a"},
        {"c", EncodeDate(2004, 3, 5), "03/05/04"},  // midnight: no time
        {"c", EncodeDate(2004, 3, 5) + EncodeTime(0, 0, 0, 1), "03/05/04 00:00:00"},
        {"yyyy yy", EncodeDate(800, 7, 4), "0800 00"},
        {"yyyy yy", EncodeDate(9999, 12, 31), "9999 99"},
        {"d mmm yyyy", MinDateTime, "1 Jan 0001"},
        {"z zzz", EncodeTime(0, 0, 0, 7), "7 007"},
        {"dd/mm/yyyy hh:nn", -1.25, "29/12/1899 06:00"},
        {"dd/mm/yyyy hh:nn", -0.75, "30/12/1899 18:00"},  // the platform's reading
        {"dd/mm/yyyy hh:nn", -2.0, "28/12/1899 00:00"},
        {"ddd", 0.0, "Sat"},
        {"yyyy", 2958466.0, "10000"},  // beyond the calendar's end the year grows
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatDateTime(row.Pattern, row.Value), row.Text) << row.Pattern << " " << row.Value;
}

TEST(FormatDateTime, SettingsGiveSeparatorsNamesAndPatterns)
{
    // A local copy handed to each call, so the global settings stay as they are for the other
    // tests. DateSeparator and TimeSeparator replace an unquoted "/" and ":", while the quoted
    // ones in the fifth row come out unchanged.
    TFormatSettings s;
    s.DateSeparator = '.';
    s.TimeSeparator = 'h';
    // Month names count from 0, so index 2 is March. The letter r is no hex digit and ends the
    // escape, which leaves a single byte that must pass through as it is.
    s.ShortMonthNames[2] = "M\xE4r";
    s.LongDayNames[5] = "Freitag";
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn";
    // These two texts are used by "ampm"; "am/pm" and "a/p" take theirs from the pattern itself,
    // as "3 Pm" in kPatterns shows.
    s.TimeAMString = "vorm.";
    s.TimePMString = "nachm.";
    s.ShortTimeFormat = "c";  // a pattern naming itself ends at the nesting limit
    const struct {
        const char* Pattern;
        const char* Text;
    } rows[] = {
        {"dd/mm/yy hh:nn", "05.03.04 15h05"},
        {"mmm dddd", "M\xE4r Freitag"},
        {"c", "05.03.2004 15h05"},
        {"h ampm", "3 nachm."},
        {"\"/\"':'", "/:"},
        {"t", "05.03.2004 15h05"},
    };
    // "c" expands to ShortDateFormat, a space and LongTimeFormat. "t" reaches the same text by way
    // of ShortTimeFormat, which is "c" here.
    for (const auto& row : rows)
        EXPECT_EQ(FormatDateTime(row.Pattern, SampleValue(), s), row.Text) << row.Pattern;
}

// The process locale does not reach the texts: FormatSettings stays the "C" one until a host
// assigns the locale's settings.
TEST(FormatDateTime, CommaDecimalLocaleChangesNothing)
{
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale unchanged, so skipping here has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    for (const PatternCase& row : kPatterns)
        EXPECT_EQ(FormatDateTime(row.Pattern, SampleValue()), row.Text) << row.Pattern;
    // The locale belongs to the whole process and would reach later tests. The loop above uses
    // EXPECT, which carries on after a mismatch; an ASSERT would return before this line.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace orv
