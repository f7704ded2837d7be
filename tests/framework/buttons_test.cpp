// The speed button in both editions: raised and lowered edges and the glyph's place worked
// out by hand, pressing by the mouse, groups of buttons through the application's queue,
// and the form-file round trip.
#include "orvikon/framework/buttons.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvikon/framework/application.h"

#include "tests/framework/smallctl_testutil.h"

namespace orv::test {
namespace {

TInputEvent Mouse(TInputKind Kind, int32_t X, int32_t Y)
{
    TInputEvent e;
    e.Kind = Kind;
    e.X = X;
    e.Y = Y;
    return e;
}

// A 3 x 2 glyph: red, with its bottom-left pixel blue (the transparent colour).
void PutGlyph(TSpeedButton& Button)
{
    TBitmap& g = Button.Glyph();
    g.SetSize(3, 2);
    g.Canvas().Brush().SetColor(clRed);
    g.Canvas().FillRect(Rect(0, 0, 3, 2));
    g.Canvas().SetPixel(0, 1, clBlue);
}

class SpeedButtons : public ::testing::TestWithParam<TSmallEdition> {};
INSTANTIATE_TEST_SUITE_P(Editions, SpeedButtons, ::testing::ValuesIn(SmallEditions()), SmallEditionName);

// 11 x 8 with the glyph at ((11 - 3) / 2, (8 - 2) / 2) = (4, 3), a pixel lower and to the
// right when lowered: h highlight, s shadow, f button face, r glyph, . the form.
const std::vector<std::string> kRaised = {
    "hhhhhhhhhhs",
    "hfffffffffs",
    "hfffffffffs",
    "hfffrrrfffs",
    "hffffrrfffs",
    "hfffffffffs",
    "hfffffffffs",
    "hssssssssss",
};
const std::vector<std::string> kLowered = {
    "ssssssssssh",
    "sfffffffffh",
    "sfffffffffh",
    "sfffffffffh",
    "sffffrrrffh",
    "sfffffrrffh",
    "sfffffffffh",
    "shhhhhhhhhh",
};
const std::vector<std::string> kFlatUp = {
    "...........",
    "...........",
    "...........",
    "....rrr....",
    ".....rr....",
    "...........",
    "...........",
    "...........",
};
const std::vector<std::string> kFlatDown = {
    "ssssssssssh",
    "s.........h",
    "s.........h",
    "s.........h",
    "s....rrr..h",
    "s.....rr..h",
    "s.........h",
    "shhhhhhhhhh",
};

TEST_P(SpeedButtons, RaisedAndLoweredEdgesAndTheGlyph)
{
    TEditionForm f(GetParam().Edition);
    const TBevelColors bevel = f.WidgetSet().SystemBevelColors();
    const std::map<char, TColor> colors = {{'h', f.Rgb(bevel.Highlight)},
                                           {'s', f.Rgb(bevel.Shadow)},
                                           {'f', f.Rgb(clBtnFace)},
                                           {'r', clRed},
                                           {'b', clBlue},
                                           {'.', TEditionForm::Background}};
    auto& button = f.Make<TSpeedButton>(4, 4, 11, 8);
    PutGlyph(button);
    button.SetGroupIndex(1);
    button.SetAllowAllUp(true);
    struct TCase {
        bool Flat, Down;
        const std::vector<std::string>* Rows;
    } cases[] = {
        {false, false, &kRaised},
        {false, true, &kLowered},
        {true, false, &kFlatUp},
        {true, true, &kFlatDown},
    };
    for (const TCase& k : cases) {
        button.SetFlat(k.Flat);
        button.SetDown(k.Down);
        f.Paint(button);
        EXPECT_EQ(Seen(button, *k.Rows, colors), *k.Rows) << "flat " << k.Flat << " down " << k.Down;
    }
    // Held by the mouse it is lowered, and only while the pointer is on it.
    button.SetFlat(false);
    button.SetDown(false);
    DispatchInput(f.Form(), Mouse(ikMouseDown, 6, 6));
    f.Paint(button);
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(Seen(button, kLowered, colors), kLowered);
    DispatchInput(f.Form(), Mouse(ikMouseMove, 40, 6));
    f.Paint(button);
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(Seen(button, kRaised, colors), kRaised);
    DispatchInput(f.Form(), Mouse(ikMouseMove, 6, 6));
    EXPECT_TRUE(button.Pressed());
    DispatchInput(f.Form(), Mouse(ikMouseUp, 6, 6));
    EXPECT_FALSE(button.Pressed());
}

TEST_P(SpeedButtons, GlyphAndCaptionAreCentredTogether)
{
    // 30 x 12, glyph 3 x 2, "A" 6 x 10 in the test font, 4 pixels apart: 13 wide from
    // x = (30 - 13) / 2 = 8; the glyph from row 5, the text cell from row 1.
    TEditionForm f(GetParam().Edition);
    auto& button = f.Make<TSpeedButton>(0, 0, 30, 12);
    PutGlyph(button);
    button.Font()->SetName(kTestFontName);
    button.Font()->SetHeight(-10);
    button.Font()->SetColor(clBlack);
    button.SetCaption("A");
    f.Paint(button);
    const TColor face = f.Rgb(clBtnFace);
    const struct {
        int32_t X, Y;
        TColor Color;
    } probes[] = {
        {8, 5, clRed},
        {10, 5, clRed},
        {8, 6, face},
        {9, 6, clRed},
        {11, 5, face},
        {7, 5, face},
        {16, 2, clBlack},
        {19, 8, clBlack},
        {15, 2, face},
        {20, 2, face},
        {16, 9, face},
        {16, 1, face},
    };
    TCanvas& c = button.Picture().Canvas();
    for (const auto& p : probes)
        EXPECT_EQ(c.Pixel(p.X, p.Y), p.Color) << p.X << "," << p.Y;
}

TEST_P(SpeedButtons, AGroupKeepsOneDown)
{
    TEditionForm f(GetParam().Edition);
    f.Form().SetBounds(0, 0, 200, 60);
    TSpeedButton* buttons[3];
    std::vector<std::string> clicked;
    for (int i = 0; i < 3; ++i) {
        buttons[i] = &f.Make<TSpeedButton>(30 * i, 0, 23, 22);
        buttons[i]->SetName("B" + std::to_string(i));
        buttons[i]->SetGroupIndex(1);
        buttons[i]->OnClick = [&clicked](TObject* Sender) {
            clicked.push_back(static_cast<TSpeedButton*>(Sender)->Name());
        };
    }
    auto& plain = f.Make<TSpeedButton>(120, 0, 23, 22);
    plain.SetName("Plain");
    plain.OnClick = buttons[0]->OnClick;
    auto downs = [&] {
        std::string s;
        for (TSpeedButton* b : buttons)
            s += b->Down() ? '1' : '0';
        return s + (plain.Down() ? '1' : '0');
    };
    struct TStep {
        int32_t X;          // of the click, on row 10
        bool AllowAllUp;    // set on the first button before the click
        const char* Downs;  // after it
    } steps[] = {
        {40, false, "0100"},
        {70, false, "0010"},
        {70, false, "0010"},  // the down one stays down
        {70, true, "0000"},   // unless all may be up (set on one, shared by the group)
        {10, true, "1000"},
        {130, true, "1000"},  // not in a group: never down
    };
    size_t expectedClicks = 0;
    for (const TStep& s : steps) {
        buttons[0]->SetAllowAllUp(s.AllowAllUp);
        Application().PostClick(f.Form(), s.X, 10);
        Application().ProcessMessages();
        EXPECT_EQ(downs(), s.Downs) << s.X;
        EXPECT_EQ(clicked.size(), ++expectedClicks) << s.X;
    }
    EXPECT_TRUE(buttons[2]->AllowAllUp());
    EXPECT_EQ(clicked.back(), "Plain");
    plain.SetDown(true);
    EXPECT_FALSE(plain.Down());
    // Put down in code, the group follows; nothing is clicked.
    buttons[1]->SetDown(true);
    EXPECT_EQ(downs(), "0100");
    EXPECT_EQ(clicked.size(), expectedClicks);
}

TEST(SpeedButtonFormFile, PublishedPropertiesRoundTrip)
{
    for (TEdition edition : {edVcl, edClx}) {
        TEditionForm f(edition);
        f.Form().SetName("Form1");
        auto& button = f.Make<TSpeedButton>(1, 2, 25, 24);
        button.SetName("Bold");
        button.SetAllowAllUp(true);
        button.SetGroupIndex(2);
        button.SetDown(true);
        button.SetCaption("B");
        button.SetFlat(true);
        PutGlyph(button);

        const std::string text = WriteComponentText(f.Form());
        for (const char* line :
             {"AllowAllUp = True", "GroupIndex = 2", "Down = True", "Caption = 'B'", "Flat = True", "Glyph = {"})
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        std::unique_ptr<TComponent> read = ReadInEdition(text, edition);
        auto* button2 = dynamic_cast<TSpeedButton*>(read->FindComponent("Bold"));
        ASSERT_NE(button2, nullptr);
        EXPECT_EQ(button2->ClassInfo().Edition(), edition);
        EXPECT_TRUE(button2->AllowAllUp());
        EXPECT_EQ(button2->GroupIndex(), 2);
        EXPECT_TRUE(button2->Down());
        EXPECT_TRUE(button2->Flat());
        EXPECT_EQ(button2->Glyph().Width(), 3);
        EXPECT_EQ(button2->Glyph().Canvas().Pixel(0, 1), clBlue);
        EXPECT_EQ(WriteComponentText(*read), text);
    }
}

}  // namespace
}  // namespace orv::test
