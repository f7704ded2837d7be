// The chart and the mouse in both editions, driven through the application's queue: pans,
// zoom drag, zoom windows, crosshair and label drags, the rubber band of MouseBox and the
// ways it ends, the events in their order, the mouse position and the screen's cursor.
#include "orvikon/charts/rchart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/editions/vcl/rchart.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/screen.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"

namespace orv {
namespace {

using C = TCustomRChart;
using Editions = orvtest::TControlEditions<C, vcl::TRChart, clx::TRChart>;

// With the default rims (50, 10, 16, 32) a 260 x 248 chart has a data area of 200 x 200
// pixels, x 50..250 and y 16..216: on the range 0..10 a unit is 20 pixels.
constexpr int32_t kWidth = 260, kHeight = 248;
constexpr int32_t PixX(double X)
{
    return static_cast<int32_t>(50 + 20 * X);
}
constexpr int32_t PixY(double Y)
{
    return static_cast<int32_t>(216 - 20 * Y);
}

struct TRange {
    double LoX, LoY, HiX, HiY;
};

class ChartMouse : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    void SetUp() override
    {
        if (TScreen* s = ScreenInstance()) s->SetCursor(crDefault);
        Size(kWidth, kHeight);
        chart().SetRange(0, 0, 10, 10);
        chart().ClearZoomHistory();
        chart().OnZoomPan = [this](TObject*) { log.push_back("ZoomPan"); };
    }
    void TearDown() override
    {
        if (TScreen* s = ScreenInstance()) s->SetCursor(crDefault);
    }
    bool Vcl() const { return GetParam().Edition == edVcl; }
    C& chart() { return *p.Control; }
    void Size(int32_t W, int32_t H)
    {
        p.Form->SetBounds(0, 0, W + 20, H + 20);
        chart().SetBounds(0, 0, W, H);
        Application().ProcessMessages();
    }
    // Posts one input event and handles the queue.
    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button = mbLeft, bool Run = true)
    {
        orvtest::PostMouse(*p.Form, Kind, X, Y, Button);
        if (Run) Application().ProcessMessages();
    }
    // A free move to the first point, the button pressed there, moves with it held through
    // all the points (the first of them starts a drag), the release at the last.
    void Drag(const std::vector<TPoint>& Path, TMouseButton Button = mbLeft, bool Run = true)
    {
        Mouse(ikMouseMove, Path.front().X, Path.front().Y, Button, Run);
        Mouse(ikMouseDown, Path.front().X, Path.front().Y, Button, Run);
        for (const TPoint& pt : Path)
            Mouse(ikMouseMove, pt.X, pt.Y, Button, Run);
        Mouse(ikMouseUp, Path.back().X, Path.back().Y, Button, Run);
    }
    void ExpectRange(const TRange& R, const char* What = "")
    {
        EXPECT_NEAR(static_cast<double>(chart().RangeLoX()), R.LoX, 1e-9) << What;
        EXPECT_NEAR(static_cast<double>(chart().RangeLoY()), R.LoY, 1e-9) << What;
        EXPECT_NEAR(static_cast<double>(chart().RangeHiX()), R.HiX, 1e-9) << What;
        EXPECT_NEAR(static_cast<double>(chart().RangeHiY()), R.HiY, 1e-9) << What;
    }
    // Zoom entry Offset (0 the newest) as the range it holds.
    void ExpectZoomEntry(int32_t Offset, const TRange& R)
    {
        const TRectDouble e = chart().GetZoomStackEntry(Offset);
        EXPECT_NEAR(e.left, R.LoX, 1e-9) << Offset;
        EXPECT_NEAR(e.bottom, R.LoY, 1e-9) << Offset;
        EXPECT_NEAR(e.right, R.HiX, 1e-9) << Offset;
        EXPECT_NEAR(e.top, R.HiY, 1e-9) << Offset;
    }
    TCursor ScreenCursor() const { return Screen().Cursor(); }

    orvtest::TPlaced<C> p = Editions::Place(GetParam(), kWidth, kHeight);
    std::vector<std::string> log;
};
INSTANTIATE_TEST_SUITE_P(, ChartMouse, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// --- Pans and zoom drag --------------------------------------------------------------------

struct TDragCase {
    const char* Name;
    C::MouseActMode Mode;
    int32_t Width;  // of the control; the data area is 60 narrower
    bool LogX;
    TRange Start;
    TPoint From, To;
    TRange Want;
};

// Worked by hand from the step rules: a linear pan moves by the pixel step times the range
// over the data area's size, against the mouse in x and with it in y; a log pan multiplies
// by exp(ln(hi / lo) * step / size); the zoom drag scales the half widths by 1 - dx / W and
// 1 + dy / H of the whole control.
const TDragCase kDragCases[] = {
    {"PanRight", C::maPan, 260, false, {0, 0, 10, 10}, {150, 116}, {170, 116}, {-1, 0, 9, 10}},
    {"PanDown", C::maPan, 260, false, {0, 0, 10, 10}, {150, 116}, {150, 136}, {0, 1, 10, 11}},
    {"PanDiagonal", C::maPan, 260, false, {0, 0, 10, 10}, {150, 116}, {110, 96}, {2, -1, 12, 9}},
    {"PanHoriz", C::maPanHoriz, 260, false, {0, 0, 10, 10}, {150, 116}, {170, 136}, {-1, 0, 9, 10}},
    {"PanVert", C::maPanVert, 260, false, {0, 0, 10, 10}, {150, 116}, {170, 136}, {0, 1, 10, 11}},
    // 1000 over 300 pixels: 100 pixels to the left multiply by 10.
    {"PanLogX", C::maPan, 360, true, {1, 0, 1000, 10}, {200, 116}, {100, 116}, {10, 0, 10000, 10}},
    // 100 pixels right on a control 400 wide: 75 % of the width about the centre 5.
    {"ZoomDragRight", C::maZoomDrag, 400, false, {0, 0, 10, 10}, {200, 100}, {300, 100}, {1.25, 0, 8.75, 10}},
    // 62 pixels down on a control 248 high: 125 % of the height.
    {"ZoomDragDown", C::maZoomDrag, 260, false, {0, 0, 10, 10}, {150, 100}, {150, 162}, {0, -1.25, 10, 11.25}},
};

class ChartDrag : public ChartMouse {
protected:
    void Run(const TDragCase& D, bool Isometric = false)
    {
        Size(D.Width, kHeight);
        // A log axis refuses a zero bound: linear while the range is set.
        chart().SetLogScaleX(false);
        chart().SetRange(D.Start.LoX, D.Start.LoY, D.Start.HiX, D.Start.HiY);
        chart().SetLogScaleX(D.LogX);
        chart().SetIsometric(Isometric);
        chart().ClearZoomHistory();
        chart().SetMouseAction(D.Mode);
        const TPoint mid = Point((D.From.X + D.To.X) / 2, (D.From.Y + D.To.Y) / 2);
        Drag({D.From, mid, D.To});
    }
};
INSTANTIATE_TEST_SUITE_P(, ChartDrag, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

TEST_P(ChartDrag, EachStepFollowsTheMouseAndTheReleaseRecordsOnce)
{
    for (const TDragCase& d : kDragCases) {
        SCOPED_TRACE(d.Name);
        log.clear();
        Run(d);
        ExpectRange(d.Want, d.Name);
        // One step for the middle point, one for the end: each repainted and reported.
        EXPECT_EQ(log, (std::vector<std::string>{"ZoomPan", "ZoomPan"}));
        // Only the release entered the history: the newest entry, then the start.
        ExpectZoomEntry(0, d.Want);
        ExpectZoomEntry(-1, d.Start);
        ExpectZoomEntry(-2, {0, 0, 0, 0});
    }
}

TEST_P(ChartDrag, TheIsometricZoomDragScalesBothAxesAlike)
{
    const TDragCase d = {"", C::maZoomDrag, 400, false, {0, 0, 10, 10}, {200, 100}, {300, 180}, {}};
    Run(d, true);
    const double w = static_cast<double>(chart().RangeHiX() - chart().RangeLoX());
    EXPECT_NEAR(w, 7.5, 1e-9);
    // Without the rule a drag down would have widened y; with it y shrank by the same 75 %
    // as x, from the height the isometric rule had set.
    const TRectDouble before = chart().GetZoomStackEntry(-1);
    const double h0 = before.top - before.bottom;
    EXPECT_NEAR(static_cast<double>(chart().RangeHiY() - chart().RangeLoY()), 0.75 * h0, 1e-9);
}

TEST_P(ChartMouse, APanWithoutMovementStillEntersTheHistory)
{
    chart().SetMouseAction(C::maPan);
    Mouse(ikMouseDown, 150, 116);
    Mouse(ikMouseUp, 150, 116);
    ExpectRange({0, 0, 10, 10});
    ExpectZoomEntry(0, {0, 0, 10, 10});
    ExpectZoomEntry(-1, {0, 0, 10, 10});
    EXPECT_TRUE(log.empty());
}

// Nothing clears the drag on release: a press and a held move right after it continue
// from the old start with the range saved there.
TEST_P(ChartMouse, TheDragOutlivesTheReleaseUntilAFreeMove)
{
    chart().SetMouseAction(C::maPan);
    Drag({{150, 116}, {170, 116}});
    ExpectRange({-1, 0, 9, 10});
    Mouse(ikMouseDown, 200, 116);
    Mouse(ikMouseMove, 210, 116);
    // 60 pixels from the first start at 150: 60 * 10 / 200 = 3 below the saved 0..10.
    ExpectRange({-3, 0, 7, 10});
    Mouse(ikMouseUp, 210, 116);
    // After a free move a press starts afresh.
    Mouse(ikMouseMove, 100, 116);
    Mouse(ikMouseDown, 100, 116);
    Mouse(ikMouseMove, 100, 116);
    Mouse(ikMouseMove, 120, 116);
    ExpectRange({-4, 0, 6, 10});
    Mouse(ikMouseUp, 120, 116);
}

TEST_P(ChartMouse, APanStepOutsideTheDataAreaDoesNothing)
{
    chart().SetMouseAction(C::maPan);
    Drag({{150, 116}, {20, 116}});
    ExpectRange({0, 0, 10, 10});
    EXPECT_TRUE(log.empty());
}

// The smallest height with a shadow of 10 leaves a data area of no height: there is no
// step to scale by, on either axis.
TEST_P(ChartMouse, APanOnADataAreaOfNoHeightDoesNothing)
{
    Size(kWidth, 58);
    chart().SetShadowWidth(10);
    chart().SetRange(0, 0, 10, 10);
    for (C::MouseActMode mode : {C::maPan, C::maPanHoriz, C::maPanVert}) {
        chart().SetMouseAction(mode);
        Drag({{100, 16}, {120, 16}, {140, 16}});
        ExpectRange({0, 0, 10, 10});
    }
    EXPECT_TRUE(log.empty());
}

// --- Zoom windows ----------------------------------------------------------------------

struct TWindowCase {
    const char* Name;
    C::MouseActMode Mode;
    TPoint From, To;  // world points
    TRange Want;
};

// The window's corners are taken as drawn: from (2, 8) to (6, 4) turns the Y axis upside
// down; maZoomWindPos keeps each axis's direction.
const TWindowCase kWindowCases[] = {
    {"Wind", C::maZoomWind, {2, 8}, {6, 4}, {2, 8, 6, 4}},
    {"WindPos", C::maZoomWindPos, {2, 8}, {6, 4}, {2, 4, 6, 8}},
    {"WindRightToLeft", C::maZoomWind, {6, 4}, {2, 8}, {6, 4, 2, 8}},
    {"WindPosRightToLeft", C::maZoomWindPos, {6, 4}, {2, 8}, {2, 4, 6, 8}},
    {"WindUpward", C::maZoomWind, {1, 2}, {9, 7}, {1, 2, 9, 7}},
};

TEST_P(ChartMouse, AZoomWindowZoomsToItsCornersOnRelease)
{
    for (const TWindowCase& c : kWindowCases) {
        SCOPED_TRACE(c.Name);
        log.clear();
        chart().SetRange(0, 0, 10, 10);
        chart().ClearZoomHistory();
        chart().SetMouseAction(c.Mode);
        Mouse(ikMouseMove, PixX(c.From.X), PixY(c.From.Y));
        Mouse(ikMouseDown, PixX(c.From.X), PixY(c.From.Y));
        EXPECT_EQ(chart().ZoomState(), C::zsDrawWin);
        Mouse(ikMouseMove, PixX(c.To.X), PixY(c.To.Y));
        // The window's moves only draw the band.
        ExpectRange({0, 0, 10, 10});
        Mouse(ikMouseUp, PixX(c.To.X), PixY(c.To.Y));
        EXPECT_EQ(chart().ZoomState(), C::zsNormal);
        ExpectRange(c.Want);
        EXPECT_EQ(log, std::vector<std::string>{"ZoomPan"});
        ExpectZoomEntry(0, c.Want);
        ExpectZoomEntry(-1, {0, 0, 10, 10});
    }
}

TEST_P(ChartMouse, AZoomWindowOpensOnlyInsideAndIsClampedToTheDataArea)
{
    chart().SetMouseAction(C::maZoomWind);
    Drag({{20, 100}, {150, 150}});
    EXPECT_EQ(chart().ZoomState(), C::zsNormal);
    ExpectRange({0, 0, 10, 10});
    // Dragged beyond the right and bottom edges: the window ends at x 250, y 216.
    Drag({{PixX(2), PixY(8)}, {300, 240}});
    ExpectRange({2, 8, 10, 0});
}

TEST_P(ChartMouse, AWindowOfNoWidthOrHeightDoesNotZoom)
{
    chart().SetMouseAction(C::maZoomWind);
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(chart());
    Drag({{100, 100}, {100, 160}});
    Drag({{100, 100}, {160, 100}});
    ExpectRange({0, 0, 10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(chart().ZoomState(), C::zsNormal);
    // The line the band showed is gone again.
    EXPECT_TRUE(orvtest::SamePictures(*before, *orvtest::PictureNow(chart())));
}

TEST_P(ChartMouse, TheRightButtonCancelsTheWindowAndGivesThePictureBack)
{
    chart().SetMouseAction(C::maZoomWind);
    chart().MoveTo(1, 1);
    chart().DrawTo(9, 7);
    chart().ShowGraf();
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(chart());
    Mouse(ikMouseMove, 100, 100);
    Mouse(ikMouseDown, 100, 100);
    for (int32_t x = 110; x <= 320; x += 30)
        Mouse(ikMouseMove, x, x - 40);
    EXPECT_FALSE(orvtest::SamePictures(*before, *orvtest::PictureNow(chart())));
    Mouse(ikMouseUp, 320, 280, mbRight);
    EXPECT_EQ(chart().ZoomState(), C::zsNormal);
    Mouse(ikMouseUp, 320, 280);
    ExpectRange({0, 0, 10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(orvtest::SamePictures(*before, *orvtest::PictureNow(chart())));
}

// A paint between two moves replaces the band's picture: taking the band off must not
// invert the new picture.
TEST_P(ChartMouse, TheBandComesOffCleanlyAfterAPaintInBetween)
{
    chart().SetMouseAction(C::maZoomWind);
    Mouse(ikMouseMove, 100, 100);
    Mouse(ikMouseDown, 100, 100);
    Mouse(ikMouseMove, 150, 150);
    chart().MoveTo(0, 0);
    chart().DrawTo(10, 10);
    chart().ShowGraf();
    Mouse(ikMouseMove, 200, 180);
    Mouse(ikMouseMove, 130, 120);
    chart().ShowGraf();
    Mouse(ikMouseMove, 180, 160);
    Mouse(ikMouseUp, 180, 160, mbRight);
    Mouse(ikMouseUp, 180, 160);
    const std::unique_ptr<TBitmap> after = orvtest::PictureNow(chart());
    chart().ShowGraf();
    EXPECT_TRUE(orvtest::SamePictures(*after, *orvtest::PictureNow(chart())));
}

// The band's bounding box, from the pixels that differ from Before.
TRect ChangedBox(TBitmap& Before, TBitmap& After)
{
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < Before.Height(); ++y)
        for (int32_t x = 0; x < Before.Width(); ++x)
            if (Before.Canvas().Pixel(x, y) != After.Canvas().Pixel(x, y)) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x);
                box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

TEST_P(ChartMouse, AnIsometricWindowIsSquareUnlessAnEdgeCutsIt)
{
    chart().SetIsometric(true);
    chart().SetMouseAction(C::maZoomWind);
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(chart());
    Mouse(ikMouseMove, 100, 100);
    Mouse(ikMouseDown, 100, 100);
    // 40 right and 10 down: 40 down. 40 right and 10 up: 40 up.
    Mouse(ikMouseMove, 140, 110);
    TRect box = ChangedBox(*before, *orvtest::PictureNow(chart()));
    EXPECT_EQ(box.Right - box.Left, box.Bottom - box.Top);
    EXPECT_EQ(box.Top, 100);
    Mouse(ikMouseMove, 140, 90);
    box = ChangedBox(*before, *orvtest::PictureNow(chart()));
    EXPECT_EQ(box.Right - box.Left, box.Bottom - box.Top);
    EXPECT_LT(box.Top, 100);
    EXPECT_GE(box.Bottom, 99);
    // 140 right would reach y 240: the bottom edge at 216 cuts the window.
    Mouse(ikMouseMove, 240, 101);
    box = ChangedBox(*before, *orvtest::PictureNow(chart()));
    EXPECT_GT(box.Right - box.Left, box.Bottom - box.Top);
    EXPECT_LE(box.Bottom, 216);
    Mouse(ikMouseUp, 240, 101, mbRight);
    Mouse(ikMouseUp, 240, 101);
}

// --- Crosshair and label drags ---------------------------------------------------------

struct TPickCase {
    const char* Name;
    TCrossHMode Modes[4];
    TPoint Mouse;
    int32_t Want;
};

// Crosshair 2 has its vertical line at pixel x 100, crosshair 3 its horizontal one at
// pixel y 50 (world 2.5 and 8.3); crosshair 4 sits on both at (200, 150).
const TPickCase kPickCases[] = {
    {"NearerHorizontal", {chOff, chVert, chHoriz, chOff}, {110, 45}, 3},
    {"NearerVertical", {chOff, chVert, chHoriz, chOff}, {103, 60}, 2},
    {"TieToTheLowerNumber", {chOff, chVert, chHoriz, chOff}, {105, 55}, 2},
    {"AllOffGivesOne", {chOff, chOff, chOff, chOff}, {110, 45}, 1},
    {"HorizontalOfBoth", {chOff, chVert, chOff, chBoth}, {130, 152}, 4},
    {"NoDistanceLimit", {chOff, chOff, chHoriz, chOff}, {240, 210}, 3},
};

TEST_P(ChartMouse, TheFirstMovePicksTheNearestLineAndTheNextOnesMoveIt)
{
    chart().SetMouseAction(C::maDragCrossH);
    std::vector<TCrossHair*> moved;
    chart().OnCrossHairMove = [&](TObject* Sender, TCrossHair* Hair) {
        EXPECT_EQ(Sender, &chart());
        moved.push_back(Hair);
    };
    for (const TPickCase& c : kPickCases) {
        SCOPED_TRACE(c.Name);
        moved.clear();
        for (int32_t i = 1; i <= 4; ++i)
            chart().CrossHairSetup(i, clBlack, c.Modes[i - 1], psSolid, 1);
        chart().CrossHairSetPos(1, 9, 9);
        chart().CrossHairSetPos(2, 2.5, 1);
        chart().CrossHairSetPos(3, 9, 8.3);
        chart().CrossHairSetPos(4, 7.5, 3.3);
        Mouse(ikMouseMove, 1, 1);
        Mouse(ikMouseDown, c.Mouse.X, c.Mouse.Y);
        Mouse(ikMouseMove, c.Mouse.X, c.Mouse.Y);
        EXPECT_TRUE(moved.empty());
        // Both coordinates follow the mouse, whatever the mode.
        Mouse(ikMouseMove, PixX(4), PixY(6));
        EXPECT_EQ(moved, std::vector<TCrossHair*>{chart().CrossHair(c.Want)});
        EXPECT_NEAR(chart().CHPosX(c.Want), 4, 1e-9);
        EXPECT_NEAR(chart().CHPosY(c.Want), 6, 1e-9);
        Mouse(ikMouseUp, PixX(4), PixY(6));
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_P(ChartMouse, DraggingAnUnpickedCrossHairPaintsItWhereTheMouseIs)
{
    chart().SetMouseAction(C::maDragCrossH);
    chart().CrossHairSetup(2, clRed, chVert, psSolid, 1);
    chart().CrossHairSetPos(2, 2.5, 1);
    Drag({{100, 100}, {PixX(6), 100}});
    EXPECT_EQ(chart().Picture().Canvas().Pixel(PixX(6), 120) & 0xFFFFFF, 0x0000FF);
    EXPECT_NE(chart().Picture().Canvas().Pixel(100, 120) & 0xFFFFFF, 0x0000FF);
}

TEST_P(ChartMouse, TheNearestTextLabelIsDraggedInItsOwnCoordinates)
{
    chart().SetMouseAction(C::maDragLabel);
    std::vector<TTextLabel*> moved;
    chart().OnTextLabelMove = [&](TObject*, TTextLabel* Label) { moved.push_back(Label); };
    // All labels off: label 1 is dragged, and stays invisible.
    Drag({{100, 100}, {PixX(3), PixY(4)}});
    EXPECT_EQ(moved, std::vector<TTextLabel*>{chart().TextLabels(1)});
    EXPECT_NEAR(chart().TextLabels(1)->PosX(), 3, 1e-9);
    EXPECT_NEAR(chart().TextLabels(1)->PosY(), 4, 1e-9);
    EXPECT_EQ(chart().TextLabels(1)->Mode(), tlOff);

    // Label 5 at world (8, 2), label 7 fixed at pixel (150.4, 60.6): measured from the
    // rounded pixel (150, 61).
    chart().TextLabels(5)->SetMode(tlBox);
    chart().TextLabels(5)->SetPosX(8);
    chart().TextLabels(5)->SetPosY(2);
    chart().TextLabels(7)->SetMode(tlsimple);
    chart().TextLabels(7)->SetAttachToData(false);
    chart().TextLabels(7)->SetPosX(150.4);
    chart().TextLabels(7)->SetPosY(60.6);
    moved.clear();
    Mouse(ikMouseMove, 1, 1);
    Drag({{154, 64}, {170, 80}});
    EXPECT_EQ(moved, std::vector<TTextLabel*>{chart().TextLabels(7)});
    EXPECT_EQ(chart().TextLabels(7)->PosX(), 170);
    EXPECT_EQ(chart().TextLabels(7)->PosY(), 80);
    moved.clear();
    Mouse(ikMouseMove, 1, 1);
    Drag({{PixX(8) - 3, PixY(2) + 4}, {PixX(9), PixY(1)}});
    EXPECT_EQ(moved, std::vector<TTextLabel*>{chart().TextLabels(5)});
    EXPECT_NEAR(chart().TextLabels(5)->PosX(), 9, 1e-9);
    EXPECT_NEAR(chart().TextLabels(5)->PosY(), 1, 1e-9);
}

// --- Position, events and cursor -------------------------------------------------------

TEST_P(ChartMouse, TheMousePositionIsKeptFromInsideTheDataAreaOnly)
{
    Mouse(ikMouseMove, PixX(3), PixY(7));
    EXPECT_NEAR(chart().MousePosX(), 3, 1e-9);
    EXPECT_NEAR(chart().MousePosY(), 7, 1e-9);
    Mouse(ikMouseMove, 20, 230);
    EXPECT_NEAR(chart().MousePosX(), 3, 1e-9);
    EXPECT_NEAR(chart().MousePosY(), 7, 1e-9);
    // The data area's edges are inside.
    Mouse(ikMouseMove, 250, 16);
    EXPECT_NEAR(chart().GetMousePosX(), 10, 1e-9);
    EXPECT_NEAR(chart().GetMousePosY(), 10, 1e-9);
}

TEST_P(ChartMouse, OnlyTheVclEditionReportsEveryMoveInWorldCoordinates)
{
    struct TMoveSeen {
        bool InChart;
        double X, Y;
    };
    std::vector<TMoveSeen> seen;
    chart().OnMouseMoveInChart = [&](TObject*, bool InChart, TShiftState, double X, double Y) {
        seen.push_back({InChart, X, Y});
    };
    Mouse(ikMouseMove, PixX(3), PixY(7));
    Mouse(ikMouseMove, 20, 230);
    if (!Vcl()) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].InChart);
    EXPECT_NEAR(seen[0].X, 3, 1e-9);
    EXPECT_NEAR(seen[0].Y, 7, 1e-9);
    EXPECT_FALSE(seen[1].InChart);
    EXPECT_NEAR(seen[1].X, -1.5, 1e-9);
    EXPECT_NEAR(seen[1].Y, -0.7, 1e-9);
}

TEST_P(ChartMouse, APanMoveFiresItsEventsInOrder)
{
    chart().SetMouseAction(C::maPan);
    chart().OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("MouseDown"); };
    chart().OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { log.push_back("MouseMove"); };
    chart().OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("MouseUp"); };
    chart().OnMouseMoveInChart = [&](TObject*, bool, TShiftState Shift, double, double) {
        log.push_back(Shift.Contains(ssLeft) ? "InChartLeft" : "InChart");
    };
    Drag({{150, 116}, {170, 116}});
    std::vector<std::string> want = {"MouseMove", "MouseDown", "MouseMove", "MouseMove", "ZoomPan", "MouseUp"};
    if (Vcl())
        want = {"MouseMove",
                "InChart",
                "MouseDown",
                "MouseMove",
                "InChartLeft",
                "MouseMove",
                "ZoomPan",
                "InChartLeft",
                "MouseUp"};
    EXPECT_EQ(log, want);
}

TEST_P(ChartMouse, TheScreenCursorFollowsTheModeOverTheDataArea)
{
    const struct {
        C::MouseActMode Mode;
        TCursor Want;
    } cases[] = {
        {C::maNone, crCross},
        {C::maPan, 1},
        {C::maZoomWind, 2},
        {C::maZoomWindPos, 4},
        {C::maZoomDrag, 3},
        {C::maPanHoriz, 1},
        {C::maPanVert, 1},
        {C::maDragCrossH, crDefault},
        {C::maDragLabel, crDefault},
    };
    for (const auto& c : cases) {
        chart().SetMouseAction(c.Mode);
        Mouse(ikMouseMove, 150, 100);
        EXPECT_EQ(ScreenCursor(), c.Want) << C::MouseActModeNames[c.Mode];
        // Outside the data area, on the chart.
        Mouse(ikMouseMove, 20, 100);
        EXPECT_EQ(ScreenCursor(), crDefault) << C::MouseActModeNames[c.Mode];
    }
    chart().SetMouseAction(C::maPan);
    chart().SetMouseCursorFixed(true);
    Mouse(ikMouseMove, 150, 100);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// Only the VCL edition hears the mouse leave the chart; the CLX chart leaves its cursor set.
TEST_P(ChartMouse, LeavingTheChartResetsTheCursorInTheVclEdition)
{
    chart().SetMouseAction(C::maZoomDrag);
    Mouse(ikMouseMove, 150, 100);
    EXPECT_EQ(ScreenCursor(), 3);
    Mouse(ikMouseMove, kWidth + 10, 100);
    EXPECT_EQ(ScreenCursor(), Vcl() ? crDefault : 3);
}

TEST(ChartCursors, TheVclChartFillsTheFourSlots)
{
    vcl::TRChart chart(nullptr);
    const char* const names[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    for (TCursor slot = 1; slot <= 4; ++slot) {
        TCursorImage want;
        ASSERT_TRUE(vcl::LoadCursorResource(names[slot - 1], want));
        ASSERT_NE(Screen().Cursors(slot), nullptr) << slot;
        EXPECT_EQ(*Screen().Cursors(slot), want) << slot;
    }
}

// --- MouseBox --------------------------------------------------------------------------

TEST_P(ChartMouse, MouseBoxReturnsTheOrderedRectangleFromPressToRelease)
{
    // Both corners outside the data area, taken as given; drawn either way round.
    const TPoint corners[][2] = {{{20, 230}, {255, 8}}, {{255, 8}, {20, 230}}};
    for (const auto& c : corners) {
        Mouse(ikMouseMove, c[0].X, c[0].Y, mbLeft, false);
        Mouse(ikMouseDown, c[0].X, c[0].Y, mbLeft, false);
        Mouse(ikMouseMove, 150, 150, mbLeft, false);
        Mouse(ikMouseMove, c[1].X, c[1].Y, mbLeft, false);
        Mouse(ikMouseUp, c[1].X, c[1].Y, mbLeft, false);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(chart().MouseBox(x1, y1, x2, y2));
        EXPECT_NEAR(x1, -1.5, 1e-9);
        EXPECT_NEAR(y1, -0.7, 1e-9);
        EXPECT_NEAR(x2, 10.25, 1e-9);
        EXPECT_NEAR(y2, 10.4, 1e-9);
        EXPECT_EQ(chart().MouseBoxState(), C::msNormal);
    }
}

struct TBoxEnd {
    const char* Name;
    // Posts what ends the wait, after the press and two moves.
    std::function<void(C&)> Post;
    bool Press = true;
};

// Every way of ending the wait but a release returns false and leaves the picture as it
// was before the band.
TEST_P(ChartMouse, MouseBoxEndsWithFalseWhenCancelledAbortedOrTerminated)
{
    const TBoxEnd ends[] = {
        {"RightPressFirst", [this](C&) { Mouse(ikMouseDown, 100, 100, mbRight, false); }, false},
        {"RightRelease", [this](C&) { Mouse(ikMouseUp, 160, 170, mbRight, false); }},
        {"Abort", [](C& Chart) { Application().Post([&Chart] { Chart.MouseBoxAbort(); }); }},
        {"Terminate", [](C&) { Application().Post([] { Application().Terminate(); }); }},
    };
    chart().MoveTo(0, 0);
    chart().DrawTo(10, 10);
    chart().ShowGraf();
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(chart());
    for (const TBoxEnd& e : ends) {
        SCOPED_TRACE(e.Name);
        if (e.Press) {
            Mouse(ikMouseMove, 100, 100, mbLeft, false);
            Mouse(ikMouseDown, 100, 100, mbLeft, false);
            Mouse(ikMouseMove, 150, 160, mbLeft, false);
            Mouse(ikMouseMove, 160, 170, mbLeft, false);
        }
        e.Post(chart());
        double x1 = 7, y1 = 7, x2 = 7, y2 = 7;
        EXPECT_FALSE(chart().MouseBox(x1, y1, x2, y2));
        EXPECT_EQ(x1, 7);
        EXPECT_EQ(chart().MouseBoxState(), C::msNormal);
        Application().Restart();
        // What is left of the queue (a release after an abort) is handled here, and no
        // button stays down.
        Mouse(ikMouseUp, 160, 170, mbLeft);
        Mouse(ikMouseUp, 160, 170, mbRight);
        EXPECT_TRUE(orvtest::SamePictures(*before, *orvtest::PictureNow(chart())));
    }
}

// The form closes while the band is drawn: the wait ends without touching the chart.
TEST_P(ChartMouse, MouseBoxEndsWhenTheChartIsDestroyedMeanwhile)
{
    const std::function<void(orvtest::TPlaced<C>&)> destroyers[] = {
        [](orvtest::TPlaced<C>& P) { Application().ReleaseComponent(*P.Control); },
        [](orvtest::TPlaced<C>& P) { Application().Post([&P] { P.Form.reset(); }); },
    };
    for (const auto& destroy : destroyers) {
        orvtest::TPlaced<C> q = Editions::Place(GetParam(), kWidth, kHeight);
        std::swap(p, q);
        Mouse(ikMouseMove, 100, 100, mbLeft, false);
        Mouse(ikMouseDown, 100, 100, mbLeft, false);
        Mouse(ikMouseMove, 150, 160, mbLeft, false);
        destroy(p);
        Mouse(ikMouseMove, 170, 180, mbLeft, false);
        std::shared_ptr<const bool> alive = p->AliveFlag();
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_FALSE(p->MouseBox(x1, y1, x2, y2));
        EXPECT_FALSE(*alive);
        Application().ProcessMessages();
        std::swap(p, q);
        Mouse(ikMouseUp, 1, 1);
    }
}

TEST_P(ChartMouse, MouseBoxRefusesToNest)
{
    bool inner = true;
    C::MouseBoxStateType during = C::msNormal;
    Application().Post([&] {
        during = chart().MouseBoxState();
        double a, b, c, d;
        inner = chart().MouseBox(a, b, c, d);
        chart().MouseBoxAbort();
    });
    double x1, y1, x2, y2;
    EXPECT_FALSE(chart().MouseBox(x1, y1, x2, y2));
    EXPECT_EQ(during, C::msFirstCorner);
    EXPECT_FALSE(inner);
}

// The wait sleeps between messages: while a 30 ms timer is pending the loop goes idle a
// few times, not once per spin.
TEST_P(ChartMouse, MouseBoxWaitsInsteadOfSpinning)
{
    int idles = 0;
    Application().OnIdle = [&](TObject*) { ++idles; };
    const uint32_t timer = Application().SetTimer(30, [&] { chart().MouseBoxAbort(); });
    double x1, y1, x2, y2;
    EXPECT_FALSE(chart().MouseBox(x1, y1, x2, y2));
    Application().KillTimer(timer);
    Application().OnIdle = nullptr;
    EXPECT_GE(idles, 1);
    EXPECT_LT(idles, 50);
}

// --- Crosshair accessors and form files ------------------------------------------------

TEST_P(ChartMouse, CHPosReadsAndWritesTheCrossHairsQuietly)
{
    int changes = 0;
    for (int32_t i = 1; i <= 4; ++i)
        chart().CrossHair(i)->OnChange = [&](TObject*) { ++changes; };
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(chart());
    chart().SetCHPosX(1, 5);
    chart().SetCHPosY(1, 2);
    EXPECT_EQ(chart().CHPosX(1), 5);
    EXPECT_EQ(chart().GetCHPosY(1), 2);
    // Off: stored, nothing drawn.
    EXPECT_TRUE(orvtest::SamePictures(*before, *orvtest::PictureNow(chart())));
    for (int32_t index : {0, 5, -1}) {
        chart().SetCHPosX(index, 3);
        EXPECT_EQ(chart().CHPosX(index), 0) << index;
        EXPECT_EQ(chart().CHPosY(index), 0) << index;
    }
    EXPECT_EQ(changes, 0);
    chart().CrossHairSetup(1, clRed, chVert, psSolid, 1);
    EXPECT_EQ(chart().Picture().Canvas().Pixel(PixX(5), 100) & 0xFFFFFF, 0x0000FF);
    chart().SetCHPosX(1, 7);
    EXPECT_EQ(chart().Picture().Canvas().Pixel(PixX(7), 100) & 0xFFFFFF, 0x0000FF);
    EXPECT_NE(chart().Picture().Canvas().Pixel(PixX(5), 100) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(changes, 0);
}

TEST_P(ChartMouse, TheCrossHairsRoundTripThroughAFormFile)
{
    const TEdition edition = GetParam().Edition;
    p.Form->SetName("Main");
    chart().SetName("Chart1");
    TCrossHair& hair = *chart().CrossHair(3);
    hair.SetPosX(2.5);
    hair.SetPosY(-4);
    hair.SetColor(clRed);
    hair.SetMode(chBoth);
    hair.SetLineType(psDot);
    hair.SetLineWid(3);
    const std::string written = WriteComponentText(*p.Form, edition);
    EXPECT_NE(written.find("    CrossHair3.Mode = chBoth\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    CrossHair3.PosY = -4\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    CrossHair1.Mode = chOff\n"), std::string::npos) << written;
    // The chart's own change handler is not a stored event.
    EXPECT_EQ(written.find("OnChange"), std::string::npos) << written;

    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(written, edition);
    auto* back = dynamic_cast<C*>(read->FindComponent("Chart1"));
    ASSERT_NE(back, nullptr);
    const TCrossHair& b = *back->CrossHair(3);
    EXPECT_EQ(b.PosX(), 2.5);
    EXPECT_EQ(b.PosY(), -4);
    EXPECT_EQ(b.Color(), clRed);
    EXPECT_EQ(b.Mode(), chBoth);
    EXPECT_EQ(b.LineType(), psDot);
    EXPECT_EQ(b.LineWid(), 3);
    EXPECT_EQ(back->CrossHair(1)->Mode(), chOff);
    EXPECT_EQ(WriteComponentText(*read, edition), written);
    // The read crosshair still notifies its own chart.
    EXPECT_TRUE(static_cast<bool>(back->CrossHair(3)->OnChange));
}

}  // namespace
}  // namespace orv
