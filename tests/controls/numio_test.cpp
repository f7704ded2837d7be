// The numeric edit field's model: reading texts in every input format and separator rule
// (valid, invalid, overflowing and half-typed texts), writing Value, the range and its
// shifts, the fixed-point rules and the re-check after a setting changes. Values are worked
// out by hand (octal 37777777777 is 2^32 - 1, read as -1 in 32 bits).
#include "orvikon/editions/vcl/numio.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/formatsettings.h"

namespace {

using namespace orv;

// A field that takes every number, as one placed in a designer does.
void OpenRange(TCustomNumIO& Field)
{
    Field.SetRangeHigh(1e300);
    Field.SetRangeLow(-1e300);
}

// The process-wide decimal separator for one test.
class TSeparatorScope {
public:
    explicit TSeparatorScope(char Separator) : saved_(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = Separator;
    }
    ~TSeparatorScope() { FormatSettings().DecimalSeparator = saved_; }

private:
    char saved_;
};

struct ReadCase {
    TInFormat Format;
    TDecPSep Sep;
    const char* Text;
    bool Valid;
    double Value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << TInFormatNames[c.Format] << " " << TDecPSepNames[c.Sep] << " '" << c.Text << "'";
}

class NumIORead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumIORead, ConvertNumString)
{
    const ReadCase& c = GetParam();
    TSeparatorScope comma(',');  // dsSystem reads ','
    vcl::TNumIO io(nullptr);
    io.SetInputFormat(c.Format);
    io.SetDecPlaceSep(c.Sep);
    double v = 99;
    EXPECT_EQ(io.ConvertNumString(c.Text, v), c.Valid);
    EXPECT_EQ(v, c.Valid ? c.Value : 0.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, NumIORead, ::testing::Values(
    // The dynamic format by its first character.
    ReadCase{itDynamic, dsDot, "$ff", true, 255},
    ReadCase{itDynamic, dsDot, "&17", true, 15},
    ReadCase{itDynamic, dsDot, "%101", true, 5},
    ReadCase{itDynamic, dsDot, "1.5e3", true, 1500},
    ReadCase{itDynamic, dsDot, "1.5E3", true, 1500},
    // Half-typed numbers read as far as they go.
    ReadCase{itDynamic, dsDot, "1.5e-", true, 1.5},
    ReadCase{itDynamic, dsDot, "1.5e+", true, 1.5},
    ReadCase{itDynamic, dsDot, "1.5e", true, 1.5},
    ReadCase{itDynamic, dsDot, "", true, 0},
    ReadCase{itDynamic, dsDot, "-", true, 0},
    ReadCase{itDynamic, dsDot, ".", true, 0},
    ReadCase{itDynamic, dsDot, "e", true, 0},
    ReadCase{itDynamic, dsDot, "$", true, 0},
    ReadCase{itDynamic, dsDot, "&", true, 0},
    ReadCase{itDynamic, dsDot, "%", true, 0},
    // Blanks: in front only.
    ReadCase{itDynamic, dsDot, "   12", true, 12},
    ReadCase{itDynamic, dsDot, "   ", true, 0},
    ReadCase{itHex, dsDot, "  $1f", true, 31},
    ReadCase{itDynamic, dsDot, "1 2", false, 0},
    ReadCase{itDynamic, dsDot, "12 ", false, 0},
    ReadCase{itDynamic, dsDot, "1e5e", false, 0},
    ReadCase{itDynamic, dsDot, "1e-e", false, 0},
    ReadCase{itDynamic, dsDot, "abc", false, 0},
    ReadCase{itDynamic, dsDot, "1,5", false, 0},
    ReadCase{itDynamic, dsDot, "$FFFFFFFF", true, -1},
    ReadCase{itDynamic, dsDot, "$100000000", false, 0},
    ReadCase{itExp, dsDot, "1e300", true, 1e300},
    ReadCase{itExp, dsDot, "1e400", false, 0},
    ReadCase{itExp, dsDot, "-1e400", false, 0},
    ReadCase{itExp, dsDot, "$ff", false, 0},
    // Decimal integers in 32 bits.
    ReadCase{itInt, dsDot, "2147483647", true, 2147483647.0},
    ReadCase{itInt, dsDot, "-2147483648", true, -2147483648.0},
    ReadCase{itInt, dsDot, "2147483648", false, 0},
    ReadCase{itInt, dsDot, "4294967297", false, 0},
    ReadCase{itInt, dsDot, "0000000000012", true, 12},
    ReadCase{itInt, dsDot, "+7", true, 7},
    ReadCase{itInt, dsDot, "-", true, 0},
    ReadCase{itInt, dsDot, "1.5", false, 0},
    ReadCase{itInt, dsDot, "1e3", false, 0},
    // The digit formats, their prefix optional, 32 bits at most.
    ReadCase{itHex, dsDot, "ff", true, 255},
    ReadCase{itHex, dsDot, "$FF", true, 255},
    ReadCase{itHex, dsDot, "00000000ffffffff", true, -1},
    ReadCase{itHex, dsDot, "80000000", true, -2147483648.0},
    ReadCase{itHex, dsDot, "g", false, 0},
    ReadCase{itHex, dsDot, "&ff", false, 0},
    ReadCase{itOct, dsDot, "777", true, 511},
    ReadCase{itOct, dsDot, "&17", true, 15},
    ReadCase{itOct, dsDot, "37777777777", true, -1},
    ReadCase{itOct, dsDot, "40000000000", false, 0},
    ReadCase{itOct, dsDot, "8", false, 0},
    ReadCase{itBin, dsDot, "%101", true, 5},
    ReadCase{itBin, dsDot, "11111111111111111111111111111111", true, -1},
    ReadCase{itBin, dsDot, "100000000000000000000000000000000", false, 0},
    ReadCase{itBin, dsDot, "2", false, 0},
    // Decimal numbers without exponent.
    ReadCase{itFloat, dsDot, "1.5", true, 1.5},
    ReadCase{itFloat, dsDot, "-.5", true, -0.5},
    ReadCase{itFloat, dsDot, "1e5", false, 0},
    ReadCase{itFixPoint, dsDot, "12.30", true, 12.3},
    // The separator rules; dsSystem follows the settings' ',' here.
    ReadCase{itFloat, dsComma, "1,5", true, 1.5},
    ReadCase{itFloat, dsComma, "1.5", false, 0},
    ReadCase{itFloat, dsBoth, "1,5", true, 1.5},
    ReadCase{itFloat, dsBoth, "1.5", true, 1.5},
    ReadCase{itExp, dsBoth, "2,5e1", true, 25},
    ReadCase{itFloat, dsSystem, "1,5", true, 1.5},
    ReadCase{itFloat, dsSystem, "1.5", false, 0}
));
// clang-format on

TEST(NumIO, SystemSeparatorFollowsTheSettings)
{
    vcl::TNumIO io(nullptr);
    io.SetInputFormat(itFloat);
    io.SetDecPlaceSep(dsSystem);
    double v = 0;
    EXPECT_TRUE(io.ConvertNumString("1.5", v));
    EXPECT_FALSE(io.ConvertNumString("1,5", v));
    TSeparatorScope comma(',');
    EXPECT_FALSE(io.ConvertNumString("1.5", v));
    EXPECT_TRUE(io.ConvertNumString("1,5", v));
}

struct WriteCase {
    TInFormat Format;
    TDecPSep Sep;
    double Value;
    const char* Text;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << TInFormatNames[c.Format] << " " << TDecPSepNames[c.Sep] << " " << c.Value << " -> '" << c.Text << "'";
}

class NumIOWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(NumIOWrite, Value)
{
    const WriteCase& c = GetParam();
    TSeparatorScope comma(',');
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetInputFormat(c.Format);
    io.SetDecPlaceSep(c.Sep);
    io.SetText("1");  // what a refused value leaves
    io.SetValue(c.Value);
    EXPECT_EQ(io.Text(), c.Text);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, NumIOWrite, ::testing::Values(
    // Exponent form with 5 decimals in 12 characters; a 3-digit exponent keeps 4 digits.
    WriteCase{itExp, dsDot, 1234.5, " 1.23450E+03"},
    WriteCase{itDynamic, dsDot, -0.015, "-1.50000E-02"},
    WriteCase{itExp, dsDot, 1e300, " 1.00000E+0300"},
    WriteCase{itExp, dsComma, 1234.5, " 1,23450E+03"},
    WriteCase{itFloat, dsDot, 1.5, "1.50000000"},
    WriteCase{itFloat, dsComma, 1.5, "1,50000000"},
    WriteCase{itFloat, dsSystem, 1.5, "1,50000000"},
    WriteCase{itFloat, dsBoth, 1.5, "1.50000000"},
    WriteCase{itFixPoint, dsDot, 3.14159, "3.14"},
    WriteCase{itFixPoint, dsComma, 3.14159, "3,14"},
    WriteCase{itInt, dsDot, 42.5, "42"},  // ties to even
    WriteCase{itInt, dsDot, -7, "-7"},
    // Hexadecimal: 8 digits of the rounded value.
    WriteCase{itHex, dsDot, -1, "FFFFFFFF"},
    WriteCase{itHex, dsDot, 255, "000000FF"},
    WriteCase{itHex, dsDot, 2.5, "00000002"},
    // Octal and binary: every digit needed, at least 8.
    WriteCase{itBin, dsDot, 300, "100101100"},
    WriteCase{itBin, dsDot, 5, "00000101"},
    WriteCase{itBin, dsDot, -1, "11111111111111111111111111111111"},
    WriteCase{itOct, dsDot, 8, "00000010"},
    WriteCase{itOct, dsDot, 1073741824, "10000000000"},
    WriteCase{itOct, dsDot, 4294967295.0, "37777777777"},
    // NaN and values beyond 32 bits leave the field as it was.
    WriteCase{itBin, dsDot, 4294967296.0, "1"},
    WriteCase{itHex, dsDot, -2147483649.0, "1"},
    WriteCase{itOct, dsDot, kNaN, "1"},
    WriteCase{itHex, dsDot, kInf, "1"},
    WriteCase{itBin, dsDot, -kInf, "1"},
    // A decimal text that does not read (no number, or beyond 32 bits) is refused the same way.
    WriteCase{itExp, dsDot, kInf, "1"},
    WriteCase{itFloat, dsDot, kNaN, "1"},
    WriteCase{itInt, dsDot, 1e300, "1"}
));
// clang-format on

TEST(NumIO, ValueReadsTheTextOrZero)
{
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetDecPlaceSep(dsBoth);
    io.SetText("1,5");
    EXPECT_EQ(io.Value(), 1.5);
    io.SetDecPlaceSep(dsComma);
    EXPECT_EQ(io.Value(), 1.5);
    io.SetText("$10");
    EXPECT_EQ(io.Value(), 16);
}

TEST(NumIO, ValueOutsideTheRangeLeavesTheText)
{
    vcl::TNumIO io(nullptr);
    io.SetInputFormat(itInt);
    io.SetRangeHigh(10);
    io.SetValue(7);
    EXPECT_EQ(io.Text(), "7");
    io.SetValue(11);
    EXPECT_EQ(io.Text(), "7");
    EXPECT_EQ(io.Value(), 7);
}

TEST(NumIO, MadeByCodeAcceptsOnlyZeroUntilRanged)
{
    vcl::TNumIO io(nullptr);
    EXPECT_EQ(io.RangeLow(), 0);
    EXPECT_EQ(io.RangeHigh(), 0);
    EXPECT_EQ(io.Text(), "");
    io.SetText("5");
    EXPECT_EQ(io.Text(), "");
    io.SetText("0");
    EXPECT_EQ(io.Text(), "0");
    io.SetRangeHigh(10);
    io.SetText("5");
    EXPECT_EQ(io.Text(), "5");
}

TEST(NumIO, PlacedInADesignerGetsTheWidestRange)
{
    vcl::TForm form(nullptr);
    form.SetDesigning(true);
    auto& io = MakeOwned<vcl::TNumIO>(form);
    EXPECT_EQ(io.RangeLow(), -1.7e308);
    EXPECT_EQ(io.RangeHigh(), 1.7e308);
    // A designer's field checks nothing.
    io.SetText("abc");
    EXPECT_EQ(io.Text(), "abc");
}

struct RangeCase {
    const char* Step;  // "L v" sets RangeLow, "H v" RangeHigh
    double Value;
    double Low;
    double High;
};

TEST(NumIO, RangeEndsShiftTheRange)
{
    // clang-format off
    const RangeCase steps[] = {
        {"H", 10, 0, 10},
        {"L", 20, 10, 20},   // above the high end: the range moves up
        {"L", 15, 15, 20},
        {"H", 5, 5, 15},     // below the low end: the range moves down
        {"H", 5, 5, 5},
        {"L", 5, 5, 5},
        {"L", -1, -1, 5},
        {"H", kNaN, -1, 5},
    };
    // clang-format on
    vcl::TNumIO io(nullptr);
    for (const RangeCase& s : steps) {
        if (s.Step[0] == 'L')
            io.SetRangeLow(s.Value);
        else
            io.SetRangeHigh(s.Value);
        EXPECT_EQ(io.RangeLow(), s.Low) << s.Step << " " << s.Value;
        EXPECT_EQ(io.RangeHigh(), s.High) << s.Step << " " << s.Value;
    }
}

TEST(NumIO, ChangedSettingsCheckTheTextAgain)
{
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetText("1.5");
    io.SetInputFormat(itInt);
    EXPECT_EQ(io.Text(), "");
    io.SetText("15");
    io.SetRangeHigh(10);
    EXPECT_EQ(io.Text(), "");
    io.SetText("1.5");
    EXPECT_EQ(io.Text(), "");
    io.SetInputFormat(itFloat);
    io.SetText("1.5");
    io.SetDecPlaceSep(dsComma);
    EXPECT_EQ(io.Text(), "");
}

TEST(NumIO, FixPointDecPlacesClampAndDoNotCheck)
{
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetInputFormat(itFixPoint);
    io.SetText("1.25");
    for (auto [set, stored] : {std::pair{0, 1}, {9, 8}, {3, 3}, {-4, 1}}) {
        io.SetFixPointDecPlaces(set);
        EXPECT_EQ(io.FixPointDecPlaces(), stored) << set;
    }
    EXPECT_EQ(io.Text(), "1.25");
}

TEST(NumIO, FixPointRewritesTheValidText)
{
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetInputFormat(itFixPoint);
    EXPECT_EQ(io.Text(), "0.00");
    io.SetText("12.3");
    EXPECT_EQ(io.Text(), "12.30");
    io.SetText("12.345");
    EXPECT_EQ(io.Text(), "12.34");  // the excess decimals are cut, not rounded
    io.SetText("1234");
    EXPECT_EQ(io.Text(), "12.34");
    io.SetText("1.2.3");
    EXPECT_EQ(io.Text(), "12.34");
    io.SetDecPlaceSep(dsComma);
    EXPECT_EQ(io.Text(), "0,00");
    io.SetText("7,5");
    EXPECT_EQ(io.Text(), "7,50");
}

TEST(NumIO, FixPointEndsWhenZeroIsRefused)
{
    vcl::TNumIO io(nullptr);
    io.SetRangeHigh(10);
    io.SetRangeLow(5);
    int changes = 0;
    io.OnChange = [&](TObject*) { ++changes; };
    io.SetInputFormat(itFixPoint);
    EXPECT_EQ(io.Text(), "");
    EXPECT_EQ(changes, 0);
    io.SetText("7.5");
    EXPECT_EQ(io.Text(), "7.50");
    EXPECT_GE(changes, 1);
}

TEST(NumIO, AssignCopiesTheSettingsButNotTheText)
{
    vcl::TNumIO src(nullptr);
    src.SetInputFormat(itHex);
    src.SetDecPlaceSep(dsBoth);
    src.SetRangeHigh(300);
    src.SetRangeLow(-4);
    src.SetBeep(true);
    src.SetFixPointDecPlaces(5);
    src.SetText("ff");
    vcl::TNumIO dst(nullptr);
    dst.SetRangeHigh(10);
    dst.SetText("1.5");  // no hexadecimal number, but Assign does not check it
    dst.Assign(src);
    EXPECT_EQ(dst.InputFormat(), itHex);
    EXPECT_EQ(dst.DecPlaceSep(), dsBoth);
    EXPECT_EQ(dst.RangeLow(), -4);
    EXPECT_EQ(dst.RangeHigh(), 300);
    EXPECT_TRUE(dst.Beep());
    EXPECT_EQ(dst.FixPointDecPlaces(), 2);
    EXPECT_EQ(dst.Text(), "1.5");
    vcl::TEdit edit(nullptr);
    EXPECT_THROW(dst.Assign(edit), EConvertError);
    EXPECT_THROW(edit.Assign(dst), EConvertError);
}

// A plain edit is of an ancestor class of the field: the field hands it nothing (which
// would come back to the field's own hand-over without end) and the copy is refused.
TEST(NumIO, AssignToAnAncestorClassIsRefused)
{
    vcl::TNumIO io(nullptr);
    io.SetInputFormat(itHex);
    TCustomEdit plain(nullptr);
    EXPECT_THROW(plain.Assign(io), EConvertError);
    EXPECT_THROW(io.Assign(plain), EConvertError);
    EXPECT_EQ(io.InputFormat(), itHex);
}

// A stored range 5..10 loads as it was saved: both ends are kept raw while the form loads
// and the text is checked once, after both.
TEST(NumIO, StoredRangeLoadsAsSaved)
{
    RegisterClass(vcl::TForm::StaticClassInfo());
    RegisterClass(vcl::TNumIO::StaticClassInfo());
    vcl::TForm form(nullptr);
    form.SetName("Form1");
    auto& io = MakeOwned<vcl::TNumIO>(form);
    io.SetName("Num1");
    io.SetParent(&form);
    io.SetInputFormat(itInt);
    io.SetRangeHigh(10);
    io.SetRangeLow(5);
    io.SetText("7");
    const std::string text = WriteComponentText(form);
    TFormReadOptions options;
    options.Edition = edVcl;
    std::unique_ptr<TComponent> read = ReadComponentText(text, options);
    auto* loaded = dynamic_cast<TCustomNumIO*>(read->FindComponent("Num1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RangeLow(), 5);
    EXPECT_EQ(loaded->RangeHigh(), 10);
    EXPECT_EQ(loaded->Text(), "7");
    EXPECT_EQ(loaded->InputFormat(), itInt);
    EXPECT_EQ(WriteComponentText(*read), text);
}

// Under a German locale taken into the format settings, dsSystem reads and writes the
// comma, and the other rules stay as they are.
TEST(NumIO, CommaLocale)
{
    if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) GTEST_SKIP() << "no de_DE.utf8 locale";
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = LocaleFormatSettings();
    std::setlocale(LC_ALL, "C");
    const char separator = FormatSettings().DecimalSeparator;
    vcl::TNumIO io(nullptr);
    OpenRange(io);
    io.SetInputFormat(itFloat);
    io.SetDecPlaceSep(dsSystem);
    double v = 0;
    const bool commaRead = io.ConvertNumString("1,5", v);
    const bool pointRead = io.ConvertNumString("1.5", v);
    io.SetValue(2.25);
    const std::string written = io.Text();
    io.SetDecPlaceSep(dsDot);
    const bool dotRule = io.ConvertNumString("1.5", v);
    FormatSettings() = saved;
    EXPECT_EQ(separator, ',');
    EXPECT_TRUE(commaRead);
    EXPECT_FALSE(pointRead);
    EXPECT_EQ(written, "2,25000000");
    EXPECT_TRUE(dotRule);
}

}  // namespace
