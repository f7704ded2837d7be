// Input dispatch, capture, painting and composition of the controls (VCL edition).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/menus.h"

namespace {

using namespace orv;

// Writes a shift state as letters, one for each element it contains, in ordinal order. The letter
// string must follow the order of TShiftStateItem: position 3 is L for the left button and
// position 6 is D for ssDouble, so a double click's down reads "LD". An empty set gives an empty
// string, which is why some expected lines have two spaces in a row.
std::string ShiftText(TShiftState s)
{
    std::string t;
    for (int i = 0; i < 7; ++i)
        if (s.Contains(static_cast<TShiftStateItem>(i))) t += std::string(1, "SACLRMD"[i]);
    return t;
}

// A control that logs the framework's events and then its own reaction, as the controls
// built on it do.
class TProbe : public TCustomControl {
public:
    // Installs a logging handler for each event the scripts look at. The handlers capture this, so
    // they live and die with the control that stores them.
    explicit TProbe(TComponent* AOwner, std::vector<std::string>& log) : TCustomControl(AOwner), log_(log)
    {
        OnClick = [this](TObject*) { log_.push_back("OnClick"); };
        OnDblClick = [this](TObject*) { log_.push_back("OnDblClick"); };
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            log_.push_back("OnMouseDown " + std::to_string(b) + " " + ShiftText(s) + " " + std::to_string(x) + "," +
                           std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) {
            log_.push_back("OnMouseMove " + ShiftText(s) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            log_.push_back("OnMouseUp " + std::to_string(b) + " " + ShiftText(s) + " " + std::to_string(x) + "," +
                           std::to_string(y));
        };
        OnKeyDown = [this](TObject*, uint16_t& k, TShiftState) { log_.push_back("OnKeyDown " + std::to_string(k)); };
        // Logs the character before replacing it. For 'x' the log therefore reads "OnKeyPress x",
        // while the control's own KeyPress goes on with 'y'.
        OnKeyPress = [this](TObject*, char& k) {
            log_.push_back(std::string("OnKeyPress ") + k);
            if (k == 'x') k = 'y';
        };
        OnKeyUp = [this](TObject*, uint16_t& k, TShiftState) { log_.push_back("OnKeyUp " + std::to_string(k)); };
    }
    // The colour of the square that Paint draws; tests look for it in single pixels.
    TColor fill = clRed;

protected:
    // The inherited method runs first and fires OnMouseDown, so "own down" follows the event's
    // line. MouseMove, MouseUp and KeyPress keep the same order; swapping the two calls would
    // break the expected logs.
    void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        TCustomControl::MouseDown(b, s, x, y);
        log_.push_back("own down");
    }
    void MouseMove(TShiftState s, int32_t x, int32_t y) override
    {
        TCustomControl::MouseMove(s, x, y);
        log_.push_back("own move");
    }
    void MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        TCustomControl::MouseUp(b, s, x, y);
        log_.push_back("own up");
    }
    // k is passed by reference through the handler, so the logged character is the one the handler
    // left behind.
    void KeyPress(char& k) override
    {
        TCustomControl::KeyPress(k);
        log_.push_back(std::string("own press ") + k);
    }
    // Logs the raw message without calling the base. The scripts expect it after MouseMove has
    // finished, so one move over the probe writes three lines.
    void WMMouseMove(TWMMouseMove& m) override
    {
        log_.push_back("WM_MOUSEMOVE " + ShiftText(KeysToShiftState(m.Keys)) + " " + std::to_string(m.XPos) + "," +
                       std::to_string(m.YPos));
    }
    void CMMouseLeave() override { log_.push_back("CM_MOUSELEAVE"); }
    void Paint() override
    {
        Canvas().Brush().SetColor(fill);
        // Right and bottom are exclusive: pixels 2 to 5 are filled each way. The rest of the
        // control keeps its background, which the composition tests rely on.
        Canvas().FillRect(Rect(2, 2, 6, 6));
    }

private:
    std::vector<std::string>& log_;
};

// Builds a mouse event in form coordinates. The button defaults to left even for moves, yet a move
// during a right press is still logged with R: the held button comes from the earlier down, not
// from the move event.
TInputEvent Mouse(TInputKind kind, int32_t x, int32_t y, TMouseButton b = mbLeft, int64_t time = 0)
{
    TInputEvent e;
    e.Kind = kind;
    e.X = x;
    e.Y = y;
    e.Button = b;
    e.Time = time;
    return e;
}

// Shows a form of 100 by 80 with a probe at 10,20 that is 30 wide and 20 high. The probe thus
// covers x 10 to 39 and y 20 to 39, and its client coordinates are the form's minus 10,20: a press
// at 15,25 arrives as 5,5.
struct TFormFixture : ::testing::Test {
    TForm form{nullptr};
    std::vector<std::string> log;
    // Not owned here: the form holds the probe and frees it.
    TProbe* probe = nullptr;
    void SetUp() override
    {
        form.SetBounds(0, 0, 100, 80);
        probe = &MakeOwned<TProbe>(form, log);
        probe->SetParent(&form);
        probe->SetBounds(10, 20, 30, 20);
        form.Show();
        // The key and wheel tests depend on this focus, since both kinds of input go to the
        // focused control.
        probe->SetFocus();
    }
};

// One case of the parameterized test: the events to send, in order, and the complete log they must
// leave.
struct TScript {
    const char* Name;
    std::vector<TInputEvent> Input;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TScript. Failures then show the script's name instead of its raw bytes.
void PrintTo(const TScript& script, std::ostream* os)
{
    *os << script.Name;
}

class TInputOrder : public TFormFixture, public ::testing::WithParamInterface<TScript> {};

// GoogleTest builds a new fixture for each script, so the log starts empty and must match exactly:
// an extra line fails as surely as a missing one.
TEST_P(TInputOrder, EventsArriveInOrder)
{
    for (const TInputEvent& e : GetParam().Input)
        DispatchInput(form, e);
    EXPECT_EQ(log, GetParam().Expected);
    // Each press in the scripts is released again, so no capture may be left over for the next
    // test.
    EXPECT_EQ(CaptureControl(), nullptr);
}

// Builds a key event. Down and up carry a key code, while a press carries only the character, with
// the key left at 0.
TInputEvent Key(TInputKind kind, uint16_t key, char ch = 0)
{
    TInputEvent e;
    e.Kind = kind;
    e.Key = key;
    e.Char = ch;
    return e;
}

// Button 0 is left and 1 is right. In DragOutside the move to 2,3 becomes -8,-17 and the release
// at 70,75 becomes 60,55. The double click's downs are 200 time units and one pixel apart; those
// of SlowClicks are 600 apart and do not pair. Key 88 is the code of 'X'. The lambda at the end
// turns the script names into test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TInputOrder,
    ::testing::Values(
        // Down, a move outside the control (captured: negative client coordinates), up
        // outside: no click.
        TScript{"DragOutside",
                {Mouse(ikMouseDown, 15, 25), Mouse(ikMouseMove, 2, 3), Mouse(ikMouseUp, 70, 75)},
                {"OnMouseDown 0 L 5,5",
                 "own down",
                 "OnMouseMove L -8,-17",
                 "own move",
                 "WM_MOUSEMOVE L -8,-17",
                 "OnMouseUp 0  60,55",
                 "own up"}},
        // A click: down, up inside; Click comes before MouseUp.
        TScript{
            "Click",
            {Mouse(ikMouseDown, 15, 25, mbLeft, 1000), Mouse(ikMouseUp, 16, 26, mbLeft, 1050)},
            {"OnMouseDown 0 L 5,5", "own down", "OnClick", "OnMouseUp 0  6,6", "own up"},
        },
        // A double click by timing: the second down gives DblClick, then MouseDown with ssDouble,
        // and its up no second Click.
        TScript{"DoubleClick",
                {Mouse(ikMouseDown, 15, 25, mbLeft, 1000),
                 Mouse(ikMouseUp, 15, 25, mbLeft, 1050),
                 Mouse(ikMouseDown, 16, 25, mbLeft, 1200),
                 Mouse(ikMouseUp, 16, 25, mbLeft, 1250)},
                {"OnMouseDown 0 L 5,5",
                 "own down",
                 "OnClick",
                 "OnMouseUp 0  5,5",
                 "own up",
                 "OnDblClick",
                 "OnMouseDown 0 LD 6,5",
                 "own down",
                 "OnMouseUp 0  6,5",
                 "own up"}},
        // Too slow for a double click: two clicks.
        TScript{"SlowClicks",
                {Mouse(ikMouseDown, 15, 25, mbLeft, 1000),
                 Mouse(ikMouseUp, 15, 25, mbLeft, 1050),
                 Mouse(ikMouseDown, 15, 25, mbLeft, 1600),
                 Mouse(ikMouseUp, 15, 25, mbLeft, 1650)},
                {"OnMouseDown 0 L 5,5",
                 "own down",
                 "OnClick",
                 "OnMouseUp 0  5,5",
                 "own up",
                 "OnMouseDown 0 L 5,5",
                 "own down",
                 "OnClick",
                 "OnMouseUp 0  5,5",
                 "own up"}},
        // The right button: no click; the raw message carries the button's key flag.
        TScript{"RightButton",
                {Mouse(ikMouseDown, 11, 21, mbRight), Mouse(ikMouseMove, 12, 21), Mouse(ikMouseUp, 12, 21, mbRight)},
                {"OnMouseDown 1 R 1,1",
                 "own down",
                 "OnMouseMove R 2,1",
                 "own move",
                 "WM_MOUSEMOVE R 2,1",
                 "OnMouseUp 1  2,1",
                 "own up"}},
        // Leaving the control without a button: the mouse-leave message after the move that
        // left; the form receives that move.
        TScript{
            "Leave",
            {Mouse(ikMouseMove, 15, 25), Mouse(ikMouseMove, 90, 5)},
            {"OnMouseMove  5,5", "own move", "WM_MOUSEMOVE  5,5", "CM_MOUSELEAVE"},
        },
        // Keys go to the focused control; OnKeyPress may change the key the control then sees.
        TScript{"Keys",
                {Key(ikKeyDown, 'X'), Key(ikKeyPress, 0, 'x'), Key(ikKeyUp, 'X')},
                {"OnKeyDown 88", "OnKeyPress x", "own press y", "OnKeyUp 88"}}),
    [](const ::testing::TestParamInfo<TScript>& info) { return std::string(info.param.Name); });

TEST_F(TFormFixture, KeysNeedFocus)
{
    EXPECT_TRUE(probe->Focused());
    EXPECT_EQ(form.ActiveControl(), probe);
    // Disabling is enough to keep keys away, although the probe was the form's active control.
    probe->SetEnabled(false);
    DispatchInput(form, Key(ikKeyDown, 'A'));
    EXPECT_TRUE(log.empty());
    probe->SetEnabled(true);
    // Hiding the active control must also clear the form's reference to it.
    probe->Hide();
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST_F(TFormFixture, CaptureFollowsTheButton)
{
    DispatchInput(form, Mouse(ikMouseDown, 15, 25));
    EXPECT_EQ(CaptureControl(), probe);
    // There is one capture for all buttons. Releasing the right button ends it even though the
    // left one is still down.
    DispatchInput(form, Mouse(ikMouseDown, 15, 25, mbRight));
    DispatchInput(form, Mouse(ikMouseUp, 15, 25, mbRight));
    EXPECT_EQ(CaptureControl(), nullptr);
    // The left button's release arrives with the capture already gone and only has to pass
    // through.
    DispatchInput(form, Mouse(ikMouseUp, 15, 25));
}

// The victim has the probe's bounds and was added later, so it receives the press. Its handler
// takes it from the form and destroys it when gone leaves scope, while the mouse down is still
// being dispatched. Afterwards only the probe may remain, and the capture must not point to the
// freed control.
TEST_F(TFormFixture, HandlerMayDestroyTheControl)
{
    // A control without reactions of its own, on top of the probe.
    auto& victim = MakeOwned<TCustomControl>(form);
    victim.SetParent(&form);
    victim.SetBounds(10, 20, 30, 20);
    victim.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        std::unique_ptr<TComponent> gone = form.RemoveComponent(victim);
    };
    DispatchInput(form, Mouse(ikMouseDown, 15, 25));
    EXPECT_EQ(form.ControlCount(), 1);
    EXPECT_EQ(CaptureControl(), nullptr);
    DispatchInput(form, Mouse(ikMouseUp, 15, 25));
}

TEST_F(TFormFixture, WheelGoesToTheFocusedControlThenItsParents)
{
    std::vector<std::string> seen;
    // Captured by reference, so setting it between the two dispatches changes the probe's answer.
    bool probeTakes = false;
    probe->OnMouseWheel = [&](TObject*, TShiftState, int32_t d, TPoint p, bool& h) {
        seen.push_back("probe " + std::to_string(d) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
        // While h stays false the wheel goes on to the parent. Once the probe sets it to true, the
        // form hears nothing.
        h = probeTakes;
    };
    // The form handles only the upward event, which the positive delta of 120 leads to.
    form.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& h) {
        seen.push_back("form up");
        h = true;
    };
    TInputEvent e;
    e.Kind = ikMouseWheel;
    e.X = 70;  // outside the probe: the wheel follows the focus, not the pointer
    e.Y = 5;
    e.WheelDelta = 120;
    DispatchInput(form, e);
    probeTakes = true;
    DispatchInput(form, e);
    // The point reaches the probe as 70,5, not converted to its client coordinates, which would be
    // 60,-15.
    EXPECT_EQ(seen, (std::vector<std::string>{"probe 120 70,5", "form up", "probe 120 70,5"}));
}

TEST_F(TFormFixture, CanResizeAndResize)
{
    int resized = 0;
    probe->OnResize = [&](TObject*) { ++resized; };
    // The handler may change the wanted size through the references and then accept or refuse it.
    // A width of 80 is cut to 50 and accepted; 7 is refused, so the width stays at 50.
    probe->OnCanResize = [](TObject*, int32_t& w, int32_t&, bool& ok) {
        if (w > 50) w = 50;
        ok = w != 7;
    };
    probe->SetWidth(80);
    EXPECT_EQ(probe->Width(), 50);
    probe->SetWidth(7);
    EXPECT_EQ(probe->Width(), 50);
    probe->SetLeft(3);
    // Only the change from 30 to 50 counts: the refused width and the plain move fire no OnResize.
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(probe->Picture().Width(), 50);
}

TEST(Controls, PaintBeforeParentIsHarmless)
{
    std::vector<std::string> log;
    // Has neither owner nor parent, so painting must work without a form around it.
    TProbe p(nullptr, log);
    p.SetBounds(0, 0, 8, 8);
    p.Repaint();
    // Pixel 3,3 lies inside the square from 2 to 5 that Paint fills.
    EXPECT_EQ(p.Canvas().Pixel(3, 3), clRed);
    TProbe empty(nullptr, log);
    empty.Repaint();  // 0 x 0
    // Text can be measured even though the control has no area.
    EXPECT_GT(empty.Canvas().TextHeight("Mg"), 0);
}

// A control stored far larger than any screen keeps its size, but its picture stops at
// MaxPictureSide each way: painting it allocates a bounded picture, and a composed form
// shows what lies inside.
TEST(Controls, HugeControlHasABoundedPicture)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    form.SetBounds(0, 0, 40, 30);
    auto& probe = MakeOwned<TProbe>(form, log);
    probe.SetParent(&form);
    // Sets the background apart from the red square, so a lime pixel shows that the background was
    // painted.
    probe.SetColor(clLime);
    probe.SetBounds(5, 5, 24000000, 20);
    probe.Repaint();
    EXPECT_EQ(probe.Width(), 24000000);
    EXPECT_EQ(probe.Picture().Width(), TControl::MaxPictureSide);
    EXPECT_EQ(probe.Picture().Height(), 20);
    // The last column and the last row of the bounded picture; both must have been painted.
    EXPECT_EQ(probe.Canvas().Pixel(TControl::MaxPictureSide - 1, 19), clLime);
    auto pic = vcl::ComposePicture(form);
    // Form pixel 39,10 is pixel 34,5 of the probe, well to the right of the red square.
    EXPECT_EQ(pic->Canvas().Pixel(39, 10), clLime);
    // The same limit holds for the height. The next call shows that it is not sticky: a small size
    // gives a picture of just that size again.
    probe.SetBounds(5, 5, 3, 9000);
    EXPECT_EQ(probe.Picture().Height(), TControl::MaxPictureSide);
    probe.SetBounds(5, 5, 12, 7);
    EXPECT_EQ(probe.Picture().Width(), 12);
    EXPECT_EQ(probe.Picture().Height(), 7);
}

// A windowless control that draws only a frame: the form shows through the rest.
class TFrameOnly : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clBlue);
        // Draws only the border of the client area with the brush colour and leaves the inside
        // untouched.
        Canvas().FrameRect(ClientRect());
    }
};

// A windowless control without a parent (the root of a form file, say) hides without
// looking for a form's focus: it has none (under ASan the old lookup read past the control).
TEST(Controls, WindowlessControlWithoutParentHides)
{
    TFrameOnly frame(nullptr);
    frame.SetBounds(0, 0, 10, 10);
    frame.SetVisible(false);
    EXPECT_FALSE(frame.Visible());
    frame.SetVisible(true);
    EXPECT_TRUE(frame.Visible());
}

// The probe at 10,10 is red from 12 to 15 in form coordinates, so 11 and 16 show its own
// background. The frame at 25,5 reaches to 34,14: its corners are blue, while its inside at 30,10
// and the pixel just beyond it at 35,15 show the form's yellow. clWindow is a system colour and
// has to be resolved by ColorToRGB before it can equal a pixel.
TEST(Controls, ComposedPictureShowsEveryControl)
{
    std::vector<std::string> log;
    TForm form(nullptr);
    form.SetBounds(0, 0, 40, 30);
    form.SetColor(clYellow);
    auto& probe = MakeOwned<TProbe>(form, log);
    probe.SetParent(&form);
    probe.SetBounds(10, 10, 10, 10);
    auto& frame = MakeOwned<TFrameOnly>(form);
    frame.SetParent(&form);
    frame.SetBounds(25, 5, 10, 10);
    auto pic = vcl::ComposePicture(form);
    struct {
        int x, y;
        TColor c;
    } rows[] = {
        {0, 0, clYellow},
        {12, 12, clRed},
        {15, 15, clRed},
        {16, 16, ColorToRGB(clWindow)},
        {11, 11, ColorToRGB(clWindow)},
        {25, 5, clBlue},
        {34, 14, clBlue},
        {30, 10, clYellow},
        {35, 15, clYellow},
    };
    for (auto& r : rows)
        EXPECT_EQ(pic->Canvas().Pixel(r.x, r.y), r.c) << r.x << "," << r.y;
    // A hidden control leaves the form's background.
    probe.Hide();
    // The earlier picture does not follow later changes, so the form is composed again.
    pic = vcl::ComposePicture(form);
    EXPECT_EQ(pic->Canvas().Pixel(12, 12), clYellow);
}

TEST(Controls, ParentFontAndShowHint)
{
    TForm form(nullptr);
    form.Font()->SetName("Arial");
    form.SetShowHint(true);
    // The form becomes its parent but not its owner. Declared after the form, it is destroyed
    // first.
    TFrameOnly c(nullptr);
    c.SetParent(&form);
    EXPECT_EQ(c.Font()->Name(), "Arial");
    EXPECT_TRUE(c.ShowHint());
    // Font changes go on reaching the child for as long as it uses its parent's font.
    form.Font()->SetSize(20);
    EXPECT_EQ(c.Font()->Size(), 20);
    // Changing the child's font directly switches ParentFont off, so the form's later size of 30
    // no longer reaches it.
    c.Font()->SetSize(9);  // its own font now
    EXPECT_FALSE(c.ParentFont());
    form.Font()->SetSize(30);
    EXPECT_EQ(c.Font()->Size(), 9);
}

// The names of Parent's tab list, in order.
std::string TabNames(const TWinControl& Parent)
{
    std::string names;
    // The controls have one-letter names, so the joined string shows the order without separators.
    for (int i = 0; i < Parent.TabListCount(); ++i)
        names += Parent.TabList(i)->Name();
    return names;
}

TEST(Controls, TabOrderMovesTheControlInItsParentsTabList)
{
    TForm form(nullptr);
    // Indexed by creation, not by place: made[3] is D wherever it stands in the tab list.
    TWinControl* made[4] = {};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        made[i] = &MakeOwned<TCustomControl>(form);
        made[i]->SetName(names[i]);
        made[i]->SetParent(&form);
    }
    TGraphicControl& graphic = MakeOwned<TGraphicControl>(form);
    graphic.SetParent(&form);  // windowless: not in the tab list
    EXPECT_EQ(TabNames(form), "ABCD");
    EXPECT_EQ(made[2]->TabOrder(), 2);

    // The moves build on each other. From ABCD, D goes to 0 (DABC) and then to 2 (ABDC), A goes to
    // the end (BDCA), C to the front (CBDA), and B already stands at 1, so nothing changes.
    // Reordering the rows would change the expected strings.
    struct TMove {
        int Control;
        int32_t Order;
        const char* Expected;
    } moves[] = {
        {3, 0, "DABC"},
        {3, 2, "ABDC"},
        {0, 99, "BDCA"},  // past the end: last
        {2, -5, "CBDA"},  // below 0: first
        {1, 1, "CBDA"},
    };
    for (const TMove& m : moves) {
        made[m.Control]->SetTabOrder(m.Order);
        EXPECT_EQ(TabNames(form), m.Expected) << names[m.Control] << " to " << m.Order;
    }
    EXPECT_EQ(made[3]->TabOrder(), 2);

    // Leaving the parent closes the gap; without a parent the order is -1.
    made[1]->SetParent(nullptr);
    EXPECT_EQ(TabNames(form), "CDA");
    EXPECT_EQ(made[1]->TabOrder(), -1);
    EXPECT_EQ(made[0]->TabOrder(), 2);
    // An order set before the parent is the place taken on insertion.
    made[1]->SetTabOrder(1);
    // The wanted order is remembered but not reported while there is no parent.
    EXPECT_EQ(made[1]->TabOrder(), -1);
    made[1]->SetParent(&form);
    EXPECT_EQ(TabNames(form), "CBDA");
    // A destroyed control leaves the list.
    std::unique_ptr<TComponent> gone = form.RemoveComponent(*made[3]);
    // RemoveComponent only hands D over; this reset destroys it, and the list is read afterwards.
    gone.reset();
    EXPECT_EQ(TabNames(form), "CBA");
}

TEST(Controls, StoredValuesHaveTheirDefaults)
{
    TForm form(nullptr);
    TCustomControl c(nullptr);
    // A plain control keeps AutoSize without sizing itself.
    EXPECT_FALSE(c.AutoSize());
    c.SetBounds(0, 0, 40, 30);
    c.SetAutoSize(true);
    EXPECT_TRUE(c.AutoSize());
    EXPECT_EQ(c.BoundsRect(), Rect(0, 0, 40, 30));
    // Nothing has set these values, so the getters return the defaults.
    EXPECT_EQ(c.DragCursor(), crDrag);
    EXPECT_EQ(c.DragKind(), dkDrag);
    EXPECT_EQ(c.DragMode(), dmManual);
    EXPECT_EQ(c.BiDiMode(), bdLeftToRight);
    EXPECT_TRUE(c.ParentBiDiMode());
    EXPECT_TRUE(c.Ctl3D());
    EXPECT_TRUE(c.ParentCtl3D());
    EXPECT_EQ(c.HelpContext(), 0);
    EXPECT_EQ(form.TextHeight(), 13);
}

// Follows a right click to the clicked item's handler. The chooser replaces the user's choice in
// the menu: it notes the position and returns an item. The chosen item's OnClick is not called at
// once but waits until ProcessMessages runs.
TEST_F(TFormFixture, RightClickPostsTheChosenMenuItem)
{
    auto& menu = MakeOwned<TPopupMenu>(form);
    TMenuItem& copy = menu.Items().Add("Copy");
    TMenuItem& sub = menu.Items().Add("More");
    TMenuItem& deep = sub.Add("Deep");
    std::vector<std::string> order;
    copy.OnClick = [&](TObject*) { order.push_back("Copy"); };
    deep.OnClick = [&](TObject*) { order.push_back("Deep"); };
    menu.OnPopup = [&](TObject*) { order.push_back("OnPopup"); };
    probe->SetPopupMenu(&menu);
    TPoint where;
    // The chooser is shared by all menus, so the previous one is kept and put back at the end.
    TMenuChooser old = SetMenuChooser([&](TPopupMenu&, TPoint p) {
        where = p;
        // On the first popup order holds fewer than two entries and Copy is chosen. By the second
        // it holds at least "OnPopup", "after up" and "Copy", so Deep is chosen.
        return order.size() < 2 ? &copy : &deep;
    });
    DispatchInput(form, Mouse(ikMouseDown, 12, 22, mbRight));
    DispatchInput(form, Mouse(ikMouseUp, 12, 22, mbRight));
    // Marks the end of input dispatch. "Copy" has to come after it, which proves that the click
    // was posted.
    order.push_back("after up");
    Application().ProcessMessages();
    // The form's coordinates, not the probe's, which would be 2,2.
    EXPECT_EQ(where, Point(12, 22));
    EXPECT_EQ(menu.PopupComponent(), probe);
    // A submenu item at depth two is reached as well.
    EXPECT_EQ(menu.Popup(0, 0), &deep);
    Application().ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"OnPopup", "after up", "Copy", "OnPopup", "Deep"}));
    SetMenuChooser(old);
}

TEST(Controls, KeysToShiftState)
{
    // The MK_ flags have no bit for Alt or a double click, so the conversions are tried with the
    // keys and buttons both sides know.
    EXPECT_EQ(KeysToShiftState(MK_LBUTTON | MK_SHIFT), (TShiftState{ssLeft, ssShift}));
    EXPECT_EQ(KeysToShiftState(MK_RBUTTON | MK_CONTROL | MK_MBUTTON), (TShiftState{ssRight, ssCtrl, ssMiddle}));
    EXPECT_EQ(ShiftStateToKeys(TShiftState{ssLeft, ssCtrl}), MK_LBUTTON | MK_CONTROL);
}

}  // namespace
