// The polar chart's mouse in each edition, driven through the application's queue: the
// drags of MouseAction (started by the first move), the picking of crosshairs and labels,
// the pointer's polar position, and the modal rubber band of MouseBox with its XOR drawing
// and the ways it ends.
#include "orvikon/charts/polchart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvikon/framework/application.h"

#include "tests/charts/polchart_testutil.h"
#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"

namespace orv {
namespace {

using test::TClxPolChart;
using test::TVclPolChart;
using Editions = orvtest::TControlEditions<TCustomPolChart, TVclPolChart, TClxPolChart>;

// XOR with white flips every colour bit, and a second XOR restores the pixel. Expected band
// colours are therefore the colour underneath XOR this value.
constexpr TColor kXorWhite = 0xFFFFFF;

// Each edition's test class keeps its own counter. The pointer cast yields null for the other
// edition; the reference cast throws if the chart is neither.
int PaintsOf(const TCustomPolChart& Chart)
{
    if (const auto* v = dynamic_cast<const TVclPolChart*>(&Chart)) return v->Paints;
    return dynamic_cast<const TClxPolChart&>(Chart).Paints;
}

// Uses the pole and scale of the moment, so the answer changes after a pan, a zoom or a new shadow
// width.
TPoint PixelOf(const TCustomPolChart& Chart, double Rad, double Phi)
{
    TPoint p;
    Chart.R2M(Rad, Phi, p.X, p.Y);
    return p;
}

struct TPolar {
    double Rad = 0;
    double Phi = 0;
};

// The inverse of PixelOf. The tests place things by pixel through this function and check them by
// going back through PixelOf.
TPolar PolarOf(const TCustomPolChart& Chart, int32_t X, int32_t Y)
{
    TPolar p;
    Chart.M2R(X, Y, p.Rad, p.Phi);
    return p;
}

// The 240 x 160 chart has its pole at (120, 80) and 80 pixels per radius unit.
class PolChartMouse : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    // Only queues the input. Whatever a MouseBox is to receive must be posted before the call,
    // because MouseBox runs its own loop and does not return until it has ended.
    void Post(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button = mbLeft)
    {
        orvtest::PostMouse(*p.Form, Kind, X, Y, Button);
    }
    // The handlers have run when this returns, so the state can be checked right after it.
    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button = mbLeft)
    {
        Post(Kind, X, Y, Button);
        Application().ProcessMessages();
    }
    // Runs Check inside a running MouseBox, after the input posted before it.
    void Later(std::function<void()> Check) { Application().Post(std::move(Check)); }
    // Reads the picture as it stands, with any band drawn on it.
    TColor PixelNow(int32_t X, int32_t Y) { return p->Picture().Canvas().Pixel(X, Y); }

    orvtest::TPlaced<TCustomPolChart> p = Editions::Place(GetParam(), 240, 160);
};
INSTANTIATE_TEST_SUITE_P(, PolChartMouse, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// --- Drags of MouseAction -----------------------------------------------------------------

struct TPanCase {
    TpcTypes::TpcMouseActMode Action;
    int32_t CenterX, CenterY;  // after the moves (110, 50) and (130, 60) from the pole (120, 80)
};
// The first move only sets the starting point, so the pan is the difference between the two moves,
// (20, 10), and not the (30, 10) from the press. maPanHoriz drops the vertical part and maPanVert
// the horizontal one.
constexpr TPanCase kPanCases[] = {
    {TpcTypes::maPan, 140, 90},
    {TpcTypes::maPanHoriz, 140, 80},
    {TpcTypes::maPanVert, 120, 90},
    {TpcTypes::maNone, 120, 80},
};

TEST_P(PolChartMouse, APanStartsOnTheFirstMoveAndStepsFromThere)
{
    for (const TPanCase& c : kPanCases) {
        SCOPED_TRACE(TpcTypes::TpcMouseActModeNames[c.Action]);
        // The case before has moved the pole, so each case puts it back.
        p->SetCenterX(120);
        p->SetCenterY(80);
        p->SetMouseAction(c.Action);
        int events = 0, paintsAtEvent = -1;
        p->OnZoomPan = [&](TObject*) {
            ++events;
            paintsAtEvent = PaintsOf(*p);
        };
        Mouse(ikMouseMove, 100, 50);
        Mouse(ikMouseDown, 100, 50);
        // Taken after the press, so that only paints caused by the moves are counted.
        const int paints = PaintsOf(*p);
        Mouse(ikMouseMove, 110, 50);
        // The starting move shifts nothing and paints nothing.
        EXPECT_EQ(p->CenterX(), 120);
        EXPECT_EQ(p->CenterY(), 80);
        EXPECT_EQ(PaintsOf(*p), paints);
        Mouse(ikMouseMove, 130, 60);
        EXPECT_EQ(p->CenterX(), c.CenterX);
        EXPECT_EQ(p->CenterY(), c.CenterY);
        const bool moves = c.Action != TpcTypes::maNone;
        EXPECT_EQ(events, moves ? 1 : 0);
        EXPECT_EQ(PaintsOf(*p), paints + (moves ? 1 : 0));
        // The event comes after the repaint.
        if (moves) {
            EXPECT_EQ(paintsAtEvent, paints + 1);
        }
        Mouse(ikMouseUp, 130, 60);
        // This move, with no button held, ends the drag; otherwise the next case would continue
        // it.
        Mouse(ikMouseMove, 130, 60);
    }
}

TEST_P(PolChartMouse, TheHostsHandlersRunBeforeTheChartReacts)
{
    p->SetMouseAction(TpcTypes::maPan);
    std::vector<int32_t> seen;
    // Records the centre that the host's handler sees before the chart acts on the same move. The
    // move to 130 still sees 120 and then pans to 150; the move to 150 sees 150 and then pans to
    // 170.
    p->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { seen.push_back(p->CenterX()); };
    Mouse(ikMouseDown, 100, 50);
    Mouse(ikMouseMove, 100, 50);
    Mouse(ikMouseMove, 130, 50);
    Mouse(ikMouseMove, 150, 50);
    EXPECT_EQ(seen, (std::vector<int32_t>{120, 120, 150}));
    EXPECT_EQ(p->CenterX(), 170);
    // In a MouseBox the host's press handler runs before the first corner is taken: a
    // MouseBoxAbort there leaves nothing to take.
    p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { p->MouseBoxAbort(); };
    // Releases the button of the drag above, so the posted press begins a new sequence.
    Mouse(ikMouseUp, 150, 50);
    Post(ikMouseDown, 10, 10);
    Post(ikMouseUp, 60, 40);
    double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
    EXPECT_FALSE(p->MouseBox(r1, f1, r2, f2));
}

// A move outside neither pans nor changes the remembered point. When the pointer comes back, the
// whole way from the last point inside is applied at once.
TEST_P(PolChartMouse, APanOutsideTheChartAreaWaitsForThePointerToComeBack)
{
    p->SetShadowWidth(10);  // the chart area: 0..230 x 0..150
    p->SetMouseAction(TpcTypes::maPan);
    int events = 0;
    p->OnZoomPan = [&](TObject*) { ++events; };
    Mouse(ikMouseDown, 100, 50);
    Mouse(ikMouseMove, 100, 50);
    const int32_t cx = p->CenterX(), cy = p->CenterY();
    // One pixel past the right, bottom and left edges, and one point far off.
    for (const TPoint out : {Point(231, 60), Point(120, 151), Point(-1, 60), Point(300, 300)}) {
        Mouse(ikMouseMove, out.X, out.Y);
        EXPECT_EQ(p->CenterX(), cx) << out.X << "," << out.Y;
        EXPECT_EQ(p->CenterY(), cy) << out.X << "," << out.Y;
    }
    EXPECT_EQ(events, 0);
    Mouse(ikMouseMove, 230, 150);  // the far corner still belongs to the area
    // 230 - 100 and 150 - 50, measured from the last point inside the area.
    EXPECT_EQ(p->CenterX(), cx + 130);
    EXPECT_EQ(p->CenterY(), cy + 100);
    EXPECT_EQ(events, 1);
}

TEST_P(PolChartMouse, ThePanIsNotHeldByTheCentreSetterOrAutoRedraw)
{
    p->SetAutoRedraw(false);
    p->SetMouseAction(TpcTypes::maPan);
    // Both values are within the setters' limit, so the drag starts from exactly (400, 300).
    p->SetCenterX(400);
    p->SetCenterY(300);
    Mouse(ikMouseDown, 10, 10);
    Mouse(ikMouseMove, 10, 10);
    const int paints = PaintsOf(*p);
    Mouse(ikMouseMove, 239, 159);
    // The setters would hold the centre at twice the size, (480, 320).
    EXPECT_EQ(p->CenterX(), 400 + 229);
    EXPECT_EQ(p->CenterY(), 300 + 149);
    // The drag repaints once even though AutoRedraw is off.
    EXPECT_EQ(PaintsOf(*p), paints + 1);
    // The repaint took the new pole.
    EXPECT_EQ(PixelOf(*p, p->RangeLow(), 0), Point(629, 449));
}

struct TZoomCase {
    double Start;
    int32_t Y0, Y1;
    double Magnified;  // Start - (Y1 - Y0) / 160, within 0.01..1000
};
// Dragging up magnifies and dragging down shrinks: 1 + 80 / 160 = 1.5 and 1 - 40 / 160 = 0.75. The
// last two rows run past the limits: 0.2 - 1 = -0.8 is held at 0.01, and 999.5 + 159 / 160 is held
// at 1000.
constexpr TZoomCase kZoomCases[] = {
    {1, 100, 20, 1.5},
    {1, 100, 140, 0.75},
    {0.2, 0, 160, 0.01},
    {999.5, 159, 0, 1000},
};

TEST_P(PolChartMouse, ZoomDragChangesTheFactorByOneOverTheFullHeight)
{
    p->SetMouseAction(TpcTypes::maZoomDrag);
    for (const TZoomCase& c : kZoomCases) {
        SCOPED_TRACE(c.Start);
        p->SetMagFactor(c.Start);
        int events = 0;
        p->OnZoomPan = [&](TObject*) { ++events; };
        Mouse(ikMouseDown, 100, c.Y0);
        Mouse(ikMouseMove, 100, c.Y0);
        // As with a pan, the first move only notes where the drag starts.
        EXPECT_EQ(events, 0);
        Mouse(ikMouseMove, 100, c.Y1);
        EXPECT_DOUBLE_EQ(p->MagFactor(), c.Magnified);
        EXPECT_EQ(events, 1);
        // The scale of the repaint is the new one: 80 pixels per unit at factor 1.
        EXPECT_DOUBLE_EQ(static_cast<double>(p->ScaleX()), 80 * c.Magnified);
        Mouse(ikMouseUp, 100, c.Y1);
        // A move over the chart without the button ends the drag.
        Mouse(ikMouseMove, 100, 100);
    }
}

// The mouse handler of the VCL chart, to be called on a control of no size.
class TProbePolChart : public vcl::TPolChart {
public:
    using TCustomPolChart::MouseMove;
    using TPolChart::TPolChart;
};

// Calls the handler directly, without a form or the queue. The first call starts the drag and the
// second would be a step of 0 / 0; a factor that is not a number would compare unequal to 1.
TEST(PolChartMouseNoSize, AZoomStepOnAControlOfNoHeightIsSkipped)
{
    TProbePolChart chart(nullptr);
    chart.SetBounds(0, 0, 0, 0);
    chart.SetMouseAction(TpcTypes::maZoomDrag);
    chart.MouseMove(TShiftState{ssLeft}, 0, 0);
    chart.MouseMove(TShiftState{ssLeft}, 0, 0);
    EXPECT_EQ(chart.MagFactor(), 1);
}

// --- Picking and dragging crosshairs and labels ---------------------------------------------

struct TCrossPickCase {
    const char* Name;
    // Entry i - 1 holds the mode of crosshair i, as in kCrossAt.
    TpcTypes::TpcCrossHMode Modes[4];
    TPoint Pointer;
    int32_t Picked;
};
// Crosshairs 1..4 at the pixels (50, 50), (150, 100), (200, 20) and (30, 140).
const TPoint kCrossAt[4] = {Point(50, 50), Point(150, 100), Point(200, 20), Point(30, 140)};
// The distance is to the nearer of a crosshair's two lines, not to its centre. In "only ortho
// competes" the polar crosshair 2 is as near as 3 and has the lower number, yet loses. In "none
// ortho" the pointer is right on 4, yet 1 is taken as the default.
const TCrossPickCase kCrossPickCases[] = {
    // 2's vertical line is 5 pixels away, 1's horizontal line 10.
    {"vertical nearer", {TpcTypes::chOrtho, TpcTypes::chOrtho, TpcTypes::chOff, TpcTypes::chOff}, Point(145, 60), 2},
    // Both 10 pixels away: the lower number.
    {"tie", {TpcTypes::chOrtho, TpcTypes::chOrtho, TpcTypes::chOff, TpcTypes::chOff}, Point(140, 60), 1},
    // 2's horizontal line and 3's vertical line are both 5 away.
    {"tie across lines", {TpcTypes::chOff, TpcTypes::chOrtho, TpcTypes::chOrtho, TpcTypes::chOff}, Point(195, 95), 2},
    {"only ortho competes",
     {TpcTypes::chOff, TpcTypes::chPolar, TpcTypes::chOrtho, TpcTypes::chOff},
     Point(195, 95),
     3},
    {"none ortho", {TpcTypes::chPolar, TpcTypes::chPolar, TpcTypes::chOff, TpcTypes::chPolar}, Point(30, 140), 1},
    {"last one", {TpcTypes::chOrtho, TpcTypes::chOrtho, TpcTypes::chOrtho, TpcTypes::chOrtho}, Point(31, 139), 4},
};

TEST_P(PolChartMouse, TheNearestOrthoCrosshairIsDragged)
{
    for (const TCrossPickCase& c : kCrossPickCases) {
        SCOPED_TRACE(c.Name);
        for (int32_t i = 1; i <= 4; ++i) {
            const TPolar at = PolarOf(*p, kCrossAt[i - 1].X, kCrossAt[i - 1].Y);
            p->CrossHair(i)->SetPosition(at.Rad, at.Phi);
            p->CrossHair(i)->SetMode(c.Modes[i - 1]);
            // The distances in the table hold only if each polar position maps back to its exact
            // pixel.
            ASSERT_EQ(PixelOf(*p, at.Rad, at.Phi), kCrossAt[i - 1]);
        }
        p->SetMouseAction(TpcTypes::maDragCrossH);
        std::vector<TpcCrossHair*> moved;
        int paintsAtEvent = -1;
        p->OnCrossHairMove = [&](TObject*, TpcCrossHair* Hair) {
            moved.push_back(Hair);
            paintsAtEvent = PaintsOf(*p);
        };
        int changes = 0;
        std::vector<TNotifyEvent> chartsOwn;
        for (int32_t i = 1; i <= 4; ++i) {
            // The handler already set on the crosshair is copied before it is replaced, and the
            // counting wrapper still calls it. The wrappers go in after the setup above, so its
            // setter calls are not counted.
            TNotifyEvent own = p->CrossHair(i)->OnChange;
            chartsOwn.push_back(own);
            p->CrossHair(i)->OnChange = [&changes, own](TObject* Sender) {
                ++changes;
                if (own) own(Sender);
            };
        }
        Mouse(ikMouseDown, c.Pointer.X, c.Pointer.Y);
        Mouse(ikMouseMove, c.Pointer.X, c.Pointer.Y);
        EXPECT_TRUE(moved.empty());
        // The crosshair jumps to the pointer itself; it is not shifted by the distance moved, as a
        // pan is.
        Mouse(ikMouseMove, 120, 90);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0], p->CrossHair(c.Picked));
        // Equal counts mean that no paint follows the event.
        EXPECT_EQ(paintsAtEvent, PaintsOf(*p));
        for (int32_t i = 1; i <= 4; ++i) {
            const TpcCrossHair& h = *p->CrossHair(i);
            EXPECT_EQ(PixelOf(*p, h.PosRad(), h.PosPhi()), i == c.Picked ? Point(120, 90) : kCrossAt[i - 1]) << i;
        }
        // Written past the setters: no OnChange.
        EXPECT_EQ(changes, 0);
        Mouse(ikMouseUp, 120, 90);
        Mouse(ikMouseMove, 120, 90);
        // The wrappers refer to the local counter, so they must be gone before this round ends.
        for (int32_t i = 1; i <= 4; ++i)
            p->CrossHair(i)->OnChange = chartsOwn[i - 1];
    }
}

// The meaning of Rad and Phi depends on Attached. In the row {6, 150, 120, true} they are the
// pixel (150, 120), which the test turns into a polar position before setting it.
struct TLabelAt {
    int32_t Index;
    double Rad, Phi;  // pixels of an unattached label
    bool Attached;    // then at the polar position of the pixel (Rad, Phi)
};
struct TLabelPickCase {
    const char* Name;
    std::vector<TLabelAt> Labels;  // every other label is off
    TPoint Pointer;
    int32_t Picked;
};

TEST_P(PolChartMouse, TheNearestLabelThatIsOnIsDragged)
{
    // Ties go to the lower number, and label 1 is the default when all are off. In "half to even"
    // label 1 is one pixel away and label 2 none; rounding 40.5 up to 41 would make a tie and pick
    // 1.
    const TLabelPickCase cases[] = {
        {"tie", {{3, 40, 40, false}, {5, 60, 40, false}}, Point(50, 40), 3},
        {"nearer", {{3, 40, 40, false}, {5, 60, 40, false}}, Point(52, 40), 5},
        {"all off", {}, Point(52, 40), 1},
        // 40.5 rounds to 40: label 2 lies nearer.
        {"half to even", {{1, 40.5, 40, false}, {2, 41, 40, false}}, Point(41, 40), 2},
        {"attached", {{6, 150, 120, true}, {7, 140, 0, false}}, Point(148, 118), 6},
        {"both ways", {{8, 20, 20, false}, {9, 200, 150, true}, {10, 100, 100, false}}, Point(190, 140), 9},
    };
    p->SetMouseAction(TpcTypes::maDragLabel);
    for (const TLabelPickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Labels switched on by the case before would otherwise compete as well.
        for (int32_t i = 1; i <= TCustomPolChart::kTextLabels; ++i)
            p->TextLabel(i)->SetMode(TpcTypes::tlOff);
        for (const TLabelAt& l : c.Labels) {
            TpcTextLabel& label = *p->TextLabel(l.Index);
            label.SetAttachToData(l.Attached);
            // M2R takes whole pixels, hence the casts. An unattached label keeps its fraction,
            // which the rounding case needs.
            const TPolar at = l.Attached ? PolarOf(*p, static_cast<int32_t>(l.Rad), static_cast<int32_t>(l.Phi))
                                         : TPolar{l.Rad, l.Phi};
            label.SetPosRad(at.Rad);
            label.SetPosPhi(at.Phi);
            label.SetMode(TpcTypes::tlBox);
        }
        TpcTextLabel* moved = nullptr;
        p->OnTextLabelMove = [&](TObject*, TpcTextLabel* Label) { moved = Label; };
        Mouse(ikMouseDown, c.Pointer.X, c.Pointer.Y);
        Mouse(ikMouseMove, c.Pointer.X, c.Pointer.Y);
        EXPECT_EQ(moved, nullptr);
        Mouse(ikMouseMove, 77, 33);
        const TpcTextLabel& picked = *p->TextLabel(c.Picked);
        EXPECT_EQ(moved, &picked);
        // An attached label stores a polar position, so it is checked through its pixel. An
        // unattached one stores the pixel itself.
        if (picked.AttachToData()) {
            EXPECT_EQ(PixelOf(*p, picked.PosRad(), picked.PosPhi()), Point(77, 33));
        } else {
            EXPECT_EQ(picked.PosRad(), 77);
            EXPECT_EQ(picked.PosPhi(), 33);
        }
        Mouse(ikMouseUp, 77, 33);
        Mouse(ikMouseMove, 77, 33);
    }
}

TEST_P(PolChartMouse, AMoveWithoutTheLeftButtonEndsTheDrag)
{
    p->SetMouseAction(TpcTypes::maPan);
    Mouse(ikMouseDown, 100, 50);
    Mouse(ikMouseMove, 100, 50);
    Mouse(ikMouseUp, 100, 50);
    Mouse(ikMouseMove, 110, 60);  // ends the drag
    Mouse(ikMouseDown, 110, 60);
    // If the old drag were still alive, this move would pan. As a start it leaves the centre at
    // 120, and the next move adds (10, 5).
    Mouse(ikMouseMove, 140, 70);  // starts a new one here
    EXPECT_EQ(p->CenterX(), 120);
    Mouse(ikMouseMove, 150, 75);
    EXPECT_EQ(p->CenterX(), 130);
    EXPECT_EQ(p->CenterY(), 85);
    // The right button drags nothing.
    Mouse(ikMouseUp, 150, 75);
    Mouse(ikMouseMove, 150, 75);
    Mouse(ikMouseDown, 150, 75, mbRight);
    Mouse(ikMouseMove, 160, 75);
    Mouse(ikMouseMove, 170, 75);
    EXPECT_EQ(p->CenterX(), 130);
    Mouse(ikMouseUp, 170, 75, mbRight);
}

// --- The pointer's polar position -------------------------------------------------------------

TEST_P(PolChartMouse, ThePointerPositionIsKeptFromInsideTheChartArea)
{
    // Comes before the positions below are worked out, because the shadow changes the scale. The
    // area's right edge is then 230.
    p->SetShadowWidth(10);
    struct TReport {
        bool InChart;
        double Rad, Phi;
    };
    std::vector<TReport> reports;
    // The event reports every move, also outside the area and with the position there, whereas
    // MousePosRad and MousePosPhi keep the last position inside.
    p->OnMouseMoveInChart = [&](TObject*, bool InChart, TShiftState, double Rad, double Phi) {
        reports.push_back({InChart, Rad, Phi});
    };
    EXPECT_EQ(p->MousePosRad(), 0);
    EXPECT_EQ(p->MousePosPhi(), 0);
    const TPolar inside = PolarOf(*p, 100, 50), corner = PolarOf(*p, 230, 150), outside = PolarOf(*p, 235, 50);
    // The expected values come from the same M2R call on the same pixels, so exact equality is
    // right.
    Mouse(ikMouseMove, 100, 50);
    EXPECT_EQ(p->MousePosRad(), inside.Rad);
    EXPECT_EQ(p->MousePosPhi(), inside.Phi);
    Mouse(ikMouseMove, 235, 50);
    EXPECT_EQ(p->MousePosRad(), inside.Rad);
    EXPECT_EQ(p->MousePosPhi(), inside.Phi);
    // The far corner (230, 150) still counts as inside.
    Mouse(ikMouseMove, 230, 150);
    EXPECT_EQ(p->MousePosRad(), corner.Rad);
    EXPECT_EQ(p->MousePosPhi(), corner.Phi);
    // Only the VCL edition has the raw message.
    if (GetParam().Edition == edClx) {
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0].InChart);
    EXPECT_EQ(reports[0].Rad, inside.Rad);
    EXPECT_FALSE(reports[1].InChart);
    EXPECT_EQ(reports[1].Rad, outside.Rad);
    EXPECT_EQ(reports[1].Phi, outside.Phi);
    EXPECT_TRUE(reports[2].InChart);
}

// --- MouseBox ---------------------------------------------------------------------------------

TEST_P(PolChartMouse, MouseBoxAnswersTheCornersOfTheRectangle)
{
    // A pan is set up so that a drag running during the MouseBox would show as a moved centre.
    p->SetMouseAction(TpcTypes::maPan);
    TpcTypes::TpcMouseActMode during = TpcTypes::maPan;
    Post(ikMouseMove, 10, 10);
    Post(ikMouseDown, 10, 10);
    // Runs inside MouseBox, between the press and the moves. The action is maNone for that time
    // and comes back when MouseBox returns.
    Later([&] { during = p->MouseAction(); });
    Post(ikMouseMove, 30, 20);
    Post(ikMouseMove, 60, 40);
    Post(ikMouseUp, 60, 40);
    double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
    ASSERT_TRUE(p->MouseBox(r1, f1, r2, f2));
    EXPECT_EQ(during, TpcTypes::maNone);
    EXPECT_EQ(p->MouseAction(), TpcTypes::maPan);
    // No drag ran meanwhile.
    EXPECT_EQ(p->CenterX(), 120);
    EXPECT_EQ(p->CenterY(), 80);
    // The first corner is where the button went down, the second where it came up.
    EXPECT_EQ(PixelOf(*p, r1, f1), Point(10, 10));
    EXPECT_EQ(PixelOf(*p, r2, f2), Point(60, 40));
}

TEST_P(PolChartMouse, TheRightButtonCancelsMouseBox)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<TInputKind, TMouseButton>> Input;
    };
    // One case cancels before any corner is taken, the other after the left press has set one and
    // a band may be showing.
    const TCase cases[] = {
        {"right press", {{ikMouseDown, mbRight}, {ikMouseUp, mbRight}}},
        {"right release", {{ikMouseDown, mbLeft}, {ikMouseMove, mbLeft}, {ikMouseUp, mbRight}}},
    };
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(*p);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int32_t x = 10;
        // Each event lies 20 pixels to the right of the one before, so the second case has a band
        // with some width.
        for (const auto& [kind, button] : c.Input)
            Post(kind, x += 20, 30, button);
        double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
        EXPECT_FALSE(p->MouseBox(r1, f1, r2, f2));
        // A cancelled MouseBox leaves the caller's values alone; 7 is only a mark to recognise
        // them by.
        EXPECT_EQ(r1, 7);
        EXPECT_EQ(f1, 7);
        EXPECT_EQ(r2, 7);
        EXPECT_EQ(f2, 7);
        // Any trace of the band left behind would make the pictures differ.
        EXPECT_TRUE(orvtest::SamePictures(*orvtest::PictureNow(*p), *before));
    }
}

TEST_P(PolChartMouse, TheBandStaysInTheChartAreaButTheReleaseDoesNot)
{
    p->SetShadowWidth(10);  // the chart area: 0..230 x 0..150
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(*p);
    const TColor under = before->Canvas().Pixel(229, 100);
    TColor shown = 0, beyond = 0;
    Post(ikMouseDown, 100, 50);
    Post(ikMouseMove, 300, 200);
    // Looks at the picture while the button is still down. The corner (300, 200) is drawn at (230,
    // 150), so column 229 is flipped while column 235, beyond the area, is untouched.
    Later([&] {
        // The band's right column is the clamped corner's x less one.
        shown = PixelNow(229, 100);
        beyond = PixelNow(235, 100);
    });
    Post(ikMouseUp, 300, 200);
    double r1, f1, r2, f2;
    ASSERT_TRUE(p->MouseBox(r1, f1, r2, f2));
    EXPECT_EQ(shown, under ^ kXorWhite);
    EXPECT_EQ(beyond, before->Canvas().Pixel(235, 100));
    // The answer uses the real release point, not the clamped corner of the band.
    const TPolar release = PolarOf(*p, 300, 200);
    EXPECT_EQ(r2, release.Rad);
    EXPECT_EQ(f2, release.Phi);
    EXPECT_TRUE(orvtest::SamePictures(*orvtest::PictureNow(*p), *before));
}

// What runs between two XOR draws of the band.
struct TBetweenCase {
    const char* Name;
    std::function<void(TCustomPolChart&)> Run;
};

// The band is erased by drawing it a second time. If a paint removed it unnoticed, that second
// draw would add a band instead of erasing one, so the test checks that it is still there after
// each kind of paint and gone at the end. The setter case writes the colour already set, so the
// final picture must equal the first.
TEST_P(PolChartMouse, TheBandErasesAlsoWhenAPaintRunsBetweenItsDraws)
{
    const TBetweenCase cases[] = {
        {"nothing", [](TCustomPolChart&) {}},
        {"Repaint", [](TCustomPolChart& C) { C.Repaint(); }},
        {"ShowGraf", [](TCustomPolChart& C) { C.ShowGraf(); }},
        {"paint cycle",
         [](TCustomPolChart& C) {
             // Invalidate only marks the chart for painting; Update makes the paint happen now,
             // before the pixels are read.
             C.Invalidate();
             C.Update();
         }},
        {"setter", [](TCustomPolChart& C) { C.SetGridColor(C.GridColor()); }},
    };
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(*p);
    auto under = [&](int32_t X, int32_t Y) { return before->Canvas().Pixel(X, Y); };
    for (const TBetweenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TColor> seen;
        auto look = [&] {
            // The first band's right column, then the second band's.
            seen.push_back(PixelNow(59, 25));
            seen.push_back(PixelNow(79, 25));
        };
        Post(ikMouseDown, 10, 10);
        Post(ikMouseMove, 60, 40);
        // Both looks come after the paint in question, one per band.
        Later([&] {
            c.Run(*p);
            look();
        });
        Post(ikMouseMove, 80, 70);
        Later([&] {
            c.Run(*p);
            look();
        });
        Post(ikMouseUp, 80, 70);
        double r1, f1, r2, f2;
        ASSERT_TRUE(p->MouseBox(r1, f1, r2, f2));
        // In order: the first band's column flipped and the second's plain, then the other way
        // round. Pixel (59, 25) lies inside the second band and is plain there, because only the
        // outline is drawn.
        const std::vector<TColor> expected = {
            under(59, 25) ^ kXorWhite, under(79, 25), under(59, 25), under(79, 25) ^ kXorWhite};
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(orvtest::SamePictures(*orvtest::PictureNow(*p), *before));
    }
}

TEST_P(PolChartMouse, MouseBoxAbortEndsTheWait)
{
    const std::unique_ptr<TBitmap> before = orvtest::PictureNow(*p);
    for (const bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "band shown" : "no corner yet");
        if (drawing) {
            Post(ikMouseDown, 10, 10);
            Post(ikMouseMove, 60, 40);
        }
        // Queued behind any press and move, so the band is already up in the second round.
        Later([&] { p->MouseBoxAbort(); });
        double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
        EXPECT_FALSE(p->MouseBox(r1, f1, r2, f2));
        EXPECT_EQ(r1, 7);
        EXPECT_EQ(f2, 7);
        // The band left with the wait.
        EXPECT_TRUE(orvtest::SamePictures(*orvtest::PictureNow(*p), *before));
        // Only the second round pressed the button. Its release is sent now, so it cannot end the
        // MouseBox below.
        if (drawing) Mouse(ikMouseUp, 60, 40);
    }
    // The chart takes the next MouseBox as usual.
    Post(ikMouseDown, 10, 10);
    Post(ikMouseUp, 60, 40);
    double r1, f1, r2, f2;
    EXPECT_TRUE(p->MouseBox(r1, f1, r2, f2));
}

TEST_P(PolChartMouse, MouseBoxEndsWhenTheChartIsDestroyed)
{
    for (const bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "band shown" : "no corner yet");
        orvtest::TPlaced<TCustomPolChart> own = Editions::Place(GetParam(), 240, 160);
        if (drawing) {
            // Built by hand because Post sends to the fixture's form and not to this one.
            TInputEvent e;
            e.Kind = ikMouseDown;
            e.X = e.Y = 10;
            Application().PostInput(*own.Form, e);
            e.Kind = ikMouseMove;
            e.X = 60;
            Application().PostInput(*own.Form, e);
        }
        // Destroys the chart while its own MouseBox is still running further up the call stack.
        // From here MouseBox has to return false without touching the chart again.
        Later([&] { own.Form.reset(); });
        double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
        EXPECT_FALSE(own->MouseBox(r1, f1, r2, f2));
        // Shows that the posted call really ran inside the wait.
        EXPECT_EQ(own.Form, nullptr);
        EXPECT_EQ(r1, 7);
        EXPECT_EQ(f2, 7);
    }
}

TEST_P(PolChartMouse, MouseBoxEndsWhenTheApplicationTerminates)
{
    p->SetMouseAction(TpcTypes::maZoomDrag);
    Post(ikMouseDown, 10, 10);
    Post(ikMouseMove, 60, 40);
    Later([] { Application().Terminate(); });
    double r1 = 7, f1 = 7, r2 = 7, f2 = 7;
    const bool result = p->MouseBox(r1, f1, r2, f2);
    // Comes before anything else uses the queue, such as the release at the end and the tests that
    // follow.
    Application().Restart();
    EXPECT_FALSE(result);
    EXPECT_EQ(r1, 7);
    // The former action is put back on this way out too.
    EXPECT_EQ(p->MouseAction(), TpcTypes::maZoomDrag);
    Mouse(ikMouseUp, 60, 40);
}

TEST_P(PolChartMouse, ASecondMouseBoxOfTheChartIsRefused)
{
    // Starts as true, so the check below also fails if the nested call never runs.
    bool nested = true;
    double n1 = 7, m1 = 7, n2 = 7, m2 = 7;
    Post(ikMouseDown, 10, 10);
    // Runs while the outer MouseBox already holds its first corner. The nested call returns at
    // once, leaves its own outputs alone, and the outer one still takes the move and the release.
    Later([&] { nested = p->MouseBox(n1, m1, n2, m2); });
    Post(ikMouseMove, 60, 40);
    Post(ikMouseUp, 60, 40);
    double r1, f1, r2, f2;
    // The refusal left the running one as it was.
    ASSERT_TRUE(p->MouseBox(r1, f1, r2, f2));
    EXPECT_FALSE(nested);
    EXPECT_EQ(n1, 7);
    EXPECT_EQ(m2, 7);
    EXPECT_EQ(PixelOf(*p, r2, f2), Point(60, 40));
}

// An event pump that counts the rounds of the loops and really waits between them.
class TCountingPump : public TEventPump {
public:
    // Inner may be null and is not owned; with none, the pump waits on its own condition variable.
    explicit TCountingPump(TEventPump* Inner) : inner_(Inner) {}
    void ProcessEvents() override
    {
        ++Rounds;
        if (inner_ != nullptr) inner_->ProcessEvents();
    }
    void WaitForEvents(int64_t Timeout) override
    {
        if (inner_ != nullptr) {
            inner_->WaitForEvents(Timeout);
            return;
        }
        // The flag keeps a Wake that arrives before the wait from being lost, and spurious wakes
        // from ending it. A negative timeout waits without limit. Clearing the flag under the lock
        // uses the wake up, and several wakes before one wait count as one.
        std::unique_lock lock(mutex_);
        auto woken = [this] { return woken_; };
        if (Timeout < 0)
            wake_.wait(lock, woken);
        else
            wake_.wait_for(lock, std::chrono::milliseconds(Timeout), woken);
        woken_ = false;
    }
    void Wake() override
    {
        // Both ways are served: the inner pump is woken if there is one, and the flag is set in
        // either case.
        if (inner_ != nullptr) inner_->Wake();
        {
            // The lock is released before the notification, so a woken thread does not run
            // straight into it.
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_all();
    }
    std::atomic<int> Rounds = 0;

private:
    TEventPump* inner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

TEST_P(PolChartMouse, MouseBoxWaitsForEventsInsteadOfSpinning)
{
    // The pump in place is wrapped, not dropped, so events still arrive as before.
    TEventPump* previous = Application().EventPump();
    TCountingPump pump(previous);
    Application().SetEventPump(&pump);
    // Another thread ends the wait a while later; a spinning loop would run thousands
    // of rounds meanwhile.
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The other thread only posts; the abort itself runs in the loop of the waiting MouseBox.
        // The post must also wake that loop, or the wait would never end.
        Application().Post([this] { p->MouseBoxAbort(); });
    });
    double r1, f1, r2, f2;
    const bool result = p->MouseBox(r1, f1, r2, f2);
    // The thread may still be inside the post and using the pump, so it has to finish before the
    // pump is taken out.
    later.join();
    // The counting pump is a local, so the application must let go of it before the test returns.
    Application().SetEventPump(previous);
    EXPECT_FALSE(result);
    EXPECT_LT(pump.Rounds.load(), 50);
}

// --- Texts ------------------------------------------------------------------------------------

TEST(PolChartExtractUserText, FieldsBetweenBars)
{
    // Fields count from 1. A number past the end gives the last field, and one below 1 gives an
    // empty text. A bar at the end opens an empty field of its own, so field 3 of "a|bb|" is empty
    // and not "bb".
    struct {
        const char* Text;
        int32_t N;
        const char* Field;
    } const cases[] = {
        {"a|bb|c", 1, "a"},
        {"a|bb|c", 2, "bb"},
        {"a|bb|c", 3, "c"},
        {"a|bb|c", 4, "c"},
        {"a|bb|c", 99, "c"},
        {"a|bb|c", 0, ""},
        {"a|bb|c", -3, ""},
        {"", 1, ""},
        {"a|bb|", 3, ""},
        {"x", 2, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCustomPolChart::ExtractUserText(c.Text, c.N), c.Field) << c.Text << " " << c.N;
}

}  // namespace
}  // namespace orv
