/*
 * Converts between calendar fields, day-count values and text. Encoding checks the fields and
 * turns them into days from the origin plus a fraction of a day. Decoding and formatting both go
 * through SplitValue, which does the range check, the rounding and the carry, so date, time and
 * text of one value agree. FormatDateTime decodes the value once into Fields, and AppendFormatted
 * then walks the pattern, calling itself for the patterns held in the settings.
 */
#include "orvikon/rtl/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "orvikon/rtl/exception.h"

namespace orv {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date, and back (H. Hinnant's
// era-based algorithms, exact for every 64-bit day count used here).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates toward zero; taking off 399 first makes it round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The term (153 * month + 2) / 5 gives the days before a month counted from March: 0 for
    // March, 31 for April, 61 for May, 92 for June.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970. For 1 January 1970: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    int32_t Year, Month, Day;
};

constexpr CivilDate CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last day of an era, doe 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

constexpr int64_t kOriginFromEpoch = DaysFromCivil(1899, 12, 30);  // -25569
constexpr int64_t kFirstDecodableDay = DaysFromCivil(1, 1, 1) - kOriginFromEpoch;
constexpr int64_t kLastDecodableDay = DaysFromCivil(65535, 12, 31) - kOriginFromEpoch;
// These checks tie the literal limits in the header to the calendar arithmetic, so changing the
// origin or a limit alone does not compile.
static_assert(kFirstDecodableDay == static_cast<int64_t>(MinDateTime));
static_assert(DaysFromCivil(9999, 12, 31) - kOriginFromEpoch == static_cast<int64_t>(MaxDateTime));
constexpr int64_t kMSecsPerDay = 86400000;

constexpr bool IsLeapYear(int32_t y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The month must be 1 to 12, as it indexes the table directly; TryEncodeDate tests it before
// calling.
constexpr int32_t DaysInMonth(int32_t y, int32_t m)
{
    constexpr int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// A value split into its calendar day (days from the origin) and its time of day in
// milliseconds, after rounding and the carry into the next day.
struct DayAndTime {
    int64_t Day;
    int32_t MSec;
};

DayAndTime SplitValue(TDateTime value)
{
    const double whole = std::trunc(value);
    // The range is tested before the cast below, because converting a NaN or an out-of-range
    // double to an integer is undefined.
    if (!std::isfinite(value) || whole < static_cast<double>(kFirstDecodableDay) ||
        whole > static_cast<double>(kLastDecodableDay))
        throw EConvertError("Invalid argument to date decode");
    // The absolute value makes the fraction a time of day on both sides of the origin: -1.25 gives
    // day -1 and 21600000 ms, which is 06:00. Values 0.25 and -0.25 therefore decode alike.
    DayAndTime result{static_cast<int64_t>(whole),
                      static_cast<int32_t>(std::floor(std::fabs(value - whole) * MSecsPerDay + 0.5))};
    // Rounding can reach the full 86400000 ms. The carry goes forward in time for negative days
    // too, and may step past the last decodable day, hence the second check.
    if (result.MSec >= kMSecsPerDay) {
        result.MSec -= static_cast<int32_t>(kMSecsPerDay);
        ++result.Day;
        if (result.Day > kLastDecodableDay) throw EConvertError("Invalid argument to date decode");
    }
    return result;
}

// Everything a pattern can show of one value.
struct Fields {
    int32_t Year, Month, Day, DayOfWeek;  // DayOfWeek 0 = Sunday
    int32_t Hour, Min, Sec, MSec;
};

Fields FieldsOf(TDateTime value)
{
    const DayAndTime split = SplitValue(value);
    const CivilDate date = CivilFromDays(split.Day + kOriginFromEpoch);
    // The origin, 30 December 1899, was a Saturday.
    const int32_t dayOfWeek = static_cast<int32_t>(((split.Day + 6) % 7 + 7) % 7);
    const int32_t ms = split.MSec;
    return {date.Year, date.Month, date.Day, dayOfWeek, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only s is folded to lower case, so word must be given in lower case.
bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view word)
{
    if (pos + word.size() > s.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(s[pos + i]) != word[i]) return false;
    return true;
}

// The length of the am/pm specifier at pos (5, 4 or 3), or 0.
size_t AmPmLength(std::string_view f, size_t pos)
{
    if (StartsWithNoCase(f, pos, "am/pm")) return 5;
    if (StartsWithNoCase(f, pos, "ampm")) return 4;
    if (StartsWithNoCase(f, pos, "a/p")) return 3;
    return 0;
}

// Whether an am/pm specifier follows pos outside quoted text.
bool AmPmFollows(std::string_view f, size_t pos)
{
    for (size_t i = pos; i < f.size(); ++i) {
        if (f[i] == '"' || f[i] == '\'') {
            const size_t close = f.find(f[i], i + 1);
            // An unclosed quote makes the rest of the pattern literal, just as AppendFormatted
            // treats it.
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (AmPmLength(f, i) > 0) {
            return true;
        }
    }
    return false;
}

// minDigits is a minimum width: longer numbers are written in full, so a five-digit year is not
// cut.
void AppendNumber(std::string& out, int64_t value, int minDigits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*lld", minDigits, static_cast<long long>(value));
    out += text;
}

size_t RunLength(std::string_view f, size_t pos)
{
    size_t n = 1;
    while (pos + n < f.size() && Lower(f[pos + n]) == Lower(f[pos]))
        ++n;
    return n;
}

// Nested patterns (ddddd, c, t, ... inside the settings' own patterns) stop at this depth.
constexpr int kMaxPatternDepth = 3;

void AppendFormatted(std::string& out, std::string_view f, const Fields& v, const TFormatSettings& s, int depth)
{
    // Ends the recursion when a settings pattern refers to itself, for example a short date
    // pattern containing ddddd. The caller's pattern is depth 0; at depth 3 nothing is appended.
    if (depth >= kMaxPatternDepth) return;
    if (f.empty()) f = "c";
    char lastToken = ' ';
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char token = Lower(c);
        size_t used = 1;
        switch (token) {
        case '"':
        case '\'': {
            // Only the same quote character closes the text, so an apostrophe can stand inside
            // double quotes.
            const size_t close = f.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? f.size() : close;
            out.append(f.substr(i + 1, end - i - 1));
            used = (close == std::string_view::npos ? end : end + 1) - i;
            break;
        }
        case '/':
            if (s.DateSeparator != '\0') out += s.DateSeparator;
            break;
        case ':':
            if (s.TimeSeparator != '\0') out += s.TimeSeparator;
            break;
        case 'y':
            used = RunLength(f, i);
            if (used <= 2)
                AppendNumber(out, v.Year % 100, 2);
            else
                AppendNumber(out, v.Year, 4);
            break;
        case 'm': {
            // A longer run is split: five letters are read as mmmm followed by m.
            used = std::min<size_t>(RunLength(f, i), 4);
            // Only one or two letters can mean minutes; mmm after an hour is still the month name.
            // The token then becomes m, so a further mm shows the month again.
            if (lastToken == 'h' && used <= 2)
                AppendNumber(out, v.Min, static_cast<int>(used));
            else if (used <= 2)
                AppendNumber(out, v.Month, static_cast<int>(used));
            else if (used == 3)
                out += s.ShortMonthNames[static_cast<size_t>(v.Month - 1)];
            else
                out += s.LongMonthNames[static_cast<size_t>(v.Month - 1)];
            break;
        }
        case 'd':
            used = std::min<size_t>(RunLength(f, i), 6);
            if (used <= 2)
                AppendNumber(out, v.Day, static_cast<int>(used));
            else if (used == 3)
                out += s.ShortDayNames[static_cast<size_t>(v.DayOfWeek)];
            else if (used == 4)
                out += s.LongDayNames[static_cast<size_t>(v.DayOfWeek)];
            else
                AppendFormatted(out, used == 5 ? s.ShortDateFormat : s.LongDateFormat, v, s, depth + 1);
            break;
        case 'h': {
            used = std::min<size_t>(RunLength(f, i), 2);
            int32_t hour = v.Hour;
            // Looks ahead in the current pattern only. Hours 0 and 12 both show as 12, and 13
            // shows as 1.
            if (AmPmFollows(f, i + used)) hour = hour % 12 == 0 ? 12 : hour % 12;
            AppendNumber(out, hour, static_cast<int>(used));
            break;
        }
        case 'n':
            used = std::min<size_t>(RunLength(f, i), 2);
            AppendNumber(out, v.Min, static_cast<int>(used));
            break;
        case 's':
            used = std::min<size_t>(RunLength(f, i), 2);
            AppendNumber(out, v.Sec, static_cast<int>(used));
            break;
        case 'z':
            // A run of two counts as z, without padding; from three on, three letters are taken at
            // a time.
            used = RunLength(f, i) >= 3 ? 3 : RunLength(f, i);
            AppendNumber(out, v.MSec, used == 3 ? 3 : 1);
            break;
        case 't':
            used = std::min<size_t>(RunLength(f, i), 2);
            AppendFormatted(out, used == 1 ? s.ShortTimeFormat : s.LongTimeFormat, v, s, depth + 1);
            break;
        case 'c':
            AppendFormatted(out, s.ShortDateFormat, v, s, depth + 1);
            if (v.Hour != 0 || v.Min != 0 || v.Sec != 0 || v.MSec != 0) {
                out += ' ';
                AppendFormatted(out, s.LongTimeFormat, v, s, depth + 1);
            }
            break;
        case 'a': {
            used = AmPmLength(f, i);
            const bool pm = v.Hour >= 12;
            // The letters are copied out of the pattern itself, which keeps their case: AM/PM
            // gives PM at 12:00 and later, AM before.
            if (used == 5)
                (out += f[pm ? i + 3 : i], out += f[pm ? i + 4 : i + 1]);
            else if (used == 4)
                out += pm ? s.TimePMString : s.TimeAMString;
            else if (used == 3)
                out += f[pm ? i + 2 : i];
            else
                (used = 1, out += c);
            break;
        }
        default:
            out += c;
            break;
        }
        // Literals leave the last token alone, so "hh:mm" shows minutes.
        if (std::string_view("ymdhnsztca").find(token) != std::string_view::npos && (token != 'a' || used > 1))
            lastToken = token;
        // At least 1 in every case, so the loop always advances.
        i += used;
    }
}

}  // namespace

bool TryEncodeDate(int32_t Year, int32_t Month, int32_t Day, TDateTime& Date)
{
    // The order matters: year and month are checked before DaysInMonth uses them.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
    Date = static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) - kOriginFromEpoch);
    return true;
}

TDateTime EncodeDate(int32_t Year, int32_t Month, int32_t Day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(Year, Month, Day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

bool TryEncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec, TDateTime& Time)
{
    if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 || MSec >= 1000)
        return false;
    // The largest count is 86399999, which fits in 32 bits, so the result stays below 1. For 06:00
    // it is 21600000 / 86400000 = 0.25.
    Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

void DecodeDate(TDateTime Date, int32_t& Year, int32_t& Month, int32_t& Day)
{
    const CivilDate date = CivilFromDays(SplitValue(Date).Day + kOriginFromEpoch);
    Year = date.Year;
    Month = date.Month;
    Day = date.Day;
}

void DecodeTime(TDateTime Time, int32_t& Hour, int32_t& Min, int32_t& Sec, int32_t& MSec)
{
    const int32_t ms = SplitValue(Time).MSec;
    Hour = ms / 3600000;
    Min = ms / 60000 % 60;
    Sec = ms / 1000 % 60;
    MSec = ms % 1000;
}

TDateTime Now()
{
    timespec now{};
    // One clock reading supplies both parts, so the date and the time cannot fall on different
    // sides of midnight.
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The tm fields count years from 1900 and months from 0. A leap second may be reported as 60,
    // which EncodeTime would reject, so it is held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(
               local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int32_t>(now.tv_nsec / 1000000));
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::trunc(now);
}

std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings)
{
    // Decoding comes first, so a value out of range raises even if the pattern holds only literal
    // text.
    const Fields fields = FieldsOf(Value);
    std::string out;
    AppendFormatted(out, Format, fields, Settings, 0);
    return out;
}

std::string FormatDateTime(std::string_view Format, TDateTime Value)
{
    return FormatDateTime(Format, Value, FormatSettings());
}

}  // namespace orv
