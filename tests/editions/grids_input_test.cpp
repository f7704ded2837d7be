// A grid driven as a user drives it, in both editions: the wheel and clicks on the scroll
// bars posted through the application's queue, the wheel events' Handled, the picture of
// the bars, the right click before the popup menu; and Qt's own wheel events in CLX.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/menus.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

struct TGridEdition {
    const char* Name;
    std::function<std::unique_ptr<orv::TForm>()> MakeForm;
    std::function<orv::TDrawGrid&(orv::TForm&)> MakeGrid;
};

void PrintTo(const TGridEdition& edition, std::ostream* os)
{
    *os << edition.Name;
}

std::vector<TGridEdition> GridEditions()
{
    return {
        {"VCL",
         [] { return std::make_unique<vcl::TForm>(nullptr); },
         [](orv::TForm& f) -> orv::TDrawGrid& { return MakeOwned<vcl::TDrawGrid>(f); }},
        {"CLX",
         [] {
             EnsureApplication();
             return std::make_unique<clx::TForm>(nullptr);
         },
         [](orv::TForm& f) -> orv::TDrawGrid& { return MakeOwned<clx::TDrawGrid>(f); }},
    };
}

// A 200 x 100 grid of 5 columns (64 + 1) and 20 rows (24 + 1): both bars show, leaving
// cells in 184 x 84. One fixed row of 25 leaves 59: two rows in full, the last top row 18.
// The vertical bar is x 184..200 over y 0..84: arrows of 16, a track of 52 with a thumb of
// max(52 * 2 / 19, 8) = 8 at 16 + 44 * (TopRow - 1) / 17. The horizontal one is y 84..100
// over x 0..184; one column shows in full and the last left column is 4.
struct GridInput : ::testing::TestWithParam<TGridEdition> {
    std::unique_ptr<orv::TForm> form;
    orv::TDrawGrid* grid = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        form = GetParam().MakeForm();
        form->SetBounds(0, 0, 300, 200);
        grid = &GetParam().MakeGrid(*form);
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 200, 100);
        grid->SetRowCount(20);
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { form.reset(); }

    void Wheel(int32_t delta, int32_t x = 50, int32_t y = 40)
    {
        TInputEvent e;
        e.Kind = ikMouseWheel;
        e.X = x;
        e.Y = y;
        e.WheelDelta = delta;
        Application().PostInput(*form, e);
        Application().ProcessMessages();
    }
    void Click(int32_t x, int32_t y, TMouseButton button = mbLeft)
    {
        Application().PostClick(*form, x, y, button);
        Application().ProcessMessages();
    }
    TColor Rgb(TColor c) const { return grid->WidgetSet().ColorToRGB(c); }
};

TEST_P(GridInput, WheelScrollsARowANotch)
{
    struct {
        int32_t Delta;
        int32_t TopRow;
    } steps[] = {
        {-120, 2},
        {-120, 3},
        {-360, 6},  // three notches at once
        {120, 5},
        {-60, 5},
        {-60, 6},     // two half notches make one
        {-2400, 18},  // clamped to the last top row
        {120, 17},
    };
    for (auto& s : steps) {
        Wheel(s.Delta);
        EXPECT_EQ(grid->TopRow(), s.TopRow) << s.Delta;
    }
    EXPECT_EQ(grid->Row(), 1);  // the wheel scrolls; the current cell stays
}

TEST_P(GridInput, WheelHandlersCanTakeTheNotch)
{
    bool takeDown = false;
    bool takeAll = false;
    grid->OnMouseWheel = [&](TObject* s, TShiftState, int32_t d, TPoint p, bool& h) {
        EXPECT_EQ(s, grid);
        log.push_back("wheel " + std::to_string(d) + " at " + std::to_string(p.X) + "," + std::to_string(p.Y));
        h = takeAll;
    };
    grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& h) {
        log.push_back("down");
        h = takeDown;
    };
    grid->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool&) { log.push_back("up"); };
    Wheel(-120, 30, 70);
    EXPECT_EQ(grid->TopRow(), 2);
    takeDown = true;
    Wheel(-120);
    EXPECT_EQ(grid->TopRow(), 2);
    Wheel(120);
    EXPECT_EQ(grid->TopRow(), 1);
    takeAll = true;
    Wheel(-120);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"wheel -120 at 30,70",
                                        "down",
                                        "wheel -120 at 50,40",
                                        "down",
                                        "wheel 120 at 50,40",
                                        "up",
                                        "wheel -120 at 50,40"}));
}

TEST_P(GridInput, ScrollBarClicksScroll)
{
    struct {
        int32_t X, Y;
        int32_t TopRow, LeftCol;
    } clicks[] = {
        {192, 76, 2, 1},  // down arrow
        {192, 8, 1, 1},   // up arrow
        {192, 50, 3, 1},  // track below the thumb (16..24): a page of two rows
        {192, 18, 1, 1},  // track above the thumb, now at 21..29
        {192, 20, 1, 1},  // on the thumb: no step
        {176, 92, 1, 2},  // right arrow
        {120, 92, 1, 3},  // track right of the thumb
        {8, 92, 1, 2},    // left arrow
        {192, 92, 1, 2},  // the corner
    };
    int clicked = 0;
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++clicked; };
    grid->OnClick = [&](TObject*) { ++clicked; };
    for (auto& c : clicks) {
        Click(c.X, c.Y);
        EXPECT_EQ(grid->TopRow(), c.TopRow) << c.X << "," << c.Y;
        EXPECT_EQ(grid->LeftCol(), c.LeftCol) << c.X << "," << c.Y;
    }
    EXPECT_EQ(clicked, 0);  // the bars are no cells: the host's handlers see nothing
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    Click(100, 40);  // a cell is
    EXPECT_EQ(clicked, 2);
}

TEST_P(GridInput, DraggedThumbScrolls)
{
    auto post = [this](TInputKind kind, int32_t x, int32_t y) {
        TInputEvent e;
        e.Kind = kind;
        e.X = x;
        e.Y = y;
        Application().PostInput(*form, e);
        Application().ProcessMessages();
    };
    // The thumb (16..24) grabbed 4 into it; it moves over 44 pixels for 17 positions.
    struct {
        bool Tracking;
        int32_t MoveTo, TopRowMoving, ReleaseAt, TopRow;
    } drags[] = {
        {false, 64, 1, 42, 10},  // at 38 - 16 = 22: 22 * 17 / 44 = 8.5, to the nearest 9
        {true, 64, 18, 64, 18},  // tracking: the end of the track while moving
        {true, 200, 18, 0, 1},   // past either end: clamped
    };
    for (auto& d : drags) {
        grid->SetTopRow(1);
        grid->SetOptions(d.Tracking ? grid->Options() + TGridOptions{goThumbTracking}
                                    : grid->Options() - TGridOptions{goThumbTracking});
        post(ikMouseDown, 192, 20);
        post(ikMouseMove, 192, d.MoveTo);
        EXPECT_EQ(grid->TopRow(), d.TopRowMoving) << d.MoveTo;
        post(ikMouseUp, 192, d.ReleaseAt);
        EXPECT_EQ(grid->TopRow(), d.TopRow) << d.ReleaseAt;
    }
}

TEST_P(GridInput, ScrollBarsArePaintedInThePicture)
{
    grid->Repaint();
    TCanvas& c = grid->Picture().Canvas();
    struct {
        int32_t X, Y;
        TColor Expected;
        const char* What;
    } pixels[] = {
        {192, 60, clScrollBar, "track"},
        {192, 20, clBtnFace, "thumb"},
        {192, 16, clBtnHighlight, "thumb's top edge"},
        {192, 23, clBtnShadow, "thumb's bottom edge"},
        {192, 6, clBtnText, "up arrow's tip (row cy - 2)"},
        {189, 9, clBtnText, "up arrow's base, 7 wide"},
        {188, 9, clBtnFace, "beside the base"},
        {192, 77, clBtnText, "down arrow's tip (row cy + 1)"},
        {100, 92, clScrollBar, "horizontal track right of its thumb"},
        {195, 95, clBtnFace, "corner"},
        {150, 60, clWindow, "a cell"},
    };
    for (auto& p : pixels)
        EXPECT_EQ(c.Pixel(p.X, p.Y), Rgb(p.Expected)) << p.What;
    EXPECT_EQ(grid->GridWidth(), 184);

    // At the last top row the thumb sits at the track's end, 16 + 44 = 60..68.
    grid->SetTopRow(18);
    grid->Repaint();
    struct {
        int32_t Y;
        TColor Expected;
    } moved[] = {{16, clScrollBar}, {59, clScrollBar}, {60, clBtnHighlight}, {64, clBtnFace}, {67, clBtnShadow}};
    for (auto& m : moved)
        EXPECT_EQ(c.Pixel(192, m.Y), Rgb(m.Expected)) << m.Y;

    // Without bars the cells take the whole client area.
    grid->SetScrollBars(ssNone);
    grid->Repaint();
    EXPECT_EQ(grid->Picture().Canvas().Pixel(192, 60), Rgb(clWindow));
    EXPECT_EQ(grid->GridWidth(), 200);
}

TEST_P(GridInput, ContextPopupHandledKeepsTheMenuClosed)
{
    auto& menu = MakeOwned<TPopupMenu>(*form);
    int popups = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    grid->SetPopupMenu(&menu);
    bool take = true;
    grid->OnContextPopup = [&](TObject*, TPoint p, bool& h) {
        log.push_back(std::to_string(p.X) + "," + std::to_string(p.Y));
        h = take;
    };
    Click(100, 40, mbRight);
    EXPECT_EQ(popups, 0);
    take = false;
    Click(110, 45, mbRight);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"100,40", "110,45"}));
}

INSTANTIATE_TEST_SUITE_P(Editions, GridInput, ::testing::ValuesIn(GridEditions()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ClxGrid, QtWheelEventsReachTheGrid)
{
    EnsureApplication();
    clx::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto& grid = MakeOwned<clx::TDrawGrid>(form);
    grid.SetParent(&form);
    grid.SetBounds(0, 0, 200, 100);
    grid.SetRowCount(20);
    form.Show();
    grid.SetFocus();
    QWidget* w = clx::WidgetOf(grid);
    ASSERT_NE(w, nullptr);
    auto turn = [w](int delta) {
        QWheelEvent e(QPointF(50, 40),
                      w->mapToGlobal(QPointF(50, 40)),
                      QPoint(),
                      QPoint(0, delta),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(w, &e);
    };
    turn(-240);
    EXPECT_EQ(grid.TopRow(), 3);
    turn(120);
    EXPECT_EQ(grid.TopRow(), 2);
}

}  // namespace
