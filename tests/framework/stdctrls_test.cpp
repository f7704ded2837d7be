// The label and the check box in both editions: the label's text cell by alignment and
// transparency and its automatic size, the check box's box and mark by state, toggling by
// click and space through the application's queue, and their form-file round trip.
#include "orvikon/framework/stdctrls.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvikon/framework/application.h"

#include "tests/framework/smallctl_testutil.h"

namespace orv::test {
namespace {

void UseTestFont(TControl& Control)
{
    Control.Font()->SetName(kTestFontName);
    Control.Font()->SetHeight(-10);
    Control.Font()->SetColor(clBlack);
}

std::vector<std::string> Replaced(std::vector<std::string> Rows, const std::map<char, char>& Swaps)
{
    for (std::string& row : Rows)
        for (char& ch : row)
            if (auto it = Swaps.find(ch); it != Swaps.end()) ch = it->second;
    return Rows;
}

class Labels : public ::testing::TestWithParam<TSmallEdition> {};
INSTANTIATE_TEST_SUITE_P(Editions, Labels, ::testing::ValuesIn(SmallEditions()), SmallEditionName);

TEST_P(Labels, TextCellByAlignmentAndTransparency)
{
    // "AB" is 12 x 10 in the test font: on a 30 x 10 label it starts at 0, 18 or 9.
    struct TCase {
        TAlignment Alignment;
        bool Transparent;
        int32_t TextX;
    } cases[] = {
        {taLeftJustify, false, 0},
        {taRightJustify, false, 18},
        {taCenter, false, 9},
        {taLeftJustify, true, 0},
        {taCenter, true, 9},
    };
    TEditionForm f(GetParam().Edition);
    auto& label = f.Make<TLabel>(2, 3, 30, 10);
    label.SetAutoSize(false);
    label.SetBounds(2, 3, 30, 10);
    UseTestFont(label);
    label.SetColor(clYellow);
    label.SetCaption("AB");
    const std::map<char, TColor> colors = {{'y', clYellow}, {'k', clBlack}, {'.', TEditionForm::Background}};
    for (const TCase& k : cases) {
        label.SetAlignment(k.Alignment);
        label.SetTransparent(k.Transparent);
        f.Paint(label);
        std::vector<std::string> expected = Filled(30, 10, k.Transparent ? '.' : 'y');
        PutTestFontText(expected, k.TextX, 0, "AB", 'k');
        EXPECT_EQ(Seen(label, expected, colors), expected) << TAlignmentNames[k.Alignment] << " " << k.Transparent;
    }
}

TEST_P(Labels, AutoSizeFitsTheText)
{
    struct TCase {
        std::string Caption;
        TAlignment Alignment;
        bool WordWrap;
        TRect Bounds;  // after the caption is set on a label at (10, 5) of 50 x 40
        std::vector<std::string> Lines;
    } cases[] = {
        {"ABC", taLeftJustify, false, Rect(10, 5, 28, 15), {"ABC"}},
        {"", taLeftJustify, false, Rect(10, 5, 16, 15), {""}},     // measured as a space
        {"A", taRightJustify, false, Rect(54, 5, 60, 15), {"A"}},  // the right edge stays
        {"AB\r\nCDE", taCenter, false, Rect(10, 5, 28, 25), {"AB", "CDE"}},
        {"AB CD EF", taLeftJustify, true, Rect(10, 5, 40, 25), {"AB CD", "EF"}},  // 30 wide
        {"ABCDEFGH IJ", taLeftJustify, true, Rect(10, 5, 40, 25), {"ABCDEFGH", "IJ"}},
    };
    TEditionForm f(GetParam().Edition);
    for (const TCase& k : cases) {
        auto& label = f.Make<TLabel>(10, 5, k.WordWrap ? 30 : 50, 40);
        UseTestFont(label);
        label.SetAlignment(k.Alignment);
        label.SetWordWrap(k.WordWrap);
        label.SetBounds(10, 5, k.WordWrap ? 30 : 50, 40);
        // Sizing follows a change of the caption (setting the same one changes nothing).
        label.SetCaption("?");
        label.SetCaption(k.Caption);
        EXPECT_EQ(label.BoundsRect(), k.Bounds) << "'" << k.Caption << "'";
        EXPECT_EQ(label.TextLines(), k.Lines) << "'" << k.Caption << "'";
    }
    // Without AutoSize the bounds stay.
    auto& fixed = f.Make<TLabel>(1, 2, 50, 40);
    fixed.SetAutoSize(false);
    fixed.SetCaption("ABC");
    EXPECT_EQ(fixed.BoundsRect(), Rect(1, 2, 51, 42));
    // The control's AutoSize is the label's: turned on through the base, it fits the text.
    UseTestFont(fixed);
    TControl& base = fixed;
    base.SetAutoSize(true);
    EXPECT_TRUE(fixed.AutoSize());
    EXPECT_EQ(fixed.BoundsRect(), Rect(1, 2, 19, 12));
}

// ---------------------------------------------------------------------------------------

// The 13 x 13 box when checked: s shadow, h highlight, w window, k the mark.
const std::vector<std::string> kCheckedBox = {
    "ssssssssssssh",
    "swwwwwwwwwwwh",
    "swwwwwwwwwwwh",
    "swwwwwwwwkwwh",
    "swwwwwwwkkwwh",
    "swwkwwwkkkwwh",
    "swwkkwkkkwwwh",
    "swwkkkkkwwwwh",
    "swwwkkkwwwwwh",
    "swwwwkwwwwwwh",
    "swwwwwwwwwwwh",
    "swwwwwwwwwwwh",
    "shhhhhhhhhhhh",
};

class CheckBoxes : public ::testing::TestWithParam<TSmallEdition> {};
INSTANTIATE_TEST_SUITE_P(Editions, CheckBoxes, ::testing::ValuesIn(SmallEditions()), SmallEditionName);

TEST_P(CheckBoxes, BoxAndMarkByState)
{
    struct TCase {
        TCheckBoxState State;
        std::map<char, char> FromChecked;
    } cases[] = {
        {cbChecked, {}},
        {cbUnchecked, {{'k', 'w'}}},
        {cbGrayed, {{'w', 'f'}, {'k', 'g'}}},  // a button-face box, a grey mark
    };
    TEditionForm f(GetParam().Edition);
    const TBevelColors bevel = f.WidgetSet().SystemBevelColors();
    const std::map<char, TColor> colors = {{'s', f.Rgb(bevel.Shadow)},
                                           {'h', f.Rgb(bevel.Highlight)},
                                           {'w', f.Rgb(clWindow)},
                                           {'k', f.Rgb(clWindowText)},
                                           {'f', f.Rgb(clBtnFace)},
                                           {'g', f.Rgb(clBtnShadow)},
                                           {'t', clBlack},
                                           {'.', TEditionForm::Background}};
    // 40 x 17: the box from row 2 (centred), the caption at x 17 from row 3 (centred).
    auto& box = f.Make<TCheckBox>(2, 2, 40, 17);
    UseTestFont(box);
    box.SetAllowGrayed(true);
    box.SetCaption("AB");
    for (const TCase& k : cases) {
        box.SetState(k.State);
        f.Paint(box);
        std::vector<std::string> expected = Filled(40, 17, '.');
        const std::vector<std::string> art = Replaced(kCheckedBox, k.FromChecked);
        for (size_t y = 0; y < art.size(); ++y)
            expected[2 + y].replace(0, art[y].size(), art[y]);
        PutTestFontText(expected, 17, 3, "AB", 't');
        EXPECT_EQ(Seen(box, expected, colors), expected) << TCheckBoxStateNames[k.State];
    }
}

TEST_P(CheckBoxes, ClickAndSpaceToggleThroughTheQueue)
{
    TEditionForm f(GetParam().Edition);
    auto& box = f.Make<TCheckBox>(2, 2, 40, 17);
    auto& other = f.Make<TCheckBox>(2, 30, 40, 17);
    f.Form().Show();
    int clicks = 0;
    box.OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &box);
        ++clicks;
    };
    other.SetFocus();
    // A click focuses and toggles; with AllowGrayed the third state comes between.
    struct TStep {
        bool AllowGrayed;
        TCheckBoxState After;
    } steps[] = {
        {false, cbChecked},
        {false, cbUnchecked},
        {true, cbChecked},
        {true, cbGrayed},
        {true, cbUnchecked},
    };
    int expectedClicks = 0;
    for (const TStep& s : steps) {
        box.SetAllowGrayed(s.AllowGrayed);
        Application().PostClick(f.Form(), 8, 10);
        Application().ProcessMessages();
        EXPECT_EQ(box.State(), s.After);
        EXPECT_EQ(clicks, ++expectedClicks);
    }
    EXPECT_TRUE(box.Focused());
    box.SetAllowGrayed(false);
    // The space key toggles, other keys do not.
    Application().PostText(f.Form(), " ");
    Application().ProcessMessages();
    EXPECT_TRUE(box.Checked());
    Application().PostText(f.Form(), "x");
    Application().ProcessMessages();
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, ++expectedClicks);
    // A click outside the control changes nothing; a change made in code fires OnClick too.
    Application().PostClick(f.Form(), 80, 10);
    Application().ProcessMessages();
    EXPECT_TRUE(box.Checked());
    box.SetChecked(false);
    EXPECT_EQ(clicks, ++expectedClicks);
    box.SetChecked(false);
    EXPECT_EQ(clicks, expectedClicks);
}

// ---------------------------------------------------------------------------------------

TEST(StdControlsFormFile, PublishedPropertiesRoundTrip)
{
    for (TEdition edition : {edVcl, edClx}) {
        TEditionForm f(edition);
        f.Form().SetName("Form1");
        auto& label = f.Make<TLabel>(1, 2, 30, 40);
        label.SetName("Label1");
        label.SetAutoSize(false);
        label.SetAlignment(taCenter);
        label.SetCaption("Name:");
        label.SetTransparent(true);
        label.SetWordWrap(true);
        auto& box = f.Make<TCheckBox>(5, 6, 70, 17);
        box.SetName("CheckBox1");
        box.SetAllowGrayed(true);
        box.SetCaption("Grid");
        box.SetState(cbGrayed);
        box.SetTabStop(false);
        box.SetColor(clYellow);

        const std::string text = WriteComponentText(f.Form());
        for (const char* line : {"Alignment = taCenter",
                                 "AutoSize = False",
                                 "Caption = 'Name:'",
                                 "Transparent = True",
                                 "WordWrap = True",
                                 "AllowGrayed = True",
                                 "Caption = 'Grid'",
                                 "State = cbGrayed",
                                 "TabStop = False",
                                 "Color = clYellow",
                                 "ParentColor = False"})
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        // The label's colour is the form's: written once, for the form.
        EXPECT_EQ(text.find("Color = clLime"), text.rfind("Color = clLime")) << text;
        EXPECT_EQ(text.find("Checked"), std::string::npos) << text;
        std::unique_ptr<TComponent> read = ReadInEdition(text, edition);
        auto* label2 = dynamic_cast<TLabel*>(read->FindComponent("Label1"));
        auto* box2 = dynamic_cast<TCheckBox*>(read->FindComponent("CheckBox1"));
        ASSERT_TRUE(label2 && box2);
        EXPECT_EQ(label2->ClassInfo().Edition(), edition);
        EXPECT_EQ(label2->Alignment(), taCenter);
        EXPECT_FALSE(label2->AutoSize());
        EXPECT_EQ(label2->Caption(), "Name:");
        EXPECT_TRUE(label2->Transparent() && label2->WordWrap());
        EXPECT_EQ(label2->BoundsRect(), Rect(1, 2, 31, 42));
        EXPECT_TRUE(box2->AllowGrayed());
        EXPECT_EQ(box2->State(), cbGrayed);
        EXPECT_EQ(box2->Caption(), "Grid");
        EXPECT_EQ(box2->Color(), clYellow);
        EXPECT_TRUE(label2->ParentColor());
        EXPECT_EQ(label2->Color(), clLime);
        EXPECT_EQ(WriteComponentText(*read), text);
    }
}

// An edit starts with the I-beam: a form leaves that out and stores any other cursor, also
// the default arrow, which read back as the I-beam before.
TEST(StdControlsFormFile, AnEditsCursorRoundTrips)
{
    const struct {
        TCursor Cursor;
        const char* Line;  // nullptr: no Cursor line
    } rows[] = {
        {crIBeam, nullptr},
        {crDefault, "Cursor = 0"},
        {crCross, "Cursor = -3"},
    };
    for (TEdition edition : {edVcl, edClx})
        for (const auto& row : rows) {
            TEditionForm f(edition);
            f.Form().SetName("Form1");
            auto& edit = f.Make<TEdit>(1, 2, 121, 21);
            edit.SetName("Edit1");
            EXPECT_EQ(edit.Cursor(), crIBeam);
            edit.SetCursor(row.Cursor);
            const std::string text = WriteComponentText(f.Form());
            const size_t at = text.find("Cursor = ");
            if (row.Line == nullptr)
                EXPECT_EQ(at, std::string::npos) << text;
            else
                EXPECT_EQ(text.substr(at, text.find('\n', at) - at), row.Line) << text;
            std::unique_ptr<TComponent> read = ReadInEdition(text, edition);
            auto* edit2 = dynamic_cast<TEdit*>(read->FindComponent("Edit1"));
            ASSERT_TRUE(edit2);
            EXPECT_EQ(edit2->Cursor(), row.Cursor);
        }
}

}  // namespace
}  // namespace orv::test
