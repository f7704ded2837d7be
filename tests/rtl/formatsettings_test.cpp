/*
 * Checks how LocaleFormatSettings() turns the current C locale into a TFormatSettings, and that
 * the process-wide FormatSettings() does not follow the locale by itself. Format, FloatToStr and
 * FormatDateTime read that shared object when given no settings, so a test that assigns it must
 * put the old value back.
 */
#include "orvikon/rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/format.h"

namespace orv {
namespace {

// Sets a process locale for one test and puts the previous one back.
class ProcessLocale {
public:
    // The old name is copied in the initializer list, before the body changes the locale; the
    // other way round, the new name would be saved.
    explicit ProcessLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr))
    {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Also runs when a test leaves early through ASSERT_TRUE or GTEST_SKIP.
    ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    // A copy would restore the locale a second time, at the end of its own life.
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

TEST(FormatSettings, DefaultsAreTheCLocales)
{
    const ProcessLocale c("C");
    ASSERT_TRUE(c.Ok());
    EXPECT_TRUE(LocaleFormatSettings() == TFormatSettings{});
    EXPECT_TRUE(FormatSettings() == TFormatSettings{});
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings().LongMonthNames[11], "December");
}

TEST(FormatSettings, FilledFromACommaDecimalLocale)
{
    const ProcessLocale german("de_DE.UTF-8");
    if (!german.Ok()) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const TFormatSettings s = LocaleFormatSettings();
    EXPECT_EQ(s.DecimalSeparator, ',');
    EXPECT_EQ(s.ThousandSeparator, '.');
    EXPECT_EQ(s.DateSeparator, '.');
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy");      // from %d.%m.%Y
    EXPECT_EQ(s.LongDateFormat, "ddd dd mmm yyyy");  // from %a %d %b %Y %T %Z
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");         // from %T
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(s.TimeAMString, "");
    EXPECT_EQ(s.ShortMonthNames[2], "M\xE4r");  // Windows-1252
    EXPECT_EQ(s.LongMonthNames[2], "M\xE4rz");
    EXPECT_EQ(s.ShortDayNames[0], "So");
    EXPECT_EQ(s.LongDayNames[5], "Freitag");

    // The process-wide settings change only when the host assigns them.
    const double value = EncodeDate(2004, 3, 5) + EncodeTime(15, 5, 30, 0);
    EXPECT_EQ(FormatDateTime("c", value), "03/05/04 15:05:30");
    EXPECT_EQ(FloatToStr(2.5), "2.5");
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = s;
    // "c" joins ShortDateFormat and LongTimeFormat, and the '/' in "dd/mm/yyyy" is printed as
    // DateSeparator, here '.'.
    EXPECT_EQ(FormatDateTime("c", value), "05.03.2004 15:05:30");
    EXPECT_EQ(FormatDateTime("dddddd", value), "Fr 05 M\xE4r 2004");
    EXPECT_EQ(FloatToStr(2.5), "2,5");
    EXPECT_EQ(Format("%*.*f", {1, 2, 2.5}), "2,50");
    FormatSettings() = saved;
}

}  // namespace
}  // namespace orv
