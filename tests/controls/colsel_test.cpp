// The colour selector: slots, palettes and names per edition, selection by colour, the
// items drawn on the open list's pixels, the colour dialog opened from the bar by a
// scripted press, selection by key, and the stored form that fills the list on loading.
#include "orvikon/controls/colsel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qcolsel.h"
#include "orvikon/editions/vcl/colsel.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/package/register.h"

#include "tests/control_editions_testutil.h"
#include "tests/recording_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomColSel, vcl::TColSel, clx::TColSel>;

struct ColSel : ::testing::TestWithParam<orvtest::TControlEdition> {
    orvtest::TPlaced<TCustomColSel> sel;
    TColorDialogHandler previous;
    std::vector<TColor> asked;  // the colours the dialog was opened with
    TColor answer = clNone;     // clNone: the user cancels

    void SetUp() override
    {
        sel = Editions::Place(GetParam(), 145, 21);
        previous = SetColorDialogHandler([this](TColor& c) {
            asked.push_back(c);
            if (answer == clNone) return false;
            c = answer;
            return true;
        });
    }
    void TearDown() override
    {
        SetColorDialogHandler(previous);
        sel.Form.reset();
    }
    bool Clx() const { return GetParam().Edition == edClx; }
    // The mouse moves to (X, Y) of the control and presses there.
    void Press(int32_t X, int32_t Y)
    {
        TInputEvent move;
        move.Kind = ikMouseMove;
        move.X = X;
        move.Y = Y;
        Application().PostInput(*sel.Form, move);
        Application().PostClick(*sel.Form, X, Y);
        Application().ProcessMessages();
    }
    void Key(uint16_t key)
    {
        TInputEvent e;
        e.Kind = ikKeyDown;
        e.Key = key;
        Application().PostInput(*sel.Form, e);
        e.Kind = ikKeyUp;
        Application().PostInput(*sel.Form, e);
        Application().ProcessMessages();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (int32_t slot = 1; slot <= sel->NumColors(); ++slot)
            out.push_back(sel->ArrayColorName(slot));
        return out;
    }
};

TEST_P(ColSel, ACodeMadeControlHoldsTheTableButListsNothingYet)
{
    EXPECT_EQ(sel->NumColors(), 20);
    EXPECT_EQ(sel->ColorBarWidth(), 30);
    EXPECT_EQ(sel->Items().Count(), 0);
    EXPECT_EQ(sel->SelColorID(), "");
    EXPECT_EQ(sel->ArrayColor(10), clRed);
    EXPECT_EQ(sel->ArrayColorName(20), "clMedGray");
    sel->LoadColorsIntoComboList();
    EXPECT_EQ(sel->Items().Count(), 20);
    EXPECT_EQ(sel->ItemIndex(), 0);
    EXPECT_EQ(sel->SelColorID(), "clBlack");
}

// Each palette: its count, the colour and name of its first and last slots. The system
// palette holds the edition's values; CLX names a repeated value after its first slot.
TEST_P(ColSel, PalettesTakeTheirRangesOfTheTable)
{
    struct {
        void (*Load)(TCustomColSel&);
        int32_t Count;
        TColor FirstVcl, FirstClx;
        std::string FirstName;
        TColor LastVcl, LastClx;
        std::string LastName, LastNameClx;
    } rows[] = {
        {[](TCustomColSel& c) { c.LoadBasicVGAPalette(); },
         16,
         clBlack,
         clBlack,
         "clBlack",
         clWhite,
         clWhite,
         "clWhite",
         "clWhite"},
        {[](TCustomColSel& c) { c.LoadExtendedPalette(); },
         20,
         clBlack,
         clBlack,
         "clBlack",
         clMedGray,
         clMedGray,
         "clMedGray",
         "clMedGray"},
        // CLX's clWindowText is clInfoText's value, slot 38.
        {[](TCustomColSel& c) { c.LoadStandardPalette(); },
         47,
         clBlack,
         clBlack,
         "clBlack",
         clWindowText,
         TColor(-7),
         "clWindowText",
         "clInfoText"},
        {[](TCustomColSel& c) { c.LoadWindowsSystemPalette(); },
         27,
         TColor(0x8000000A),
         TColor(-109),
         "clActiveBorder",
         TColor(0x80000008),
         TColor(-7),
         "clWindowText",
         "clInfoText"},
    };
    for (const auto& r : rows) {
        sel->SetNumColors(3);
        sel->SetSelColor(clLime);  // into slot 1
        r.Load(*sel);
        EXPECT_EQ(sel->NumColors(), r.Count);
        EXPECT_EQ(sel->Items().Count(), r.Count);
        EXPECT_EQ(sel->SelectedSlot(), 1);
        EXPECT_EQ(sel->ItemIndex(), 0);
        EXPECT_EQ(sel->ArrayColor(1), Clx() ? r.FirstClx : r.FirstVcl);
        EXPECT_EQ(sel->ArrayColorName(1), r.FirstName);
        EXPECT_EQ(sel->ArrayColor(r.Count), Clx() ? r.LastClx : r.LastVcl);
        EXPECT_EQ(sel->ArrayColorName(r.Count), Clx() ? r.LastNameClx : r.LastName) << r.Count;
    }
    // clMenu shares its CLX value with clAppWorkSpace (slot 23), which names it there.
    sel->LoadStandardPalette();
    EXPECT_EQ(sel->ArrayColorName(39), Clx() ? "clAppWorkSpace" : "clMenu");
    EXPECT_EQ(sel->ArrayColorName(23), "clAppWorkSpace");
}

TEST_P(ColSel, CountsOutsideOneTo64AreIgnored)
{
    sel->LoadBasicVGAPalette();
    for (int32_t bad : {0, 65, -1}) {
        sel->SetNumColors(bad);
        EXPECT_EQ(sel->NumColors(), 16) << bad;
    }
    sel->SetNumColors(64);
    EXPECT_EQ(sel->Items().Count(), 64);
    EXPECT_EQ(sel->ArrayColorName(47), Clx() ? "clInfoText" : "clWindowText");
    for (int32_t slot = 48; slot <= 64; ++slot) {
        EXPECT_EQ(sel->ArrayColor(slot), clBlack);
        EXPECT_EQ(sel->ArrayColorName(slot), "clBlack");
    }
}

TEST_P(ColSel, ArrayAccessIsLimitedToTheListedSlots)
{
    sel->LoadBasicVGAPalette();
    sel->SetArrayColorName(3, "grass");
    EXPECT_EQ(sel->ArrayColorName(3), "grass");
    sel->SetArrayColor(3, clRed);
    EXPECT_EQ(sel->ArrayColorName(3), "clRed");
    sel->SetArrayColor(5, 0x123456);
    EXPECT_EQ(sel->ArrayColorName(5), "$00123456");
    for (int32_t outside : {0, 17, 65}) {
        sel->SetArrayColor(outside, clRed);
        sel->SetArrayColorName(outside, "x");
        sel->SetArrayAllowEdit(outside, true);
        EXPECT_EQ(sel->ArrayColor(outside), 0);
        EXPECT_EQ(sel->ArrayColorName(outside), "");
        EXPECT_FALSE(sel->ArrayAllowEdit(outside));
    }
    sel->SetAllColorEditFlags();
    EXPECT_TRUE(sel->ArrayAllowEdit(16));
    sel->ResetAllColorEditFlags();
    EXPECT_FALSE(sel->ArrayAllowEdit(1));
}

TEST_P(ColSel, SelectingByColourFindsTheFirstSlotOfTheSameRGB)
{
    sel->LoadStandardPalette();
    sel->SetSelColor(clRed);
    EXPECT_EQ(sel->SelectedSlot(), 10);
    EXPECT_EQ(sel->ItemIndex(), 9);
    EXPECT_EQ(sel->SelColorID(), "clRed");
    // A colour in no slot goes into the selected one, named after its RGB value.
    sel->SetSelColor(0x123456);
    EXPECT_EQ(sel->SelectedSlot(), 10);
    EXPECT_EQ(sel->SelColor(), TColor(0x123456));
    EXPECT_EQ(sel->SelColorID(), "$00123456");
    if (!Clx()) {
        // The button face shows $C0C0C0: silver, slot 9, comes first.
        sel->SetSelColor(clBtnFace);
        EXPECT_EQ(sel->SelectedSlot(), 9);
        EXPECT_EQ(sel->SelColor(), clSilver);
    }
}

// Items on the open list's picture (16 pixels a row): a bar from x 3 to 3 + ColorBarWidth
// and rows 2..13 with a black outline; the edit mark's left edge at x 5 is white on navy and
// black on yellow, and needs a bar of 12 or more.
TEST_P(ColSel, ItemsShowABarAndTheEditMark)
{
    sel->LoadBasicVGAPalette();
    sel->SetDropDownCount(16);
    sel->SetArrayAllowEdit(5, true);   // navy
    sel->SetArrayAllowEdit(12, true);  // yellow
    struct {
        int32_t Bar;
        int32_t Row;
        int32_t X, Y;  // in the row
        TColor Expected;
    } rows[] = {
        {30, 4, 3, 2, clBlack},    // the bar's outline
        {30, 4, 32, 13, clBlack},  // its last column and row
        {30, 4, 20, 8, clNavy},    // its fill
        {30, 4, 5, 6, clWhite},    // the edit mark
        {30, 11, 5, 6, clBlack},
        {30, 11, 7, 6, clYellow},  // inside the mark
        {30, 10, 5, 6, clLime},    // no flag, no mark
        {11, 4, 5, 6, clNavy},     // too narrow for the mark
        {11, 4, 13, 8, clBlack},   // the narrow bar's right edge
    };
    for (const auto& r : rows) {
        sel->SetColorBarWidth(r.Bar);
        sel->SetDroppedDown(true);
        ASSERT_NE(sel->ListPicture(), nullptr);
        EXPECT_EQ(sel->ListPicture()->Canvas().Pixel(r.X, r.Row * 16 + r.Y), r.Expected)
            << "bar " << r.Bar << " row " << r.Row << " (" << r.X << "," << r.Y << ")";
        sel->SetDroppedDown(false);
    }
    // Without a bar the row shows its background where the bar would be.
    sel->SetColorBarWidth(0);
    sel->SetDroppedDown(true);
    EXPECT_EQ(sel->ListPicture()->Canvas().Pixel(8, 4 * 16 + 8), sel->WidgetSet().ColorToRGB(clWindow));
    sel->SetDroppedDown(false);
    sel->SetColorBarWidth(-4);
    EXPECT_EQ(sel->ColorBarWidth(), 0);
}

// ColorBarWidth has no upper limit (a form file may hold any 32-bit width): the widest bar
// covers each row from x 3 to its right edge, and the name starts beyond it, unseen.
TEST_P(ColSel, TheWidestBarCoversTheRow)
{
    sel->LoadBasicVGAPalette();
    sel->SetColorBarWidth(std::numeric_limits<int32_t>::max());
    sel->SetDroppedDown(true);
    ASSERT_NE(sel->ListPicture(), nullptr);
    TCanvas& list = sel->ListPicture()->Canvas();
    const TColor background = sel->WidgetSet().ColorToRGB(clWindow);
    EXPECT_EQ(list.Pixel(1, 4 * 16 + 8), background);
    EXPECT_EQ(list.Pixel(3, 4 * 16 + 8), clBlack);  // the bar's outline
    for (int32_t x : {4, 60, 140})
        EXPECT_EQ(list.Pixel(x, 4 * 16 + 8), clNavy) << x;
    sel->SetDroppedDown(false);
}

// A press on the bar of an editable selected slot opens the colour dialog with its colour;
// the answer becomes the slot's colour and its name. A press on the text, or on the bar of
// a slot without the flag, opens only the list.
TEST_P(ColSel, ThePressOnTheBarOfAnEditableSlotAsksForAColour)
{
    sel->LoadBasicVGAPalette();
    Press(80, 10);
    sel->SetDroppedDown(false);
    Press(10, 10);
    sel->SetDroppedDown(false);
    EXPECT_TRUE(asked.empty());
    sel->SetArrayAllowEdit(1, true);
    answer = 0x123456;
    Press(80, 10);
    sel->SetDroppedDown(false);
    EXPECT_TRUE(asked.empty());
    Press(10, 10);
    EXPECT_TRUE(sel->DroppedDown());
    sel->SetDroppedDown(false);
    EXPECT_EQ(asked, (std::vector<TColor>{clBlack}));
    EXPECT_EQ(sel->ArrayColor(1), TColor(0x123456));
    EXPECT_EQ(sel->ArrayColorName(1), "$00123456");
    // Cancelled: nothing changes.
    answer = clNone;
    Press(10, 10);
    sel->SetDroppedDown(false);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(sel->ArrayColor(1), TColor(0x123456));
}

// A press that opens the list, then a press on an item of the open list: the item's slot
// becomes the selected one (OnClick once), and no colour dialog opens, even for an
// editable slot chosen on its bar.
TEST_P(ColSel, ClickingAnItemOfTheOpenListSelectsItsSlot)
{
    sel->LoadBasicVGAPalette();
    sel->SetDropDownCount(16);
    sel->SetAllColorEditFlags();
    int clicks = 0;
    sel->OnClick = [&](TObject*) { ++clicks; };
    struct {
        int32_t Item;
        int32_t X;  // in the item
        int32_t Slot;
        TColor Color;
        const char* Name;
    } rows[] = {
        {3, 80, 4, clOlive, "clOlive"},
        {9, 10, 10, clRed, "clRed"},  // on the bar
        {0, 80, 1, clBlack, "clBlack"},
    };
    for (const auto& r : rows) {
        Press(80, 10);
        ASSERT_TRUE(sel->DroppedDown());
        const TRect item = sel->ItemRect(r.Item);
        const int before = clicks;
        Press(item.Left + r.X, (item.Top + item.Bottom) / 2);
        EXPECT_FALSE(sel->DroppedDown()) << r.Item;
        EXPECT_EQ(sel->ItemIndex(), r.Item);
        EXPECT_EQ(sel->SelectedSlot(), r.Slot);
        EXPECT_EQ(sel->SelColor(), r.Color);
        EXPECT_EQ(sel->SelColorID(), r.Name);
        EXPECT_EQ(clicks - before, 1) << r.Item;
    }
    EXPECT_TRUE(asked.empty());
}

// The edit mark is white up to a brightness sqrt(r*r + 2*g*g + b*b) / 2 of 180 and black
// above: greys have their own level as brightness, green counts twice (254 gives 179.6,
// 255 gives 180.3).
TEST_P(ColSel, TheEditMarkTurnsBlackAbove180)
{
    struct {
        TColor Color;
        TColor Mark;
    } rows[] = {
        {0xB4B4B4, clWhite},  // 180
        {0xB5B5B5, clBlack},  // 181
        {0x00FE00, clWhite},
        {0x00FF00, clBlack},
        {0x0000FF, clWhite},  // red 255: 127.5
        {0xFF00FF, clBlack},  // red and blue 255: 180.3
    };
    sel->SetNumColors(6);
    sel->SetDropDownCount(6);
    for (int32_t slot = 1; slot <= 6; ++slot) {
        sel->SetArrayColor(slot, rows[slot - 1].Color);
        sel->SetArrayAllowEdit(slot, true);
    }
    sel->SetDroppedDown(true);
    ASSERT_NE(sel->ListPicture(), nullptr);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sel->ListPicture()->Canvas().Pixel(5, i * 16 + 6), rows[i].Mark) << i;
        EXPECT_EQ(sel->ListPicture()->Canvas().Pixel(20, i * 16 + 8), rows[i].Color) << i;
    }
    sel->SetDroppedDown(false);
}

// The whole table in each edition: the values and names in slot order. The CLX values of
// the system entries repeat; a repeated value is named after its first slot.
TEST_P(ColSel, TheStandardPaletteHoldsTheEditionsTable)
{
    struct {
        TColor Vcl;
        const char* Name;
        TColor Clx;
        const char* ClxName;
    } rows[] = {
        {0x000000, "clBlack", 0x000000, "clBlack"},
        {0x000080, "clMaroon", 0x000080, "clMaroon"},
        {0x008000, "clGreen", 0x008000, "clGreen"},
        {0x008080, "clOlive", 0x008080, "clOlive"},
        {0x800000, "clNavy", 0x800000, "clNavy"},
        {0x800080, "clPurple", 0x800080, "clPurple"},
        {0x808000, "clTeal", 0x808000, "clTeal"},
        {0x808080, "clGray", 0x808080, "clGray"},
        {0xC0C0C0, "clSilver", 0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed", 0x0000FF, "clRed"},
        {0x00FF00, "clLime", 0x00FF00, "clLime"},
        {0x00FFFF, "clYellow", 0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue", 0xFF0000, "clBlue"},
        {0xFF00FF, "clFuchsia", 0xFF00FF, "clFuchsia"},
        {0xFFFF00, "clAqua", 0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite", 0xFFFFFF, "clWhite"},
        {0xC0DCC0, "clMoneyGreen", 0xC0DCC0, "clMoneyGreen"},
        {0xF0CAA6, "clSkyBlue", 0xF0CAA6, "clSkyBlue"},
        {0xF0FBFF, "clCream", 0xF0FBFF, "clCream"},
        {0xA4A0A0, "clMedGray", 0xA4A0A0, "clMedGray"},
        {TColor(0x8000000A), "clActiveBorder", -109, "clActiveBorder"},
        {TColor(0x80000002), "clActiveCaption", -110, "clActiveCaption"},
        {TColor(0x8000000C), "clAppWorkSpace", -6, "clAppWorkSpace"},
        {TColor(0x80000001), "clBackground", -11, "clBackground"},
        {TColor(0x8000000F), "clBtnFace", -2, "clBtnFace"},
        {TColor(0x80000014), "clBtnHighlight", -99, "clBtnHighlight"},
        {TColor(0x80000010), "clBtnShadow", -5, "clBtnShadow"},
        {TColor(0x80000012), "clBtnText", -9, "clBtnText"},
        {TColor(0x80000009), "clCaptionText", -14, "clCaptionText"},
        {TColor(0x20000000), "clDefault", TColor(0x20000000), "clDefault"},
        {TColor(0x80000011), "clGrayText", -3, "clGrayText"},
        {TColor(0x8000000D), "clHighlight", -13, "clHighlight"},
        {TColor(0x8000000E), "clHighlightText", -14, "clCaptionText"},
        {TColor(0x8000000B), "clInactiveBorder", -77, "clInactiveBorder"},
        {TColor(0x80000003), "clInactiveCaption", -78, "clInactiveCaption"},
        {TColor(0x80000013), "clInactiveCaptionText", -78, "clInactiveCaption"},
        {TColor(0x80000018), "clInfoBk", 0xE1FFFF, "clInfoBk"},
        {TColor(0x80000017), "clInfoText", -7, "clInfoText"},
        {TColor(0x80000004), "clMenu", -6, "clAppWorkSpace"},
        {TColor(0x80000007), "clMenuText", -9, "clBtnText"},
        {TColor(0x1FFFFFFF), "clNone", TColor(0x1FFFFFFF), "clNone"},
        {TColor(0x80000000), "clScrollBar", -2, "clBtnFace"},
        {TColor(0x80000015), "cl3DDkShadow", -6, "clAppWorkSpace"},
        {TColor(0x80000016), "cl3DLight", -4, "cl3DLight"},
        {TColor(0x80000005), "clWindow", -10, "clWindow"},
        {TColor(0x80000006), "clWindowFrame", -13, "clHighlight"},
        {TColor(0x80000008), "clWindowText", -7, "clInfoText"},
    };
    sel->LoadStandardPalette();
    ASSERT_EQ(sel->NumColors(), 47);
    for (int32_t slot = 1; slot <= 47; ++slot) {
        const auto& r = rows[slot - 1];
        EXPECT_EQ(sel->ArrayColor(slot), Clx() ? r.Clx : r.Vcl) << slot;
        EXPECT_EQ(sel->ArrayColorName(slot), Clx() ? r.ClxName : r.Name) << slot;
        EXPECT_EQ(sel->Items().Strings(slot - 1), Clx() ? r.ClxName : r.Name) << slot;
    }
}

// A system colour selects the first slot with the same current RGB value: a fixed colour
// put in slot 3 with the button face's RGB wins over the button face in slot 25.
TEST_P(ColSel, ASystemColourSelectsTheFirstSlotOfItsRGB)
{
    sel->LoadStandardPalette();
    const TColor face = Clx() ? clx::clBtnFace : clBtnFace;
    const TColor faceRGB = sel->WidgetSet().ColorToRGB(face);
    sel->SetArrayColor(3, faceRGB);
    sel->SetSelColor(face);
    EXPECT_EQ(sel->SelectedSlot(), 3);
    EXPECT_EQ(sel->SelColor(), faceRGB);
    EXPECT_EQ(sel->ArrayColor(25), face);
}

TEST_P(ColSel, KeysSelectTheSlot)
{
    sel->LoadBasicVGAPalette();
    sel->SetFocus();
    int clicks = 0;
    sel->OnClick = [&](TObject*) { ++clicks; };
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(sel->ItemIndex(), 2);
    EXPECT_EQ(sel->SelectedSlot(), 3);
    EXPECT_EQ(sel->SelColor(), clGreen);
    EXPECT_EQ(clicks, 2);
}

// A stored selector: loading fills its list with its count of slots, the stored colour
// selected; the three own properties have no default and are always written.
TEST_P(ColSel, AStoredSelectorListsItsSlotsAfterLoading)
{
    RegisterPackage();
    sel->SetName("Sel1");
    sel->SetNumColors(12);
    sel->SetSelColor(clRed);
    const std::string text = WriteComponentText(*sel.Form);
    for (const char* name : {"ColorBarWidth = 30", "NumColors = 12", "SelColor = clRed"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    TFormReadOptions options;
    options.Edition = GetParam().Edition;
    std::unique_ptr<TComponent> form = ReadComponentText(text, options);
    auto* back = dynamic_cast<TCustomColSel*>(form->FindComponent("Sel1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Items().Count(), 12);
    EXPECT_EQ(back->SelectedSlot(), 10);
    EXPECT_EQ(back->ItemIndex(), 9);
    EXPECT_EQ(back->SelColorID(), "clRed");
}

// A selector stored with its initial values lists the 20 entries clBlack to clMedGray after
// loading, clBlack selected.
TEST_P(ColSel, ADefaultStoredSelectorListsTwentyEntries)
{
    RegisterPackage();
    sel->SetName("Sel1");
    std::unique_ptr<TComponent> form = orvtest::ReadInEdition(WriteComponentText(*sel.Form), GetParam().Edition);
    auto* back = dynamic_cast<TCustomColSel*>(form->FindComponent("Sel1"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Items().Count(), 20);
    EXPECT_EQ(back->Items().Strings(0), "clBlack");
    EXPECT_EQ(back->Items().Strings(19), "clMedGray");
    EXPECT_EQ(back->ItemIndex(), 0);
    EXPECT_EQ(back->SelectedSlot(), 1);
    EXPECT_EQ(back->SelColorID(), "clBlack");
}

INSTANTIATE_TEST_SUITE_P(, ColSel, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// The selector with its item drawing open to a test canvas.
class TOpenColSel : public vcl::TColSel {
public:
    using vcl::TColSel::TColSel;
    void DrawInto(TCanvas& C, int32_t Index)
    {
        SetCanvasRedirect(&C);
        DrawItem(Index, Rect(0, 0, 100, 16), {});
        SetCanvasRedirect(nullptr);
    }
};

// The list only asks for its own items; an index outside them, called directly, draws
// nothing (slots beyond the count are not shown, those beyond 64 do not exist).
TEST(ColSelItems, AnIndexOutsideTheListDrawsNothing)
{
    TOpenColSel sel(nullptr);
    sel.SetNumColors(5);
    for (int32_t index : {-1, 5, 63, 64, 1000}) {
        orvtest::TRecordingCanvas rec(100, 16);
        sel.DrawInto(rec, index);
        EXPECT_TRUE(rec.Calls.empty()) << index;
    }
    orvtest::TRecordingCanvas rec(100, 16);
    sel.DrawInto(rec, 4);
    EXPECT_EQ(rec.CallsNamed("TextRect").size(), 1u);
}

}  // namespace
