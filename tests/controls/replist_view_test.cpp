// The report list's widths and heights, double click on a header border, the order of the
// events of one click, paint suppression, the precedence of the cell colours, and the
// stored form of its published properties; on the fixed-cell test font (10 pixels high,
// 6 pixels an advance), VCL edition unless a row says otherwise.
#include "orvikon/editions/vcl/replist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/editions/clx/qreplist.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomReportListView, vcl::TReportListView, clx::TReportListView>;

struct ReportListView : ::testing::Test {
    orvtest::TPlaced<TCustomReportListView> p;
    std::vector<std::string> log;
    void SetUp() override
    {
        p = Editions::Place(orvtest::ControlEditions()[0], 300, 160);
        p->Font()->SetName(kTestFontName);
        p->Font()->SetHeight(-10);
        p->SetNrCols(3);
        p->SetNrRows(4);
    }
    void Post(TInputKind Kind, int32_t X, int32_t Y, TShiftState Shift = {}, bool Double = false)
    {
        TInputEvent e;
        e.Kind = Kind;
        e.X = X;
        e.Y = Y;
        e.Shift = Shift;
        e.Double = Double;
        Application().PostInput(*p.Form, e);
    }
    TColor At(int32_t X, int32_t Y) { return orvtest::Snapshot(*p)->Canvas().Pixel(X, Y); }
};

TEST_F(ReportListView, AutoColWidthMeasuresStoredTexts)
{
    p->SetCheckedCol(2, true);
    p->SetElem(2, 1, "a");
    p->SetElem(2, 2, "bcd");
    p->SetElemChecked(2, 2, true);
    // "Xbcd" is 4 advances = 24, + 12 for the box, + 6, + Extra 5.
    p->AutoColWidth(2, false, 5);
    EXPECT_EQ(p->GetColWidths(2), 24 + 12 + 6 + 5);
    // The header counts when asked: "C-1" plus the triangle's room once sorted.
    p->Sort(1, true);
    p->AutoColWidth(1, true, 0);
    EXPECT_EQ(p->GetColWidths(1), 18 + 13 + 6);
    p->SetNrRows(0);
    p->AutoColWidth(3, false, -20);
    EXPECT_EQ(p->GetColWidths(3), 4);
}

TEST_F(ReportListView, ExpandColWidthAndDefaultSizes)
{
    int setups = 0;
    p->OnChangeSetup = [&](TObject*) { ++setups; };
    p->SetColWidths(1, 200);
    p->SetColWidths(2, 150);
    p->ExpandColWidth(3);
    EXPECT_EQ(p->GetColWidths(3), 16);  // 300 - 350 - 8 is below the floor
    p->SetColWidths(1, 100);
    p->SetColWidths(2, 50);
    p->ExpandColWidth(3);
    EXPECT_EQ(p->GetColWidths(3), 300 - 150 - 8);
    p->ExpandColWidth(9);
    EXPECT_EQ(setups, 7);
    p->SetDefRowHeight(18);
    EXPECT_EQ(p->GetDefRowHeight(), 18);
    EXPECT_EQ(p->RowHeights(0), 10 + 4);  // "gM" in the test font, plus 4
    p->SetDefColWidth(30);
    EXPECT_EQ(p->GetColWidths(2), 30);
}

TEST_F(ReportListView, DoubleClickOnAHeaderBorderSizesTheColumnBefore)
{
    int dbl = 0;
    p->OnDblClick = [&](TObject*) { ++dbl; };
    p->SetElem(2, 1, std::string(20, 'w'));  // 120 pixels
    // 3 pixels left of the border between table columns 2 and 3 (x = 65 + 64).
    for (int i = 0; i < 2; ++i) {
        Post(ikMouseMove, 126, 12);
        Post(ikMouseDown, 126, 12, {}, i == 1);
        Post(ikMouseUp, 126, 12);
    }
    Application().ProcessMessages();
    EXPECT_EQ(p->GetColWidths(2), 126);
    EXPECT_EQ(dbl, 0);
    // The middle of a header cell does nothing; a data cell fires OnDblClick.
    const int32_t before = p->GetColWidths(1);
    for (int32_t y : {12, 37}) {
        for (int i = 0; i < 2; ++i) {
            Post(ikMouseMove, 30, y);
            Post(ikMouseDown, 30, y, {}, i == 1);
            Post(ikMouseUp, 30, y);
        }
        Application().ProcessMessages();
    }
    EXPECT_EQ(p->GetColWidths(1), before);
    EXPECT_EQ(dbl, 1);
}

TEST_F(ReportListView, EventsOfACtrlClickOnACheckBox)
{
    p->SetRowSelectMode(2);
    p->SetCheckedCol(1, true);
    p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("down"); };
    p->OnChange = [&](TObject*) { log.push_back("change"); };
    p->OnCheckedChange = [&](TObject*, bool, int32_t, int32_t) { log.push_back("checked"); };
    p->OnSelectedChange = [&](TObject*) { log.push_back("selected"); };
    Post(ikMouseDown, 5, 37, TShiftState{ssCtrl});
    Post(ikMouseUp, 5, 37, TShiftState{ssCtrl});
    Application().ProcessMessages();
    // The written text, the state, the one attribute byte, the selection.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "change", "checked", "change", "selected"}));
}

TEST_F(ReportListView, ClicksOnTheRowOfAnEmptyListDoNothing)
{
    p->SetCheckedCol(1, true);
    p->SetNrRows(0);
    int checked = 0;
    p->OnCheckedChange = [&](TObject*, bool, int32_t, int32_t) { ++checked; };
    Application().PostClick(*p.Form, 5, 37);
    Application().ProcessMessages();
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(p->FirstSelectedRow(), 0);
    EXPECT_EQ(p->StoredText(1, 1), "");
}

TEST_F(ReportListView, SuppressedPaintingDrawsNothingAndRepaintsOnce)
{
    p->SetElem(1, 1, "a");
    const TColor shaded = At(60, 45);
    EXPECT_EQ(shaded, 0xF0E0D0);
    p->SetSuppressPaint(true);
    p->SetRColorShaded(0x112233);
    EXPECT_NE(At(60, 45), 0x112233);
    p->SetSuppressPaint(false);
    EXPECT_EQ(At(60, 45), 0x112233);
    // A bulk operation leaves the flag as it found it.
    p->SetSuppressPaint(true);
    p->SelectAllRows();
    EXPECT_TRUE(p->SuppressPaint());
    p->SetSuppressPaint(false);
    p->Fill("x");
    EXPECT_FALSE(p->SuppressPaint());
}

TEST_F(ReportListView, CellColourPrecedence)
{
    p->SetNrRows(6);
    p->SetCheckedCol(2, true);
    for (int r = 1; r <= 6; ++r)
        p->SetElemChecked(2, r, true);
    struct Case {
        const char* What;
        std::function<void(TCustomReportListView&)> Set;
        int32_t Row;
        TColor Back, Mark;
    } cases[] = {
        {"pattern 2: rows 1, 2 shaded", [](auto& l) { l.SetColPattern(2); }, 2, 0xF0E0D0, 0x002000},
        {"pattern 2: row 3 plain", [](auto& l) { l.SetColPattern(2); }, 3, 0xFFFFFF, 0x002000},
        {"pattern 2: row 5 shaded", [](auto& l) { l.SetColPattern(2); }, 5, 0xF0E0D0, 0x002000},
        {"pattern 0: all plain", [](auto& l) { l.SetColPattern(0); }, 1, 0xFFFFFF, 0x002000},
        {"selected row", [](auto& l) { l.SetRowSelect(2, true); }, 2, 0x94BAED, 0x800000},
        {"selected row and column", [](auto& l) { l.SetRowSelect(2, true), l.SetColSelect(2, true); }, 2, 0, 0},
        {"highlight over selection, mark kept",
         [](auto& l) { l.SetRowSelect(2, true), l.SetHighLightRow(2); },
         2,
         0xCC9966,
         0x800000},
        {"highlighted column", [](auto& l) { l.SetHighLightColumn(2); }, 4, 0xCC9966, 0x002000},
        {"disabled keeps the mark", [](auto& l) { l.SetEnabled(false); }, 2, 0xFFFFFF, 0x002000},
    };
    for (const Case& c : cases) {
        vcl::TReportListView& l = static_cast<vcl::TReportListView&>(*p);
        c.Set(l);
        const int32_t top = c.Row * 25;
        // Column 2 starts at 65: background right of the box, mark at (L + 7, T + 9).
        EXPECT_EQ(At(65 + 40, top + 20), c.Back) << c.What;
        EXPECT_EQ(At(65 + 7, top + 9), c.Mark) << c.What;
        l.SetColPattern(1);
        l.DeselectAllRows();
        l.DeselectAllColumns();
        l.SetHighLightRow(0);
        l.SetHighLightColumn(0);
        l.SetEnabled(true);
    }
}

TEST_F(ReportListView, OverlongTextsAreCutWithDots)
{
    // Texts start with a blank so that the cut shows: each character a box of its 6-pixel
    // advance (the blank none); n = round(length * (width - 6) / textwidth - 3).
    struct Case {
        const char* What;
        int32_t Row;  // 0: the header
        int32_t Width;
        const char* Text;
        int32_t Position;  // probed character
        bool Box;
    } cases[] = {
        // (39 - 6) / 6 - 3 = 2.5 rounds to 2: " a..." has a dot at position 2.
        {"tie rounds to even", 1, 39, " a a a a", 2, true},
        // 40 characters of 6 pixels in 100: round(40 * 94 / 240 - 3) = 13, dots at 13..15.
        {"long text", 1, 100, " a a a a a a a a a a a a a a a a a a a a", 14, true},
        {"fitting text unchanged", 1, 100, " a a a", 4, false},
        // Header: round(10 * 58 / 60 - 3) = 7, dots at 7..9 where a blank stood at 8.
        {"header cut", 0, 64, " a a a a a", 8, true},
        {"header fits", 0, 64, " a a a a", 6, false},
    };
    for (const Case& c : cases) {
        p->SetColWidths(1, c.Width);
        if (c.Row == 0)
            p->SetColName(1, c.Text);
        else
            p->SetElem(1, c.Row, c.Text);
        const int32_t y = c.Row == 0 ? 6 : c.Row * 25 + 4;
        const TColor ink = At(3 + 6 + 3, y);  // position 1 is always a box
        EXPECT_EQ(At(3 + 6 * c.Position + 3, y) == ink, c.Box) << c.What;
        p->SetColName(1, "C-1");
        p->SetElem(1, 1, "");
    }
}

TEST_F(ReportListView, PasswordCellsShowSixStarsAlsoWhenEmpty)
{
    p->SetColumnIsPwd(1, true);
    p->SetElem(1, 1, "secret text");
    // Text at x = 3 + 6k; each star a box from 1 to 5 of its advance; nothing after six.
    for (int32_t row : {1, 2}) {
        const int32_t y = row * 25 + 4;
        EXPECT_EQ(At(3 + 5 * 6 + 2, y), 0x002000) << row;
        EXPECT_NE(At(3 + 6 * 6 + 2, y), 0x002000) << row;
    }
}

TEST_F(ReportListView, PasswordCheckBoxCellsShowTheirStoredState)
{
    // The shown text is "******" whatever is stored; the box reads the stored flag.
    p->SetCheckedCol(1, true);
    p->SetColumnIsPwd(1, true);
    p->SetElem(1, 1, "open");
    p->SetElem(1, 2, "shut");
    p->SetElemChecked(1, 2, true);
    struct Case {
        int32_t Row;
        TColor Mark;  // (L + 7, T + 9): on the mark's first stroke
    } cases[] = {
        {1, 0xF0E0D0}, {2, 0x002000}, {3, 0xF0E0D0},  // an empty cell is unchecked
    };
    for (const Case& c : cases) {
        const int32_t top = c.Row * 25;
        EXPECT_EQ(At(7, top + 9), c.Mark) << c.Row;
        // Six stars from L + 19 on, each a box from 1 to 5 of its advance, and no seventh.
        EXPECT_EQ(At(19 + 5 * 6 + 2, top + 4), 0x002000) << c.Row;
        EXPECT_NE(At(19 + 6 * 6 + 2, top + 4), 0x002000) << c.Row;
    }
}

TEST_F(ReportListView, WidthsAndHeaderHeightUseTheControlsFont)
{
    // Whatever font the canvas was left with, the control's font measures.
    TFont big;
    big.SetName(kTestFontName);
    big.SetHeight(-20);
    p->SetElem(1, 1, "abcd");
    p->Canvas().SetFont(big);
    p->AutoColWidth(1, false, 0);
    EXPECT_EQ(p->GetColWidths(1), 4 * 6 + 6);
    p->Canvas().SetFont(big);
    p->SetDefRowHeight(20);
    EXPECT_EQ(p->RowHeights(0), 10 + 4);
}

TEST(ReportListForm, StoredFormRoundTripInBothEditions)
{
    EnsureApplication();
    auto trip = [](auto& l, TEdition edition) {
        l.SetName("List1");
        l.SetNrCols(7);
        l.SetNrRows(12);
        l.SetRowSelectMode(2);
        l.SetColorHi(0x123456);
        l.SetAutoAdvance(true);
        l.SetSortEnabled(false);
        l.SetInterRowWidth(5);
        l.SetColPattern(3);
        l.SetOptions(kDefaultGridOptions);  // the grid's default, not the list's start value
        const std::string text = WriteComponentText(l);
        // None of the list's own properties declares a default.
        EXPECT_NE(text.find("ColorSelectedCol"), std::string::npos) << text;
        TFormReadOptions options;
        options.Edition = edition;
        std::unique_ptr<TComponent> read = ReadComponentText(text, options);
        auto* back = dynamic_cast<TCustomReportListView*>(read.get());
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(back->NrOfColumns(), 7);
        EXPECT_EQ(back->NrOfRows(), 12);
        EXPECT_EQ(back->RowSelectMode(), 2);
        EXPECT_EQ(back->ColorHigh(), 0x123456);
        EXPECT_TRUE(back->AutoAdvance());
        EXPECT_FALSE(back->SortEnabled());
        EXPECT_EQ(back->InterRowIndicatorWidth(), 5);
        EXPECT_EQ(back->RowColPattern(), 3);
        EXPECT_EQ(back->Options(), kDefaultGridOptions);
        EXPECT_EQ(WriteComponentText(*back), text);
    };
    RegisterClass(vcl::TReportListView::StaticClassInfo());
    RegisterClass(clx::TReportListView::StaticClassInfo());
    vcl::TReportListView v(nullptr);
    trip(v, edVcl);
    clx::TReportListView c(nullptr);
    trip(c, edClx);
}

}  // namespace
