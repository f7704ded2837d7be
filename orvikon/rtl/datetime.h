// Date-time values and their text: days since 30 December 1899 00:00 as a double, in the
// proleptic Gregorian calendar. A negative value is read the platform's way: its whole part
// counts the days before the origin and its fraction, taken as positive, is the time of day
// (-1.25 is 29 December 1899 06:00). The time of day is rounded to the millisecond; a time
// that rounds to 24:00 carries into the next day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/rtl/formatsettings.h"

namespace orv {

using TDateTime = double;

inline constexpr double HoursPerDay = 24.0;
inline constexpr double MinsPerDay = 1440.0;
inline constexpr double SecsPerDay = 86400.0;
inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr TDateTime MinDateTime = -693593.0;  // 1 January 0001
inline constexpr TDateTime MaxDateTime = 2958465.0;  // 31 December 9999

// The value of a date at 00:00; false (Date untouched) outside 1 January 0001 to
// 31 December 9999 or for a day the month does not have.
[[nodiscard]] bool TryEncodeDate(int32_t Year, int32_t Month, int32_t Day, TDateTime& Date);
// As TryEncodeDate; raises EConvertError "Invalid argument to date encode" instead.
TDateTime EncodeDate(int32_t Year, int32_t Month, int32_t Day);

// The fraction of a day of a time; false (Time untouched) unless Hour < 24, Min < 60,
// Sec < 60 and MSec < 1000, none negative.
[[nodiscard]] bool TryEncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec, TDateTime& Time);
// As TryEncodeTime; raises EConvertError "Invalid argument to time encode" instead.
TDateTime EncodeTime(int32_t Hour, int32_t Min, int32_t Sec, int32_t MSec);

// The calendar date of a value (after the carry of a time of day that rounds to 24:00).
// Decoding covers the years 1 to 65535; other values, NaN and infinities raise
// EConvertError "Invalid argument to date decode".
void DecodeDate(TDateTime Date, int32_t& Year, int32_t& Month, int32_t& Day);
// The time of day of a value, rounded to the millisecond (24:00 reads 00:00:00.000).
// The same values as DecodeDate raise.
void DecodeTime(TDateTime Time, int32_t& Hour, int32_t& Min, int32_t& Sec, int32_t& MSec);

// Today at 00:00, the time of day, and both together, in local time.
TDateTime Date();
TDateTime Time();
TDateTime Now();

// The text of a value by a pattern:
//   d dd ddd dddd   day of the month (1, 01), short and long day name
//   ddddd dddddd    the short and long date pattern of the settings
//   m mm mmm mmmm   month (1, 01), short and long month name; m and mm right after an
//                   hour (h, hh; literals between do not count) are minutes
//   yy yyyy         year in two and four digits
//   h hh n nn s ss  hour, minute, second, without and with a leading zero
//   z zzz           milliseconds without and with leading zeros
//   t tt            the short and long time pattern of the settings
//   c               the short date pattern, then a blank and the long time pattern unless
//                   the time is 00:00:00.000; an empty pattern means c
//   am/pm a/p ampm  12-hour clock for every h before them; am or pm, a or p (in the case
//                   written), or the settings' am and pm texts
//   / :             the settings' date and time separators
//   "..." '...'     literal text
// Every other character is copied. Raises as DecodeDate for values it cannot decode.
std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings);
std::string FormatDateTime(std::string_view Format, TDateTime Value);

}  // namespace orv
