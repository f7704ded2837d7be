/*
 * Checks the conversions between colour values, their names and plain RGB in the VCL and CLX
 * editions, which give the same names different values. One table of names drives the first two
 * tests, and the rest bring rows of their own for number formats, rejected text and system
 * colours. The conversions are called without any setup, except that CLX codes go through a
 * replaceable resolver shared by the whole program. The last test swaps that resolver and must put
 * the former one back.
 */
#include "orvikon/framework/colors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "orvikon/rtl/exception.h"

namespace orv {
namespace {

// Vcl is unsigned because system colours have the top bit set, and a literal such as 0x8000000F
// would not fit the signed TColor without a cast. Clx needs none: its system colours are small
// negative codes.
struct SelectorColour {
    std::string_view Name;
    uint32_t Vcl;
    TColor Clx;
};

// The colour selector's 47 entries with their values in both editions.
constexpr std::array<SelectorColour, 47> kSelectorTable = {{
    {"clBlack", 0x000000, 0x000000},
    {"clMaroon", 0x000080, 0x000080},
    {"clGreen", 0x008000, 0x008000},
    {"clOlive", 0x008080, 0x008080},
    {"clNavy", 0x800000, 0x800000},
    {"clPurple", 0x800080, 0x800080},
    {"clTeal", 0x808000, 0x808000},
    {"clGray", 0x808080, 0x808080},
    {"clSilver", 0xC0C0C0, 0xC0C0C0},
    {"clRed", 0x0000FF, 0x0000FF},
    {"clLime", 0x00FF00, 0x00FF00},
    {"clYellow", 0x00FFFF, 0x00FFFF},
    {"clBlue", 0xFF0000, 0xFF0000},
    {"clFuchsia", 0xFF00FF, 0xFF00FF},
    {"clAqua", 0xFFFF00, 0xFFFF00},
    {"clWhite", 0xFFFFFF, 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0, 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6, 0xF0CAA6},
    {"clCream", 0xF0FBFF, 0xF0FBFF},
    {"clMedGray", 0xA4A0A0, 0xA4A0A0},
    {"clActiveBorder", 0x8000000A, -109},
    {"clActiveCaption", 0x80000002, -110},
    {"clAppWorkSpace", 0x8000000C, -6},
    {"clBackground", 0x80000001, -11},
    {"clBtnFace", 0x8000000F, -2},
    {"clBtnHighlight", 0x80000014, -99},
    {"clBtnShadow", 0x80000010, -5},
    {"clBtnText", 0x80000012, -9},
    {"clCaptionText", 0x80000009, -14},
    {"clDefault", 0x20000000, 0x20000000},
    {"clGrayText", 0x80000011, -3},
    {"clHighlight", 0x8000000D, -13},
    {"clHighlightText", 0x8000000E, -14},
    {"clInactiveBorder", 0x8000000B, -77},
    {"clInactiveCaption", 0x80000003, -78},
    {"clInactiveCaptionText", 0x80000013, -78},
    {"clInfoBk", 0x80000018, 0xE1FFFF},
    {"clInfoText", 0x80000017, -7},
    {"clMenu", 0x80000004, -6},
    {"clMenuText", 0x80000007, -9},
    {"clNone", 0x1FFFFFFF, 0x1FFFFFFF},
    {"clScrollBar", 0x80000000, -2},
    {"cl3DDkShadow", 0x80000015, -6},
    {"cl3DLight", 0x80000016, -4},
    {"clWindow", 0x80000005, -10},
    {"clWindowFrame", 0x80000006, -13},
    {"clWindowText", 0x80000008, -7},
}};

// Both directions can be checked because no two rows share a Vcl value.
TEST(Colors, VclNamesRoundTrip)
{
    for (const SelectorColour& row : kSelectorTable) {
        const TColor value = static_cast<TColor>(row.Vcl);
        EXPECT_EQ(ColorToString(value), row.Name);
        EXPECT_EQ(StringToColor(std::string(row.Name)), value) << row.Name;
    }
}

// Only names to values are checked: several rows share a CLX code, such as -14 for clCaptionText
// and clHighlightText, so a code does not lead back to one classic name.
TEST(Colors, ClxReadsTheClassicNamesAsItsCodes)
{
    for (const SelectorColour& row : kSelectorTable)
        EXPECT_EQ(StringToColor(std::string(row.Name), ceClx), row.Clx) << row.Name;
}

TEST(Colors, TextsOfBothEditions)
{
    struct Row {
        TColor Value;
        TColorEdition Edition;
        std::string_view Text;
    };
    // The same value can read differently in each edition: -2 is clButton in CLX but the 32-bit
    // pattern $FFFFFFFE in VCL, and 0xE1FFFF has a name in CLX alone. A value without a name
    // becomes eight hex digits.
    const Row rows[] = {
        {0x123456, ceVcl, "$00123456"},
        {static_cast<TColor>(0x80000019u), ceVcl, "$80000019"},  // index beyond the table
        {0xE1FFFF, ceVcl, "$00E1FFFF"},
        {clSilver, ceVcl, "clSilver"},  // clLtGray has the same value
        {clGray, ceVcl, "clGray"},
        {-2, ceVcl, "$FFFFFFFE"},  // CLX codes mean nothing to the VCL edition
        {clBtnFace, ceClx, "$8000000F"},
        {-1, ceClx, "clForeground"},
        {-2, ceClx, "clButton"},
        {-14, ceClx, "clHighlightedText"},
        {-33, ceClx, "clNormalForeground"},
        {-77, ceClx, "clDisabledHighlight"},
        {-99, ceClx, "clActiveLight"},
        {-109, ceClx, "clActiveHighlight"},
        {-110, ceClx, "clActiveHighlightedText"},
        {-15, ceClx, "$FFFFFFF1"},  // a role without a name
        {0xE1FFFF, ceClx, "clInfoBk"},
        {clNone, ceClx, "clNone"},
        {clRed, ceClx, "clRed"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColorToString(row.Value, row.Edition), row.Text) << row.Value;
}

TEST(Colors, StringToColorReadsNamesAndNumbers)
{
    struct Row {
        std::string_view Text;
        TColorEdition Edition;
        TColor Value;
    };
    // Leading blanks and a sign are accepted. Hex text may fill all 32 bits, so $FFFFFFFE wraps to
    // -2, while decimal text must lie in the signed range.
    const Row rows[] = {
        {"clbtnface", ceVcl, clBtnFace},  // names ignore case
        {"CLRED", ceClx, clRed},
        {"clLtGray", ceVcl, clSilver},
        {"clDkGray", ceClx, clGray},
        {"clActiveLight", ceClx, -99},
        {"clNormalHighlight", ceClx, -45},
        {"255", ceVcl, 255},
        {"  -1", ceVcl, -1},
        {"+16711680", ceVcl, clBlue},
        {"$FF", ceVcl, 0xFF},
        {"0x00ff00", ceVcl, clLime},
        {"$8000000F", ceVcl, clBtnFace},
        {"$FFFFFFFE", ceClx, -2},
        {"-2147483648", ceVcl, INT32_MIN},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StringToColor(std::string(row.Text), row.Edition), row.Value) << row.Text;
}

TEST(Colors, StringToColorRejectsOtherText)
{
    // Some of these are near misses: clButton is a CLX name read in the VCL edition, $123456789
    // has nine digits, 2147483648 is one above the largest value, and a trailing blank is refused
    // although leading ones are not.
    const char* const bad[] = {"", " ", "$", "0x", "-", "clFoo", "clButton", "$123456789", "2147483648", "12a", "1 "};
    for (const char* text : bad) {
        // Starting from 7 shows that a failed conversion leaves the output untouched.
        TColor value = 7;
        EXPECT_FALSE(TryStringToColor(text, value)) << text;
        EXPECT_EQ(value, 7);
        try {
            (void)StringToColor(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
    TColor value = 0;
    EXPECT_FALSE(IdentToColor("clBtnFace ", value));
    std::string ident;
    // ColorToIdent reports a missing name by returning false, where ColorToString falls back to
    // hex.
    EXPECT_FALSE(ColorToIdent(0x123456, ident));
}

TEST(Colors, ColorToRGBResolvesVclCodesThroughTheClassicTable)
{
    struct Row {
        TColor Color;
        TColor Rgb;
    };
    // The index is not cut to its low byte: 0x80000100 gives 0, not the colour of index 0, which
    // is 0xC0C0C0. A different top byte, as in 0x90000001, makes the value no system colour, and
    // it passes unchanged.
    const Row rows[] = {
        {clScrollBar, 0xC0C0C0},
        {clBackground, 0x808000},
        {clActiveCaption, 0x800000},
        {clWindow, 0xFFFFFF},
        {clWindowText, 0x000000},
        {clHighlight, 0x800000},
        {clHighlightText, 0xFFFFFF},
        {clBtnFace, 0xC0C0C0},
        {clBtnShadow, 0x808080},
        {clBtnHighlight, 0xFFFFFF},
        {clInfoBk, 0xE1FFFF},
        {static_cast<TColor>(0x80000019u), 0},  // unknown index
        {static_cast<TColor>(0x80000100u), 0},
        {clRed, clRed},
        {0x123456, 0x123456},  // fixed colours pass
        {clNone, clNone},
        {clDefault, clDefault},
        {static_cast<TColor>(0x90000001u), static_cast<TColor>(0x90000001u)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColorToRGB(row.Color), row.Rgb) << std::hex << row.Color;
}

TEST(Colors, ColorToRGBLeavesClxCodesToTheEditionsResolver)
{
    // Without a palette (no QGuiApplication) the classic colours stand in.
    EXPECT_EQ(ColorToRGB(clx::clBtnFace), 0xC0C0C0);
    EXPECT_EQ(ColorToRGB(clx::clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clx::clHighlight), 0x800000);
    EXPECT_EQ(ColorToRGB(clx::clBtnHighlight), 0xFFFFFF);

    const TClxColorResolver previous =
        SetClxColorResolver([](int role, int group) -> TColor { return role * 256 + group; });
    struct Row {
        TColor Code;
        int Role;
        int Group;
    };
    // With n = -code - 1, the role is n % 32 and the group n / 32. For -77, n is 76 = 2 * 32 + 12,
    // so role 12 in group 2. The last code is -128, role 31 in group 3.
    const Row rows[] = {{-1, 0, 0}, {-14, 13, 0}, {-32, 31, 0}, {-33, 0, 1}, {-77, 12, 2}, {-99, 2, 3}, {-128, 31, 3}};
    for (const Row& row : rows)
        EXPECT_EQ(ColorToRGB(row.Code), row.Role * 256 + row.Group) << row.Code;
    EXPECT_EQ(ColorToRGB(-129), -129);  // not a CLX code
    // VCL codes keep using the classic table even while a resolver is set.
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
    // Null removes the resolver, and the classic colours answer for CLX codes again.
    SetClxColorResolver(nullptr);
    EXPECT_EQ(ColorToRGB(clx::clBtnFace), 0xC0C0C0);
    SetClxColorResolver(previous);
}

}  // namespace
}  // namespace orv
