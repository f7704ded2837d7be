// The numeric label's model: the number text of every form (precision, two's-complement
// cuts, range and width overflow, separator and sign), the setters' clamps, Assign and
// MouseArea. Expected texts are worked out by hand from the forms' rules.
#include "orvikon/editions/vcl/numlab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qnumlab.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/formatsettings.h"

#include "tests/recording_testutil.h"

namespace {

using namespace orv;

// The label with its text steps open to the tests.
class TLab : public vcl::TNumLab {
public:
    using TCustomNumLab::BoxText;
    using TCustomNumLab::DrawLabel;
    using TCustomNumLab::FormText;
    using vcl::TNumLab::TNumLab;
};

void UseTestFont(TControl& Control)
{
    Control.Font()->SetName(kTestFontName);
    Control.Font()->SetHeight(-10);  // 6 pixels a character
}

struct TextCase {
    TDisplay Type;
    int32_t Precision;
    double Value;
    bool Comma;
    bool Plus;
    const char* Text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << TDisplayNames[c.Type] << " p" << c.Precision << " v" << c.Value << (c.Comma ? " comma" : "")
        << (c.Plus ? " plus" : "") << " -> '" << c.Text << "'";
}

class NumLabText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumLabText, FormText)
{
    const TextCase& c = GetParam();
    TLab lab(nullptr);
    lab.SetDisplayType(c.Type);
    lab.SetPrecision(c.Precision);
    lab.SetValue(c.Value);
    lab.SetComma(c.Comma);
    lab.SetForcePlusSign(c.Plus);
    EXPECT_EQ(lab.FormText(), c.Text);
}

constexpr const char* kOver = "*********";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, NumLabText, ::testing::Values(
    // Fixed point: decimals, the separator by Comma, the sign only for positive values.
    TextCase{dtFixP, 2, 3.14159, false, false, "3.14"},
    TextCase{dtFixP, 2, 3.14159, true, false, "3,14"},
    TextCase{dtFixP, 2, 3.14, false, true, "+3.14"},
    TextCase{dtFixP, 2, 0, false, true, "0.00"},
    TextCase{dtFixP, 2, -3.14, false, true, "-3.14"},
    TextCase{dtFixP, 0, 7.25, false, false, "7"},
    // 0.125 is exact in binary: the tie goes away from zero on the decimal value; 2.675 is
    // stored a little below, so it rounds down.
    TextCase{dtFixP, 2, 0.125, false, false, "0.13"},
    TextCase{dtFixP, 2, 2.675, false, false, "2.67"},
    // General: p significant digits, trailing zeros gone, exponent form when the exponent
    // reaches p or falls below -4.
    TextCase{dtFloat, 3, 1234.5678, false, false, "1.23e+03"},
    TextCase{dtFloat, 4, 0.0001234, false, false, "0.0001234"},
    TextCase{dtFloat, 6, 2.5, true, false, "2,5"},
    TextCase{dtFloat, 0, 0.5, false, false, "0.5"},
    // Exponent: p decimals.
    TextCase{dtExp, 2, 1234.5, false, false, "1.23e+03"},
    TextCase{dtExp, 0, 1234.5, false, false, "1e+03"},
    TextCase{dtExp, 3, -0.0015, true, false, "-1,500e-03"},
    // Hexadecimal: k = min(p, 8) last digits, two's complement for negatives, no sign step.
    TextCase{dtHex, 4, 255, false, false, "00ff"},
    TextCase{dtHex, 4, -1, false, false, "ffff"},
    TextCase{dtHex, 2, 255, false, true, "ff"},
    TextCase{dtHex, 4, 4294967296.0, false, false, kOver},
    TextCase{dtHex, 8, -2147483648.0, false, false, "80000000"},
    TextCase{dtHex, 12, 4294967295.0, false, false, "ffffffff"},
    TextCase{dtHex, 4, 65535.5, false, false, "0000"},  // rounds to the even 65536
    TextCase{dtHex, 0, 255, false, false, ""},
    // Zero-padded integer: at least p digits, the signed 32-bit range.
    TextCase{dtZeroInt, 5, 42, false, false, "00042"},
    TextCase{dtZeroInt, 5, -42, false, false, "-00042"},
    TextCase{dtZeroInt, 5, 2.5, false, false, "00002"},
    TextCase{dtZeroInt, 0, 0, false, false, "0"},
    TextCase{dtZeroInt, 5, 3000000000.0, false, false, kOver},
    TextCase{dtZeroInt, 5, 3000000000.0, false, true, "+*********"},
    TextCase{dtZeroInt, 5, 2147483647.0, false, false, "2147483647"},
    // Integer: no decimals and no range test.
    TextCase{dtInt, 9, 2.5, false, false, "3"},
    TextCase{dtInt, 2, -0.4, false, false, "0"},
    TextCase{dtInt, 2, 1e12, false, true, "+1000000000000"},
    // Binary: k = min(p, 32) last digits.
    TextCase{dtBin, 8, 5, false, false, "00000101"},
    TextCase{dtBin, 8, -1, false, false, "11111111"},
    TextCase{dtBin, 3, 6, false, true, "110"},
    TextCase{dtBin, 15, 1, false, false, "000000000000001"},
    TextCase{dtBin, 0, 5, false, false, ""},
    TextCase{dtBin, 8, 4294967296.0, false, false, kOver},
    // Octal: up to 11 digits of the 32-bit value; the sign step applies.
    TextCase{dtOct, 12, 8, false, false, "00000000010"},
    TextCase{dtOct, 8, 16777216, false, false, "00000000"},
    TextCase{dtOct, 11, 16777216, false, false, "00100000000"},
    TextCase{dtOct, 11, -1, false, false, "37777777777"},
    TextCase{dtOct, 3, 8, false, true, "+010"},
    TextCase{dtOct, 0, 8, false, false, ""},
    TextCase{dtOct, 4, -2147483649.0, false, false, kOver}
));
// clang-format on

struct DateCase {
    const char* Format;
    double Value;
    bool Comma;
    const char* Text;
};

class NumLabDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(NumLabDate, FormText)
{
    const DateCase& c = GetParam();
    TLab lab(nullptr);
    lab.SetDisplayType(dtDateTime);
    if (c.Format != nullptr) lab.SetDTFormat(c.Format);
    lab.SetComma(c.Comma);
    lab.SetForcePlusSign(true);
    lab.SetValue(c.Value);
    EXPECT_EQ(lab.FormText(), c.Text);
}

// Day 36526 is 1 January 2000, day 0 is 30 December 1899; the separator and sign steps are
// skipped, so the format's ',' and '.' stay and no '+' appears.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, NumLabDate, ::testing::Values(
    DateCase{nullptr, 36526, false, "Jan-01, 2000"},
    DateCase{nullptr, 36526, true, "Jan-01, 2000"},
    DateCase{"dd.mm.yyyy hh:nn", 36526.75, true, "01.01.2000 18:00"},
    DateCase{"yyyy-mm-dd", 0, false, "1899-12-30"},
    DateCase{"yyyy-mm-dd", 2958465.5, false, "9999-12-31"},
    DateCase{"yyyy-mm-dd", -693593, false, "0001-01-01"},
    DateCase{"yyyy-mm-dd", 2958466, false, "*********"},
    DateCase{"yyyy-mm-dd", -693594, false, "*********"},
    DateCase{"yyyy-mm-dd", 1e300, false, "*********"}
));
// clang-format on

TEST(NumLab, StateTextIsShownWhateverItsWidth)
{
    TLab lab(nullptr);
    UseTestFont(lab);
    lab.SetDisplayType(dtState);
    lab.SetValue(1e20);
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "undefined");
    lab.SetStateText("a state far wider than the box");
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "a state far wider than the box");
}

// With the test font a character is 6 pixels: the default box takes 80 - 6 = 74 pixels,
// so 12 characters (72) fit and 13 (78) overflow.
TEST(NumLab, TextWiderThanTheBoxOverflows)
{
    TLab lab(nullptr);
    UseTestFont(lab);
    lab.SetValue(1);
    lab.SetPrecision(10);
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "1.0000000000");
    lab.SetPrecision(11);
    EXPECT_EQ(lab.BoxText(lab.Canvas()), kOver);
    // The overflow text with its sign is checked for width like any text.
    lab.SetPrecision(2);
    lab.SetDisplayType(dtZeroInt);
    lab.SetForcePlusSign(true);
    lab.SetValue(5e9);
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "+*********");
    lab.SetOverflowIndicator("############");
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "############");
    lab.SetEmpty(true);
    EXPECT_EQ(lab.BoxText(lab.Canvas()), "");
}

TEST(NumLab, Defaults)
{
    vcl::TNumLab lab(nullptr);
    EXPECT_EQ(lab.Width(), 160);
    EXPECT_EQ(lab.Height(), 28);
    EXPECT_EQ(lab.LeftSpace(), 35);
    EXPECT_EQ(lab.LabelWidth(), 80);
    EXPECT_EQ(lab.FrameStyle(), fsLowered);
    EXPECT_EQ(lab.DisplayType(), dtFixP);
    EXPECT_EQ(lab.Precision(), 2);
    EXPECT_EQ(lab.Value(), 0.0);
    EXPECT_EQ(lab.DTFormat(), "mmm-dd, yyyy");
    EXPECT_EQ(lab.StateText(), "undefined");
    EXPECT_EQ(lab.OverflowIndicator(), "*********");
    EXPECT_EQ(lab.Alignment(), taCenter);
    EXPECT_EQ(lab.LeftTextAlignment(), taRightJustify);
    EXPECT_EQ(lab.RightTextAlignment(), taLeftJustify);
    EXPECT_EQ(lab.ColorLabBakG(), clBtnFace);
    EXPECT_EQ(lab.ColorOutBakG(), clBtnFace);
    EXPECT_EQ(lab.ColorLabText(), 0);
    EXPECT_EQ(lab.ColorOutText(), 0);
    EXPECT_EQ(lab.ColorScheme(), csBWG);
    EXPECT_FALSE(lab.Empty());
    EXPECT_FALSE(lab.Comma());
    EXPECT_FALSE(lab.ForcePlusSign());
    EXPECT_EQ(lab.MouseArea(), 0);
}

struct ClampCase {
    const char* What;
    int32_t Set;
    int32_t Stored;
};

TEST(NumLab, PrecisionAndLeftSpaceClamps)
{
    // clang-format off
    const ClampCase precision[] = {
        {"above 15", 20, 15},
        {"negative", -1, 15},
        {"zero", 0, 0},
        {"in range", 7, 7},
    };
    const ClampCase leftSpace[] = {
        {"beyond the width", 500, 160},
        {"negative", -3, 160},
        {"inside", 20, 20},
        {"the width", 160, 160},
    };
    // clang-format on
    vcl::TNumLab lab(nullptr);
    for (const ClampCase& c : precision) {
        lab.SetPrecision(c.Set);
        EXPECT_EQ(lab.Precision(), c.Stored) << c.What;
    }
    for (const ClampCase& c : leftSpace) {
        lab.SetLeftSpace(c.Set);
        EXPECT_EQ(lab.LeftSpace(), c.Stored) << c.What;
    }
}

TEST(NumLab, NotANumberLeavesTheValue)
{
    vcl::TNumLab lab(nullptr);
    lab.SetValue(2.5);
    lab.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(lab.Value(), 2.5);
}

TEST(NumLab, AssignCopiesAllButSeparatorSignAndDateFormat)
{
    vcl::TNumLab src(nullptr);
    src.SetValue(12.5);
    src.SetLeftText("U");
    src.SetRightText("V");
    src.SetStateText("on");
    src.SetOverflowIndicator("##");
    src.SetPrecision(4);
    src.SetDisplayType(dtExp);
    src.SetLeftSpace(20);
    src.SetLabelWidth(60);
    src.SetFrameStyle(fsRaised);
    src.SetAlignment(taLeftJustify);
    src.SetLeftTextAlignment(taCenter);
    src.SetRightTextAlignment(taRightJustify);
    src.SetColorLabBakG(0x112233);
    src.SetColorLabText(0x445566);
    src.SetColorOutBakG(0x778899);
    src.SetColorOutText(0xAABBCC);
    src.SetEmpty(true);
    src.SetComma(true);
    src.SetForcePlusSign(true);
    src.SetDTFormat("yyyy");

    vcl::TNumLab dst(nullptr);
    dst.Assign(src);
    EXPECT_EQ(dst.Value(), 12.5);
    EXPECT_EQ(dst.LeftText(), "U");
    EXPECT_EQ(dst.RightText(), "V");
    EXPECT_EQ(dst.StateText(), "on");
    EXPECT_EQ(dst.OverflowIndicator(), "##");
    EXPECT_EQ(dst.Precision(), 4);
    EXPECT_EQ(dst.DisplayType(), dtExp);
    EXPECT_EQ(dst.LeftSpace(), 20);
    EXPECT_EQ(dst.LabelWidth(), 60);
    EXPECT_EQ(dst.FrameStyle(), fsRaised);
    EXPECT_EQ(dst.Alignment(), taLeftJustify);
    EXPECT_EQ(dst.LeftTextAlignment(), taCenter);
    EXPECT_EQ(dst.RightTextAlignment(), taRightJustify);
    EXPECT_EQ(dst.ColorLabBakG(), 0x112233);
    EXPECT_EQ(dst.ColorLabText(), 0x445566);
    EXPECT_EQ(dst.ColorOutBakG(), 0x778899);
    EXPECT_EQ(dst.ColorOutText(), 0xAABBCC);
    EXPECT_TRUE(dst.Empty());
    EXPECT_FALSE(dst.Comma());
    EXPECT_FALSE(dst.ForcePlusSign());
    EXPECT_EQ(dst.DTFormat(), "mmm-dd, yyyy");
}

TEST(NumLab, AssignWithOtherClassesIsRefused)
{
    vcl::TNumLab lab(nullptr);
    vcl::TBevel bevel(nullptr);
    EXPECT_THROW(lab.Assign(bevel), EConvertError);
    EXPECT_THROW(bevel.Assign(lab), EConvertError);
}

// A plain graphic control is of an ancestor class of the label: the label hands it nothing
// (which would come back to the label's own hand-over without end) and the copy is refused.
TEST(NumLab, AssignToAnAncestorClassIsRefused)
{
    vcl::TNumLab lab(nullptr);
    lab.SetValue(4.5);
    TGraphicControl plain(nullptr);
    EXPECT_THROW(plain.Assign(lab), EConvertError);
    EXPECT_THROW(lab.Assign(plain), EConvertError);
    EXPECT_EQ(lab.Value(), 4.5);
}

TEST(NumLab, MouseAreaIsSetBeforeOnMouseMove)
{
    struct Case {
        int32_t X;
        int32_t Area;
    };
    // LeftSpace 35, LabelWidth 80.
    const Case cases[] = {{0, 0}, {35, 0}, {36, 1}, {115, 1}, {116, 2}, {159, 2}};
    vcl::TForm form(nullptr);
    auto& lab = MakeOwned<vcl::TNumLab>(form);
    lab.SetParent(&form);
    std::vector<int32_t> seen;
    lab.OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { seen.push_back(lab.MouseArea()); };
    for (const Case& c : cases) {
        lab.HandleMouseMove({}, c.X, 10);
        EXPECT_EQ(lab.MouseArea(), c.Area) << "x " << c.X;
    }
    std::vector<int32_t> expected;
    for (const Case& c : cases)
        expected.push_back(c.Area);
    EXPECT_EQ(seen, expected);
}

// Every published property with a value other than its initial one survives a form file.
TEST(NumLab, FormFileRoundTrip)
{
    RegisterClass(vcl::TForm::StaticClassInfo());
    RegisterClass(vcl::TNumLab::StaticClassInfo());
    vcl::TForm form(nullptr);
    form.SetName("Form1");
    auto& lab = MakeOwned<vcl::TNumLab>(form);
    lab.SetName("Lab1");
    lab.SetParent(&form);
    lab.SetBounds(4, 5, 220, 30);
    lab.SetValue(-1.25);
    lab.SetDisplayType(dtExp);
    lab.SetPrecision(5);
    lab.SetComma(true);
    lab.SetForcePlusSign(true);
    lab.SetEmpty(true);
    lab.SetDTFormat("yyyy");
    lab.SetStateText("off");
    lab.SetOverflowIndicator("#");
    lab.SetLeftText("L");
    lab.SetRightText("R");
    lab.SetLeftSpace(190);  // beyond the initial width of 160
    lab.SetLabelWidth(20);
    lab.SetAlignment(taRightJustify);
    lab.SetLeftTextAlignment(taLeftJustify);
    lab.SetRightTextAlignment(taCenter);
    lab.SetColorLabBakG(0x010203);
    lab.SetColorLabText(0x040506);
    lab.SetColorOutBakG(0x070809);
    lab.SetColorOutText(0x0A0B0C);
    lab.SetColorScheme(csSystem);
    lab.SetFrameStyle(fsEngraved);
    const std::string text = WriteComponentText(form);
    TFormReadOptions options;
    options.Edition = edVcl;
    std::unique_ptr<TComponent> read = ReadComponentText(text, options);
    auto* loaded = dynamic_cast<TCustomNumLab*>(read->FindComponent("Lab1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(WriteComponentText(*read), text);
    EXPECT_EQ(loaded->Value(), -1.25);
    EXPECT_EQ(loaded->LeftSpace(), 190);
    EXPECT_EQ(loaded->ColorScheme(), csSystem);
    EXPECT_EQ(loaded->FrameStyle(), fsEngraved);
    // No property of the label's own declares a default: a form file always stores them.
    for (const char* name : {"DisplayType", "Precision", "Comma", "LeftSpace", "FrameStyle", "ColorLabBakG"})
        EXPECT_FALSE(vcl::TNumLab::StaticClassInfo().FindProperty(name)->OrdDefault.has_value()) << name;
    EXPECT_FALSE(vcl::TNumLab::StaticClassInfo().FindProperty("Value")->FloatDefault.has_value());
}

// The drawing calls of the default label on a canvas of 6 x 13 pixel cells: the text top
// is (28 - 13) div 2 = 7; "Ab" right-justified at 35 - 5 - 12 = 18, "V" at 35 + 80 + 7 =
// 122; the box (35,0)-(117,27) with its two line pairs; "0.00" centred at
// 35 + 2 + (80 - 24) div 2 = 65, clipped to (38,2)-(114,25).
TEST(NumLab, DrawingCalls)
{
    TLab lab(nullptr);
    lab.SetLeftText("Ab");
    lab.SetRightText("V");
    lab.SetColorOutBakG(0x010101);
    lab.SetColorLabBakG(0x020202);
    lab.SetColorOutText(0x030303);
    lab.SetColorLabText(0x040404);
    orvtest::TRecordingCanvas rec(160, 28);
    lab.DrawLabel(rec);
    // clang-format off
    const std::vector<std::string> expected = {
        "Rectangle 0 0 160 28",
        "TextOut 18 7 'Ab'",
        "TextOut 122 7 'V'",
        "Rectangle 35 0 117 27",
        "MoveTo 36 25", "LineTo 36 1", "LineTo 116 1",
        "MoveTo 36 27", "LineTo 117 27", "LineTo 117 0",
        "TextRect 38 2 114 25 65 7 '0.00'",
    };
    // clang-format on
    ASSERT_EQ(rec.Briefs(), expected);
    const std::vector<orvtest::TCanvasCall>& c = rec.Calls;
    EXPECT_EQ(c[0].PenColor, 0x010101);
    EXPECT_EQ(c[0].BrushColor, 0x010101);
    EXPECT_EQ(c[1].FontColor, 0x030303);
    EXPECT_EQ(c[3].PenColor, 0x808080);
    EXPECT_EQ(c[3].BrushColor, 0x020202);
    EXPECT_EQ(c[5].PenColor, 0x000000);
    EXPECT_EQ(c[8].PenColor, 0xFFFFFF);
    EXPECT_EQ(c[10].FontColor, 0x040404);
    EXPECT_EQ(c[10].BrushColor, 0x020202);
    EXPECT_EQ(c[10].BrushStyle, bsSolid);
}

// A label of either edition with its drawing open to a recording canvas.
template <class Edition>
class TOpenLab : public Edition {
public:
    using Edition::Edition;
    using TCustomNumLab::DrawLabel;
};

// csSystem frames the box with the edition's own button shadow and highlight codes
// ($80000010 and $80000014 in the VCL edition, -5 and -99 in the CLX edition), csBWG with
// $808080 and $FFFFFF; the dark inner lines stay black in both.
TEST(NumLab, ColorSchemeSetsTheEditionsFrameColours)
{
    struct Row {
        TColorScheme Scheme;
        bool Clx;
        TColor Shadow;
        TColor Highlight;
    };
    // clang-format off
    const Row rows[] = {
        {csSystem, false, TColor(0x80000010), TColor(0x80000014)},
        {csSystem, true, TColor(-5), TColor(-99)},
        {csBWG, false, 0x808080, 0xFFFFFF},
        {csBWG, true, 0x808080, 0xFFFFFF},
    };
    // clang-format on
    TOpenLab<vcl::TNumLab> vclLab(nullptr);
    TOpenLab<clx::TNumLab> clxLab(nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(TColorSchemeNames[r.Scheme]) + (r.Clx ? " CLX" : " VCL"));
        orvtest::TRecordingCanvas rec(160, 28);
        if (r.Clx) {
            clxLab.SetColorScheme(r.Scheme);
            clxLab.DrawLabel(rec);
        } else {
            vclLab.SetColorScheme(r.Scheme);
            vclLab.DrawLabel(rec);
        }
        // The page, then the box outlined in the shadow; fsLowered: dark top-left lines,
        // highlight bottom-right lines.
        const std::vector<orvtest::TCanvasCall> boxes = rec.CallsNamed("Rectangle");
        const std::vector<orvtest::TCanvasCall> lines = rec.CallsNamed("LineTo");
        ASSERT_EQ(boxes.size(), 2u);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(boxes[1].PenColor, r.Shadow);
        EXPECT_EQ(lines[0].PenColor, 0);
        EXPECT_EQ(lines[1].PenColor, 0);
        EXPECT_EQ(lines[2].PenColor, r.Highlight);
        EXPECT_EQ(lines[3].PenColor, r.Highlight);
    }
}

// The label's own separator rule holds whatever separator the format settings carry.
TEST(NumLab, TextDoesNotFollowTheSettingsSeparator)
{
    const char saved = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = ',';
    TLab lab(nullptr);
    lab.SetValue(3.14159);
    const std::string plain = lab.FormText();
    lab.SetComma(true);
    const std::string comma = lab.FormText();
    lab.SetComma(false);
    lab.SetDisplayType(dtFloat);
    lab.SetPrecision(3);
    const std::string general = lab.FormText();
    FormatSettings().DecimalSeparator = saved;
    EXPECT_EQ(plain, "3.14");
    EXPECT_EQ(comma, "3,14");
    EXPECT_EQ(general, "3.14");
}

}  // namespace
