// The separators, names and default patterns that FormatDateTime, Format and FloatToStr
// use. The process-wide settings start as those of the "C" locale (English names, '.'), so
// texts never depend on the process locale unless a host asks for its settings.
#pragma once

#include <array>
#include <string>

namespace orv {

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';  // what '/' in a date pattern writes
    char TimeSeparator = ':';  // what ':' in a date pattern writes
    std::string ShortDateFormat = "mm/dd/yy";
    std::string LongDateFormat = "ddd mmm d yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January",
                                                  "February",
                                                  "March",
                                                  "April",
                                                  "May",
                                                  "June",
                                                  "July",
                                                  "August",
                                                  "September",
                                                  "October",
                                                  "November",
                                                  "December"};
    // Day names start with Sunday.
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

    bool operator==(const TFormatSettings&) const = default;
};

// The process-wide settings; the "C" locale's until a host assigns others.
TFormatSettings& FormatSettings();

// The settings of the process's current locale (LC_NUMERIC and LC_TIME as setlocale left
// them), read through nl_langinfo, texts converted to Windows-1252. In the "C" locale this
// equals a default TFormatSettings. A host that wants the user's language calls
//   setlocale(LC_ALL, ""); orv::FormatSettings() = orv::LocaleFormatSettings();
TFormatSettings LocaleFormatSettings();

}  // namespace orv
