/*
 * Runs the tree of visual controls: position, parent, picture, focus and input. A control draws
 * into its own bitmap in PaintPicture, and an optional peer is told when bounds, picture or parent
 * change. DispatchInput takes events for a top-level control, finds the target by capture, hit
 * test or focus, and calls its Handle methods, which check the enabled state and then call the
 * overridable methods that raise the events. Handlers may destroy controls, so code that goes on
 * after one tests a shared alive flag. Parents do not own their children; capture, hover and
 * button state are shared by all trees.
 */
#include "orvikon/framework/controls.h"

#include <algorithm>
#include <cstdlib>

#include "orvikon/framework/guards.h"
#include "orvikon/framework/menus.h"
#include "orvikon/framework/metafile.h"

namespace orv {

namespace {

// The last resort of TControl::WidgetSet, used when neither the control nor a parent has a set.
// The pointer is not owned, so the set must outlive the controls that use it.
const orv::TWidgetSet* defaultWidgetSet = nullptr;

// The pointer and button state of the one mouse, shared by every top-level control.
struct TMouseState {
    // The control pointers here are not owned. TControl's destructor clears those that point to
    // the dying control.
    TControl* capture = nullptr;
    TControl* hover = nullptr;
    // Built up from the down and up events seen by DispatchInput, which ignores the button flags
    // that come with an event.
    TShiftState buttons;
    // Null after a double click, so the next press cannot pair with it.
    TControl* lastDownControl = nullptr;
    TMouseButton lastDownButton = mbLeft;
    int64_t lastDownTime = 0;
    int32_t lastDownX = 0;
    int32_t lastDownY = 0;
    // The MK_ key flags have no bit for Alt, so DispatchInput records it here and KeysToShiftState
    // reads it back.
    bool altDown = false;
};

TMouseState& Mouse()
{
    static TMouseState state;
    return state;
}

TShiftStateItem ButtonFlag(TMouseButton Button)
{
    switch (Button) {
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    default:
        return ssLeft;
    }
}

// Lets a caller learn whether a control was destroyed by a handler it called.
class TAliveGuard {
public:
    // Holds a share of the flag, so it can still be read after the control and its own share are
    // gone.
    explicit TAliveGuard(const std::shared_ptr<bool>& flag) : flag_(flag) {}
    bool Alive() const { return *flag_; }

private:
    std::shared_ptr<bool> flag_;
};

// Offset of Control's client origin inside Root's client area.
TPoint OffsetIn(const TControl& Control, const TWinControl& Root)
{
    // Adds up positions from the control to just below Root. A control at (10, 5) in a panel at
    // (20, 30) of Root gives (30, 35).
    TPoint p;
    for (const TControl* c = &Control; c != nullptr && c != &Root; c = c->Parent()) {
        p.X += c->Left();
        p.Y += c->Top();
    }
    return p;
}

// A control counts as inside itself. Checks on focus and capture rely on that to cover a control
// together with its children.
bool IsInside(const TControl& Control, const TWinControl& Root)
{
    for (const TControl* c = &Control; c != nullptr; c = c->Parent())
        if (c == &Root) return true;
    return false;
}

// The top of Control's parent chain; Control must be windowed or have a parent.
TWinControl& TopLevel(TControl& Control)
{
    TControl* c = &Control;
    while (c->Parent() != nullptr)
        c = c->Parent();
    return static_cast<TWinControl&>(*c);  // a parent is always a TWinControl
}

// The deepest enabled, visible control under the root point P.
TControl* HitTest(TWinControl& Root, TPoint P)
{
    // The search starts with Root as the answer, so the result is not null even when P hits no
    // child or lies outside Root. At each level P is made relative to the child just found.
    TControl* target = &Root;
    TPoint local = P;
    for (;;) {
        auto* win = dynamic_cast<TWinControl*>(target);
        if (win == nullptr) break;
        TControl* child = win->ControlAtPos(local);
        if (child == nullptr) break;
        local.X -= child->Left();
        local.Y -= child->Top();
        target = child;
    }
    return target;
}

// Keeps the low 16 bits and reads them as signed: -1 stays -1, while 70000 becomes 4464.
int16_t LowWord(int32_t v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu));
}

}  // namespace

// ---------------------------------------------------------------------------------------

TShiftState KeysToShiftState(uint16_t Keys)
{
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    if (Mouse().altDown) s.Include(ssAlt);
    return s;
}

// Alt and the double-click flag have no bit in the result and are lost.
uint16_t ShiftStateToKeys(TShiftState Shift)
{
    uint16_t k = 0;
    if (Shift.Contains(ssShift)) k |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
    if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
    if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
    if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
    return k;
}

const orv::TWidgetSet* DefaultWidgetSet()
{
    return defaultWidgetSet;
}

void SetDefaultWidgetSet(const orv::TWidgetSet* WidgetSet)
{
    defaultWidgetSet = WidgetSet;
}

TControl* CaptureControl()
{
    return Mouse().capture;
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<TMetafileCanvas> TWidgetSet::NewMetafileCanvas(int32_t, int32_t) const
{
    // The base has no metafile canvas to offer, so callers must be ready for nullptr.
    return nullptr;
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TSizeConstraints::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TSizeConstraints>("TSizeConstraints", TPersistent::StaticClassInfo())
        .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::MaxHeight).Default(0)
        .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::MaxWidth).Default(0)
        .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::MinHeight).Default(0)
        .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::MinWidth).Default(0));
    // clang-format on
    return info;
}

// A source of another type goes to the base, which decides what to do with it.
void TSizeConstraints::Assign(const TPersistent& Source)
{
    if (const auto* s = dynamic_cast<const TSizeConstraints*>(&Source)) {
        MaxHeight = s->MaxHeight;
        MaxWidth = s->MaxWidth;
        MinHeight = s->MinHeight;
        MinWidth = s->MinWidth;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TComponent(AOwner), widgetSet_(WidgetSet), constraints_(std::make_unique<TSizeConstraints>()),
      font_(std::make_unique<TFont>()), alive_(std::make_shared<bool>(true))
{
    // A change made directly to the font ends the link to the parent's font. fontFromParent_ marks
    // a copy made by ParentFontChanged, which must leave the link in place.
    font_->OnChange = [this](TObject*) {
        if (!fontFromParent_) parentFont_ = false;
        FontChanged();
    };
}

// The flag is cleared first, so a guard still on the call stack sees the control as gone. Leaving
// the parent comes before the peer is detached, because SetParent still reports to the peer.
// Without that step the parent would keep a dangling pointer in its lists.
TControl::~TControl()
{
    *alive_ = false;
    TMouseState& m = Mouse();
    if (m.capture == this) m.capture = nullptr;
    if (m.hover == this) m.hover = nullptr;
    if (m.lastDownControl == this) m.lastDownControl = nullptr;
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    SetParent(nullptr);
    if (peer_) peer_->Detach();
    peer_.reset();
}

const TClassInfo& TControl::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TControl>("TControl", TComponent::StaticClassInfo())
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault)
        .Property("Hint", &TControl::Hint, &TControl::SetHint));
    // clang-format on
    return info;
}

// Walks the whole subtree, since children come along with their parent. A control with no widget
// set of its own passes, as it can still take the target's. SetParent calls this before it changes
// anything, so a throw leaves the tree as it was.
void TControl::CheckEdition(const orv::TWidgetSet& Target, const TWinControl& NewParent) const
{
    // An unnamed control is named by its class.
    auto nameOf = [](const TControl& c) { return c.Name().empty() ? c.ClassInfo().Name() : c.Name(); };
    if (widgetSet_ != nullptr && widgetSet_->Edition() != Target.Edition())
        throw EInvalidOperation("Control '" + nameOf(*this) + "' of the " + std::string(widgetSet_->Name()) +
                                " edition cannot be placed on '" + nameOf(NewParent) + "' of the " +
                                std::string(Target.Name()) + " edition");
    if (const auto* win = dynamic_cast<const TWinControl*>(this))
        for (const TControl* child : win->controls_)
            child->CheckEdition(Target, NewParent);
}

// A control that already has a set keeps it, but its children are still visited, as some of them
// may have none.
void TControl::AdoptWidgetSet(const orv::TWidgetSet& WidgetSet)
{
    if (widgetSet_ == nullptr) {
        widgetSet_ = &WidgetSet;
        picture_.reset();  // pictures belong to their edition
        invalid_ = true;
    }
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (TControl* child : win->controls_)
            child->AdoptWidgetSet(WidgetSet);
}

// The widget set may return no peer, and then the children are left alone. Otherwise children that
// already have a peer are told to attach to the new one, and the rest get theirs by recursion.
void TControl::EnsurePeer()
{
    if (!peer_) peer_ = WidgetSet().NewPeer(*this);
    if (!peer_) return;
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (TControl* child : win->controls_) {
            if (child->peer_)
                child->peer_->ParentChanged();
            else
                child->EnsurePeer();
        }
}

// Looks at the control itself, then the nearest parent that has a set, then the default. The
// result can therefore change with the parent until AdoptWidgetSet has fixed one.
const orv::TWidgetSet& TControl::WidgetSet() const
{
    if (widgetSet_ != nullptr) return *widgetSet_;
    for (const TControl* p = parent_; p != nullptr; p = p->parent_)
        if (p->widgetSet_ != nullptr) return *p->widgetSet_;
    if (defaultWidgetSet == nullptr) throw Exception("No widget set is installed");
    return *defaultWidgetSet;
}

// CanResize receives the new size by reference and may change or refuse it; a refusal keeps the
// old size but still lets the position change. While loading, neither CanResize nor Resize runs.
void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    bool resized = AWidth != width_ || AHeight != height_;
    if (resized && !ComponentState().Contains(csLoading) && !CanResize(AWidth, AHeight)) {
        AWidth = width_;
        AHeight = height_;
        resized = false;
    }
    // Clamped again because CanResize may have written a negative size: -5 becomes 0.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (!resized && ALeft == left_ && ATop == top_) return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    SyncPictureSize();
    Invalidate();
    // The parent has to redraw too, since the move or resize can uncover part of it.
    if (parent_ != nullptr) parent_->Invalidate();
    if (peer_) peer_->BoundsChanged();
    if (resized && !ComponentState().Contains(csLoading)) Resize();
}

// The position of the topmost control is added as well, so its Left and Top are taken as screen
// coordinates.
TPoint TControl::ClientToScreen(TPoint P) const
{
    for (const TControl* c = this; c != nullptr; c = c->parent_) {
        P.X += c->left_;
        P.Y += c->top_;
    }
    return P;
}

// With the client origin at (100, 50) on the screen, the point (130, 70) becomes (30, 20).
TPoint TControl::ScreenToClient(TPoint P) const
{
    TPoint o = ClientToScreen(Point(0, 0));
    return Point(P.X - o.X, P.Y - o.Y);
}

void TControl::SetVisible(bool Value)
{
    // Also when already visible: a form shown again after its edition became able to show it.
    if (Value) EnsurePeer();
    if (visible_ == Value) return;
    visible_ = Value;
    if (!Value) {
        TMouseState& m = Mouse();
        if (m.capture == this) m.capture = nullptr;
        // A hidden control gives up the keyboard (only windowed controls have it).
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            TWinControl& top = TopLevel(*self);
            // Hiding a container also takes the focus from a control inside it. The field is
            // cleared directly, so DoExit does not run.
            if (top.focused_ != nullptr && IsInside(*top.focused_, *self)) top.focused_ = nullptr;
        }
    }
    if (parent_ != nullptr) parent_->Invalidate();
    if (peer_) peer_->VisibleChanged();
}

// One hidden parent is enough to make the answer false, even if this control's own flag is set.
bool TControl::Showing() const
{
    for (const TControl* c = this; c != nullptr; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::SetEnabled(bool Value)
{
    if (enabled_ == Value) return;
    enabled_ = Value;
    Invalidate();
}

// A disabled parent blocks input to everything inside it, though the children's own flags stay as
// they were.
bool TControl::CanReceiveInput() const
{
    for (const TControl* c = this; c != nullptr; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

// All checks come first: the walk up from AParent refuses a cycle and picks the nearest widget set
// on the way. After them the control leaves the old parent, joins the new one, adopts the set and
// takes over the inherited font, colour and hint setting.
void TControl::SetParent(TWinControl* AParent)
{
    if (parent_ == AParent) return;
    const orv::TWidgetSet* target = nullptr;
    if (AParent != nullptr) {
        for (TControl* c = AParent; c != nullptr; c = c->parent_) {
            if (c == this) throw Exception("A control cannot be its own parent");
            if (target == nullptr) target = c->widgetSet_;
        }
        if (target != nullptr) CheckEdition(*target, *AParent);
    }
    // parent_ must still lead to the old parent here, because RemoveControl walks the parent chain
    // to find focus and capture inside this control.
    if (parent_ != nullptr) parent_->RemoveControl(*this);
    parent_ = nullptr;
    if (AParent != nullptr) {
        AParent->InsertControl(*this);
        parent_ = AParent;
    }
    if (target != nullptr) AdoptWidgetSet(*target);
    // A picture made while the control had no edition of its own follows the new parent's.
    if (widgetSet_ == nullptr) picture_.reset();
    if (parent_ != nullptr) ParentFontChanged();
    Invalidate();
    // An existing peer follows the move. A new one is made when the parent already has a peer;
    // otherwise the parent's EnsurePeer will reach this control later.
    if (peer_)
        peer_->ParentChanged();
    else if (parent_ != nullptr && parent_->peer_)
        EnsurePeer();
}

// Setting a colour ends the link to the parent's colour, even when the value is the same as
// before.
void TControl::SetColor(TColor Value)
{
    parentColor_ = false;
    if (color_ == Value) return;
    color_ = Value;
    Invalidate();
}

// ParentFontChanged copies more than the font: it also brings over the colour and the hint setting
// where those are linked to the parent.
void TControl::SetParentColor(bool Value)
{
    parentColor_ = Value;
    if (Value && parent_ != nullptr) ParentFontChanged();
}

void TControl::SetFont(const TFont* Value)
{
    if (Value != nullptr) font_->Assign(*Value);
}

void TControl::SetParentFont(bool Value)
{
    parentFont_ = Value;
    if (Value && parent_ != nullptr) ParentFontChanged();
}

void TControl::SetShowHint(bool Value)
{
    showHint_ = Value;
    parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool Value)
{
    parentShowHint_ = Value;
    if (Value && parent_ != nullptr) showHint_ = parent_->showHint_;
}

// Pulls the linked settings from the parent. The rollback resets fontFromParent_ even if Assign
// throws; while the flag is set, the font's OnChange keeps parentFont_ on.
void TControl::ParentFontChanged()
{
    if (parent_ == nullptr) return;
    if (parentFont_) {
        TValueRollback fromParent(fontFromParent_, true);
        font_->Assign(*parent_->font_);
    }
    if (parentColor_ && color_ != parent_->color_) {
        color_ = parent_->color_;
        Invalidate();
    }
    if (parentShowHint_) showHint_ = parent_->showHint_;
}

void TControl::FontChanged()
{
    Invalidate();
}

// The menu is not owned. The free notification makes its destructor call Notification below, which
// clears the pointer; the old menu's link is dropped first so that it no longer reports here.
void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_ == Value) return;
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (popupMenu_ != nullptr) popupMenu_->FreeNotification(this);
}

void TControl::SetCursor(TCursor Value)
{
    if (cursor_ == Value) return;
    cursor_ = Value;
    if (peer_) peer_->CursorChanged();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded()
{
    TComponent::Loaded();
    Invalidate();
}

// The bitmap is made on first use from the current widget set and kept until SetParent or
// AdoptWidgetSet drops it.
TBitmap& TControl::Picture()
{
    if (!picture_) {
        picture_ = WidgetSet().NewBitmap();
        SyncPictureSize();
    }
    return *picture_;
}

// A redirect canvas takes precedence and skips the peer. Otherwise the peer is told as the canvas
// is handed out, before the caller has drawn on it.
TCanvas& TControl::Canvas()
{
    if (canvasRedirect_ != nullptr) return *canvasRedirect_;
    TCanvas& c = Picture().Canvas();
    PictureTouched();
    return c;
}

// During PaintPicture the message is held back, so drawing step by step does not notify the peer
// each time. Repaint sends one after the painting.
void TControl::PictureTouched()
{
    if (!inPaintCycle_ && peer_) peer_->PictureChanged();
}

// Does nothing until a picture exists, so changing bounds does not create one.
void TControl::SyncPictureSize()
{
    const int32_t w = PictureSide(width_), h = PictureSide(height_);
    if (picture_ && (picture_->Width() != w || picture_->Height() != h)) picture_->SetSize(w, h);
}

// A nested call returns at once, so Paint cannot start itself again through Repaint or Update.
void TControl::PaintPicture()
{
    if (inPaintCycle_) return;
    TBitmap& pic = Picture();
    TValueRollback inCycle(inPaintCycle_, true);
    // Cleared before the drawing, so an Invalidate made by Paint survives and leads to another
    // pass.
    invalid_ = false;
    TCanvas& c = pic.Canvas();
    c.ResetClipRect();
    c.SetFont(*font_);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(color_);
    EraseBackground();
    // Set once more so that Paint starts with the control's font and a solid brush in its colour,
    // whatever EraseBackground left behind.
    c.SetFont(*font_);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(color_);
    Paint();
    if (auto* win = dynamic_cast<TWinControl*>(this)) win->ChildrenSeeThrough();
}

// A windowed control fills its area with the brush set by PaintPicture. A windowless one that is
// not opaque copies the parent's picture from its own bounds, so the parent should have been
// painted first. An opaque or parentless one keeps its old pixels.
void TControl::EraseBackground()
{
    TCanvas& c = Picture().Canvas();
    if (dynamic_cast<TWinControl*>(this) != nullptr) {
        c.FillRect(ClientRect());
        return;
    }
    if (controlStyle_.Contains(csOpaque) || parent_ == nullptr) return;
    // What the parent shows beneath a windowless control is its own picture there.
    TCanvas& below = parent_->Picture().Canvas();
    // A plain copy is needed here; the former copy mode returns at the end of the scope, before
    // Paint runs.
    TPropertyRollback<&TCanvas::CopyMode, &TCanvas::SetCopyMode> mode(c, cmSrcCopy);
    c.CopyRect(ClientRect(), below, BoundsRect());
}

// Paints at once even if nothing was invalidated. Invalidate, in contrast, just marks the picture
// and leaves the painting to a later Update.
void TControl::Repaint()
{
    PaintPicture();
    if (peer_) peer_->PictureChanged();
}

void TControl::Invalidate()
{
    invalid_ = true;
    if (peer_) peer_->Invalidated();
}

void TControl::Update()
{
    if (invalid_) PaintPicture();
}

// Copies the existing picture without painting it, so Update has to come first for current
// content. The source is the clipped area moved back by X and Y: with X = 100 and a clip starting
// at 120, copying starts at column 20 of the picture.
void TControl::PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip)
{
    TBitmap& picture = Picture();
    TRect area = IntersectRect(Clip, Rect(X, Y, X + picture.Width(), Y + picture.Height()));
    if (area.IsEmpty()) return;
    TPropertyRollback<&TCanvas::CopyMode, &TCanvas::SetCopyMode> mode(Dest, cmSrcCopy);
    Dest.CopyRect(area, picture.Canvas(), Rect(area.Left - X, area.Top - Y, area.Right - X, area.Bottom - Y));
}

bool TControl::MouseCapture() const
{
    return Mouse().capture == this;
}

// Releasing has no effect unless this control holds the capture, so one control cannot end
// another's.
void TControl::SetMouseCapture(bool Value)
{
    TMouseState& m = Mouse();
    if (Value)
        m.capture = this;
    else if (m.capture == this)
        m.capture = nullptr;
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// The handler may adjust the size through the references, refuse it by clearing the flag, or do
// neither and accept it.
bool TControl::CanResize(int32_t& NewWidth, int32_t& NewHeight)
{
    bool resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

// A double press raises DblClick and then MouseDown with ssDouble. It leaves clicked_ unset, so
// the release that follows raises no further Click. Without csDoubleClicks the second press is
// handled like a first one.
void TControl::HandleMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double)
{
    if (!CanReceiveInput()) return;
    TAliveGuard alive(alive_);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (Double && controlStyle_.Contains(csDoubleClicks)) {
        if (controlStyle_.Contains(csClickEvents) && Button == mbLeft) DblClick();
        if (!alive.Alive()) return;
        MouseDown(Button, Shift + TShiftState{ssDouble}, X, Y);
        return;
    }
    // Remembered until the button goes up; HandleMouseUp turns it into a Click if the pointer is
    // still inside.
    if (Button == mbLeft && controlStyle_.Contains(csClickEvents)) clicked_ = true;
    MouseDown(Button, Shift, X, Y);
}

void TControl::HandleMouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!CanReceiveInput()) return;
    TAliveGuard alive(alive_);
    MouseMove(Shift, X, Y);
    // The alive test must come first, since WidgetSet reads members of this control.
    if (!alive.Alive() || !WidgetSet().Has(wcWindowMessages)) return;
    TWMMouseMove msg{ShiftStateToKeys(Shift), LowWord(X), LowWord(Y)};
    WMMouseMove(msg);
}

void TControl::HandleMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TAliveGuard alive(alive_);
    // Released before the input check, so a control disabled during the press does not keep the
    // mouse.
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (!CanReceiveInput()) {
        clicked_ = false;
        return;
    }
    // The right and bottom edges are outside: at a width of 100, x = 99 is inside and x = 100 is
    // not. With capture, the release can come from anywhere.
    bool inside = X >= 0 && Y >= 0 && X < width_ && Y < height_;
    if (Button == mbLeft && clicked_) {
        // Cleared before Click, which may destroy this control or start another round of input.
        clicked_ = false;
        if (inside) Click();
        if (!alive.Alive()) return;
    }
    MouseUp(Button, Shift, X, Y);
    if (!alive.Alive()) return;
    if (Button != mbRight || !inside) return;
    // The context menu needs a right button released inside the control. DoContextPopup goes first
    // and can set handled to keep popupMenu_ from opening.
    bool handled = false;
    DoContextPopup(Point(X, Y), handled);
    if (!alive.Alive() || handled) return;
    if (popupMenu_ != nullptr && popupMenu_->AutoPopup()) {
        // Set before Popup, so that code run by the menu can tell which control it was opened for.
        popupMenu_->SetPopupComponent(this);
        TPoint p = ClientToScreen(Point(X, Y));
        (void)popupMenu_->Popup(p.X, p.Y);
    }
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

// OnMouseWheel sees the raw delta first, and if it handles it, nothing is added to wheelRest_. The
// rest is stepped in whole notches: with WHEEL_DELTA at 120, two events of 60 give one step up, on
// the second.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    bool handled = false;
    TAliveGuard alive(alive_);
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled || !alive.Alive()) return handled;
    // Fine-grained wheels send parts of a notch: they add up to whole notches.
    wheelRest_ += WheelDelta;
    while (std::abs(wheelRest_) >= WHEEL_DELTA) {
        bool down = wheelRest_ < 0;
        wheelRest_ += down ? WHEEL_DELTA : -WHEEL_DELTA;
        // The call stands before "|| handled", so the step runs for each notch even when an
        // earlier one was already handled.
        handled = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
        // Returning true stops HandleMouseWheel from passing the event to the parent of a control
        // that is gone.
        if (!alive.Alive()) return true;
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

// An unhandled event goes up to the parent. MousePos is in screen coordinates and needs no
// conversion on the way. Part of a notch counts as unhandled, so each parent it reaches adds it to
// a rest of its own.
bool TControl::HandleMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    if (!CanReceiveInput()) return false;
    TAliveGuard alive(alive_);
    if (DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    return alive.Alive() && parent_ != nullptr && parent_->HandleMouseWheel(Shift, WheelDelta, MousePos);
}

void TControl::HandleMouseLeave()
{
    if (WidgetSet().Has(wcMouseEnterLeave)) CMMouseLeave();
}

// ---------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TControl(AOwner, WidgetSet) {}

const TClassInfo& TGraphicControl::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TGraphicControl>("TGraphicControl", TControl::StaticClassInfo()));
    return info;
}

// ---------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TControl(AOwner, WidgetSet)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
}

// The loop ends because SetParent(nullptr) makes RemoveControl take the child out of controls_. It
// must run here, as the list is gone by the time TControl's destructor starts.
TWinControl::~TWinControl()
{
    // Children stay with their owners; they only lose their parent (and their widgets
    // leave this one's before it goes).
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
}

const TClassInfo& TWinControl::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TWinControl>("TWinControl", TControl::StaticClassInfo()));
    return info;
}

TControl* TWinControl::Controls(int Index) const
{
    if (Index < 0 || Index >= ControlCount()) return nullptr;
    return controls_[static_cast<size_t>(Index)];
}

// Searches from the last child back, because PaintTo draws that one on top. Hidden and disabled
// children are passed over, so a click on a disabled child reaches what lies beneath it. A child
// at Left 10 with Width 20 covers columns 10 to 29.
TControl* TWinControl::ControlAtPos(TPoint P) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || !c->Enabled()) continue;
        if (P.X >= c->Left() && P.Y >= c->Top() && P.X < c->Left() + c->Width() && P.Y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

// Children go into controls_ in order of insertion; windowed ones also get a place in tabList_, at
// the end unless SetTabOrder asked for one beforehand.
void TWinControl::InsertControl(TControl& Control)
{
    controls_.push_back(&Control);
    if (auto* win = dynamic_cast<TWinControl*>(&Control)) {
        // The parent is not set yet: the place is taken here.
        const int32_t place = win->pendingTabOrder_ >= 0 ? win->pendingTabOrder_ : TabListCount();
        // The request is used up, so a later move to another parent puts the control at the end
        // again.
        win->pendingTabOrder_ = -1;
        MoveInTabList(*win, place);
    }
}

TWinControl* TWinControl::TabList(int Index) const
{
    if (Index < 0 || Index >= TabListCount()) return nullptr;
    return tabList_[static_cast<size_t>(Index)];
}

int32_t TWinControl::TabOrder() const
{
    TWinControl* p = Parent();
    if (p == nullptr) return -1;
    auto it = std::find(p->tabList_.begin(), p->tabList_.end(), this);
    return static_cast<int32_t>(it - p->tabList_.begin());
}

// Without a parent there is no list to move in, so the value waits in pendingTabOrder_ until
// InsertControl.
void TWinControl::SetTabOrder(int32_t Value)
{
    TWinControl* p = Parent();
    if (p == nullptr) {
        pendingTabOrder_ = Value;
        return;
    }
    p->MoveInTabList(*this, Value);
}

// Serves new and present children alike. The child is taken out before the place is clamped:
// moving A to 2 in A, B, C leaves B, C and then gives B, C, A. A place of 9 would end up the same,
// and -1 becomes 0.
void TWinControl::MoveInTabList(TWinControl& Child, int32_t Place)
{
    std::erase(tabList_, &Child);
    const auto at = std::clamp<int32_t>(Place, 0, TabListCount());
    tabList_.insert(tabList_.begin() + at, &Child);
}

// Must run while the child still points to this parent. Focus and capture are given up if they lie
// on the child or inside it, since events for this tree must not reach a control that has left.
void TWinControl::RemoveControl(TControl& Control)
{
    TWinControl& top = TopLevel(*this);
    if (top.focused_ != nullptr && IsInside(*top.focused_, static_cast<TWinControl&>(Control))) top.focused_ = nullptr;
    // The focus is read from the top-level control. A child that leaves becomes the top of its own
    // tree and starts there without a focused control.
    if (auto* win = dynamic_cast<TWinControl*>(&Control)) win->focused_ = nullptr;
    std::erase(controls_, &Control);
    // By address: a control on its way out is no TWinControl any more.
    std::erase_if(tabList_, [&Control](const TWinControl* w) { return static_cast<const TControl*>(w) == &Control; });
    TMouseState& m = Mouse();
    // A control that leaves the tree under the pointer stops receiving the mouse.
    if (m.capture != nullptr && IsInside(*m.capture, *static_cast<TWinControl*>(&top)) &&
        (m.capture == &Control ||
         (dynamic_cast<TWinControl*>(&Control) != nullptr && IsInside(*m.capture, static_cast<TWinControl&>(Control)))))
        m.capture = nullptr;
    Invalidate();
}

bool TWinControl::CanFocus() const
{
    return Showing() && CanReceiveInput();
}

bool TWinControl::Focused() const
{
    const TWinControl& top = TopLevel(const_cast<TWinControl&>(*this));
    return top.focused_ == this;
}

// The focus pointer is empty while the old control's DoExit runs and already names this control in
// DoEnter. A control that is hidden or disabled, or has such a parent, does not get the focus.
void TWinControl::SetFocus()
{
    TWinControl& top = TopLevel(*this);
    if (top.focused_ == this || !CanFocus()) return;
    TAliveGuard alive(alive_);
    if (TWinControl* old = top.focused_) {
        top.focused_ = nullptr;
        old->DoExit();
        if (old->Peer()) old->Peer()->FocusChanged();
        // The old control's exit handler may have destroyed this one.
        if (!alive.Alive()) return;
    }
    top.focused_ = this;
    DoEnter();
    if (alive.Alive() && Peer()) Peer()->FocusChanged();
}

void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}

// Children linked to this font copy it, and windowed ones among them pass it on the same way when
// their own font reports a change.
void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* c : controls_)
        c->ParentFontChanged();
}

// Draws its own picture and then the visible children in insertion order, so later ones cover
// earlier ones. Passing area on as the clip keeps children within this control's bounds.
void TWinControl::PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip)
{
    TRect area = IntersectRect(Clip, Rect(X, Y, X + Width(), Y + Height()));
    if (area.IsEmpty()) return;
    TControl::PaintTo(Dest, X, Y, area);
    for (TControl* c : controls_)
        if (c->Visible()) c->PaintTo(Dest, X + c->Left(), Y + c->Top(), area);
}

// This control goes first: painting it marks its see-through children as invalid, and they then
// copy their background from the finished picture.
void TWinControl::Update()
{
    TControl::Update();
    for (TControl* c : controls_)
        c->Update();
}

void TWinControl::ChildrenSeeThrough()
{
    // A windowless child shows this control's picture beneath it: it follows a repaint.
    for (TControl* c : controls_)
        if (dynamic_cast<TWinControl*>(c) == nullptr && !c->ControlStyle().Contains(csOpaque)) c->Invalidate();
}

// Key is passed by reference through to the handler. DispatchInput looks at it afterwards, so
// changing it in OnKeyDown suppresses the Tab handling.
void TWinControl::HandleKeyDown(uint16_t& Key, TShiftState Shift)
{
    if (CanReceiveInput()) KeyDown(Key, Shift);
}

void TWinControl::HandleKeyPress(char& Key)
{
    if (CanReceiveInput()) KeyPress(Key);
}

void TWinControl::HandleKeyUp(uint16_t& Key, TShiftState Shift)
{
    if (CanReceiveInput()) KeyUp(Key, Shift);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// ---------------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TWinControl(AOwner, WidgetSet) {}

const TClassInfo& TCustomControl::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TCustomControl>("TCustomControl", TWinControl::StaticClassInfo()));
    return info;
}

// ---------------------------------------------------------------------------------------

namespace {

// The focusable tab stops below Parent, each parent's children in their tab order.
void CollectTabStops(const TWinControl& Parent, std::vector<TWinControl*>& Out)
{
    // A control comes before its own children in the result. One that is no tab stop is left out,
    // but its children are still searched.
    for (int i = 0; i < Parent.TabListCount(); ++i) {
        TWinControl* w = Parent.TabList(i);
        if (w->TabStop() && w->CanFocus()) Out.push_back(w);
        CollectTabStops(*w, Out);
    }
}

}  // namespace

// With nothing suitable focused, it starts at the first stop, or at the last when going back.
// Otherwise it wraps: with three stops, forward from 2 gives 3 % 3 = 0 and back from 0 gives (0 +
// 2) % 3 = 2.
void SelectNextControl(TWinControl& Root, bool Forward)
{
    std::vector<TWinControl*> stops;
    CollectTabStops(Root, stops);
    if (stops.empty()) return;
    auto at = std::find(stops.begin(), stops.end(), Root.FocusedControl());
    auto n = static_cast<ptrdiff_t>(stops.size());
    ptrdiff_t i = at - stops.begin();
    ptrdiff_t next = at == stops.end() ? (Forward ? 0 : n - 1) : (i + (Forward ? 1 : n - 1)) % n;
    stops[static_cast<size_t>(next)]->SetFocus();
}

void DispatchInput(TWinControl& Root, const TInputEvent& Event)
{
    TMouseState& m = Mouse();
    // Button flags from the event are dropped; the ones tracked in m.buttons are added back where
    // handlers are called.
    TShiftState keys = Event.Shift - TShiftState{ssLeft, ssRight, ssMiddle, ssDouble};
    m.altDown = keys.Contains(ssAlt);
    TPoint p = Point(Event.X, Event.Y);

    if (Event.Kind == ikKeyDown || Event.Kind == ikKeyPress || Event.Kind == ikKeyUp) {
        TWinControl* target = Root.focused_ != nullptr ? Root.focused_ : &Root;
        uint16_t key = Event.Key;
        char ch = Event.Char;
        if (Event.Kind == ikKeyDown) {
            target->HandleKeyDown(key, keys + m.buttons);
            // Tab moves the focus after the key handler has run, and not with Ctrl or Alt held.
            // Shift reverses the direction.
            if (key == VK_TAB && !keys.Contains(ssCtrl) && !keys.Contains(ssAlt))
                SelectNextControl(Root, !keys.Contains(ssShift));
        } else if (Event.Kind == ikKeyUp)
            target->HandleKeyUp(key, keys + m.buttons);
        else
            target->HandleKeyPress(ch);
        return;
    }
    if (Event.Kind == ikMouseWheel) {
        // The wheel goes to the focused control, not to the one under the pointer.
        TWinControl* target = Root.focused_ != nullptr ? Root.focused_ : &Root;
        (void)target->HandleMouseWheel(keys + m.buttons, Event.WheelDelta, Root.ClientToScreen(p));
        return;
    }

    TControl* under = HitTest(Root, p);
    // Capture counts here if it lies in this tree. The target may then be away from the pointer,
    // and x and y can be negative: a point at 50 with an offset of 60 gives -10.
    TControl* target = (m.capture != nullptr && IsInside(*m.capture, Root)) ? m.capture : under;
    TPoint off = OffsetIn(*target, Root);
    int32_t x = p.X - off.X;
    int32_t y = p.Y - off.Y;

    switch (Event.Kind) {
    case ikMouseDown: {
        m.buttons.Include(ButtonFlag(Event.Button));
        // A press is double if the event says so, or if it repeats the same button on the same
        // control within DoubleClickTime and at most 4 units away on each axis. A Time of 0 rules
        // out the second way.
        bool dbl = Event.Double || (Event.Time > 0 && m.lastDownControl == target && m.lastDownButton == Event.Button &&
                                    Event.Time - m.lastDownTime <= DoubleClickTime &&
                                    std::abs(p.X - m.lastDownX) <= 4 && std::abs(p.Y - m.lastDownY) <= 4);
        // A double click ends the pair: a third down starts a new one.
        m.lastDownControl = dbl ? nullptr : target;
        m.lastDownButton = Event.Button;
        m.lastDownTime = Event.Time;
        m.lastDownX = p.X;
        m.lastDownY = p.Y;
        // Called after the press is recorded. If a handler destroys the target, its destructor
        // clears lastDownControl; recording later would store a dangling pointer.
        target->HandleMouseDown(Event.Button, keys + m.buttons, x, y, dbl);
        break;
    }
    case ikMouseUp:
        // Removed first, so handlers of the release see the buttons that are still down.
        m.buttons.Exclude(ButtonFlag(Event.Button));
        target->HandleMouseUp(Event.Button, keys + m.buttons, x, y);
        break;
    default: {
        // With capture, the target and the control under the pointer can differ, and the move
        // handler may destroy the latter. Its flag is held here so that hover is not set to a
        // control that is gone.
        std::shared_ptr<bool> underAlive = under->alive_;
        target->HandleMouseMove(keys + m.buttons, x, y);
        if (!*underAlive) break;
        if (m.hover != under) {
            TControl* left = m.hover;
            // Updated before the leave call, so a handler that destroys the old control finds it
            // already replaced.
            m.hover = under;
            if (left != nullptr) left->HandleMouseLeave();
        }
        break;
    }
    }
}

}  // namespace orv
