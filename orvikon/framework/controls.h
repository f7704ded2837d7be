// Controls: TControl (a rectangle on a parent with its own picture, mouse input and the
// common published properties), TGraphicControl (windowless), TWinControl (a container
// with focus and keyboard input) and TCustomControl (a container that paints itself).
// Each control draws into a picture of its own; the edition's widget set makes the
// picture and shows it (the VCL edition composes a form in memory, the CLX edition gives
// every control a Qt widget). Input reaches controls through DispatchInput: the mouse is
// captured while a button is held, double clicks are found, and the framework's handlers
// fire the host's events before a descendant's own reaction runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/colors.h"
#include "orvikon/framework/component.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/menus.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/sets.h"
#include "orvikon/framework/widgetset.h"

namespace orv {

class TControl;
class TWinControl;
struct TInputEvent;

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
inline constexpr std::array<std::string_view, 7> TShiftStateNames = {
    "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"};

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr std::array<std::string_view, 6> TAlignNames = {
    "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
inline constexpr std::array<std::string_view, 4> TAnchorKindNames = {"akLeft", "akTop", "akRight", "akBottom"};

// Cursor identifiers: the built-in ones are negative, 0 is the default, positive values
// are custom slots of the screen's cursor table.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// Virtual key codes of the keyboard events.
inline constexpr uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                          VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
                          VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                          VK_F2 = 113, VK_F4 = 115;

// Key flags of the raw mouse messages.
inline constexpr uint16_t MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                          MK_MBUTTON = 0x0010;

// The shift state of a mouse message's key flags; ssAlt when the Alt key is down now.
TShiftState KeysToShiftState(uint16_t Keys);
// The key flags of a shift state (the inverse of KeysToShiftState, Alt left out).
uint16_t ShiftStateToKeys(TShiftState Shift);

// The raw mouse-move message of the VCL edition: client position as signed 16-bit values.
struct TWMMouseMove {
    uint16_t Keys = 0;
    int16_t XPos = 0;
    int16_t YPos = 0;
};

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int32_t& NewWidth, int32_t& NewHeight, bool& Resize)>;
// The mouse wheel: WheelDelta in 1/120 notches (positive away from the user), MousePos in
// screen coordinates; Handled true stops the control's own reaction.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// A right click, before the popup menu shows (MousePos in client coordinates); Handled
// true keeps the menu closed.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// One notch of the wheel.
inline constexpr int32_t WHEEL_DELTA = 120;

// Drag and dock: kept and streamed only; the framework starts no drag and docks nothing,
// so these events never fire.
enum TDragMode : uint8_t { dmManual, dmAutomatic };
inline constexpr std::array<std::string_view, 2> TDragModeNames = {"dmManual", "dmAutomatic"};
enum TDragKind : uint8_t { dkDrag, dkDock };
inline constexpr std::array<std::string_view, 2> TDragKindNames = {"dkDrag", "dkDock"};
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// What a drag carries.
class TDragObject : public TObject {};
class TDragDockObject : public TDragObject {};

using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;

// Reading order and alignment of text; kept and streamed.
enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
inline constexpr std::array<std::string_view, 4> TBiDiModeNames = {
    "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};

// Limits a layout may give a control's size; kept as stored values (0 = no limit).
class TSizeConstraints : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    void Assign(const TPersistent& Source) override;
    int32_t MaxHeight = 0;
    int32_t MaxWidth = 0;
    int32_t MinHeight = 0;
    int32_t MinWidth = 0;
};

enum TControlStyleItem : uint8_t {
    csCaptureMouse,    // the mouse is captured while a button is held
    csClickEvents,     // down and up inside the control give Click
    csDoubleClicks,    // a second click soon after gives DblClick
    csOpaque,          // Paint covers every pixel: the parent's background is not copied first
    csAcceptsControls  // may hold child controls
};
using TControlStyle = TSet<TControlStyleItem>;

// Raised for an operation the control's state does not allow (a parent of another edition).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------------------

// A control is fixed to its edition at construction (the edition classes pass their widget
// set), or made without one: such a control takes the edition of the first parent that has
// one and keeps it. Until then it draws with its parent's or the default widget set. A parent
// of another edition is refused with EInvalidOperation. The edition's peer (a Qt widget in
// the CLX edition) is made when the control is shown or placed, so a control made before its
// edition can show anything gets its peer later.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TControl() override;

    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // The edition's services: the control's own edition, else its parents', else the default.
    const orv::TWidgetSet& WidgetSet() const;
    // The edition the control is fixed to, or nullptr while it has none.
    const orv::TWidgetSet* BoundWidgetSet() const { return widgetSet_; }
    TControlPeer* Peer() const { return peer_.get(); }
    // True until the destructor runs: lets a caller see that a handler destroyed the control.
    std::shared_ptr<const bool> AliveFlag() const { return alive_; }

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetLeft(int32_t Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(int32_t Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(int32_t Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(int32_t Value) { SetBounds(left_, top_, width_, Value); }
    // Moves and sizes the control; a size change asks CanResize first and fires Resize
    // after. Negative sizes are taken as 0.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
    TRect ClientRect() const { return Rect(0, 0, width_, height_); }
    // Client and screen (top-level) coordinates.
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value) { align_ = Value; }
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value) { anchors_ = Value; }
    TSizeConstraints* Constraints() const { return constraints_.get(); }

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);

    // Stored values of drag and dock, reading order, 3-D look (VCL edition), help and
    // self-sizing: the framework keeps and streams them.
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind Value) { dragKind_ = Value; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value) { biDiMode_ = Value; }
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value) { parentBiDiMode_ = Value; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value) { ctl3D_ = Value; }
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool Value) { parentCtl3D_ = Value; }
    int32_t HelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t Value) { helpContext_ = Value; }
    // Whether the control fits its size to its content; controls that size themselves
    // override SetAutoSize, call the base and adjust.
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool Value) { autoSize_ = Value; }

    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }

    // The control's picture and its canvas, Width x Height, always usable (also before the
    // control has a parent or while a form loads): drawing there is shown after the next
    // flush. Text can be measured at any time. The picture covers at most MaxPictureSide
    // pixels each way (no screen shows more); drawing beyond it is clipped.
    static constexpr int32_t MaxPictureSide = 8192;
    // Side limited to 0..MaxPictureSide: the size of a work picture a control paints from.
    static int32_t PictureSide(int32_t Side) { return Side < 0 ? 0 : Side < MaxPictureSide ? Side : MaxPictureSide; }
    TCanvas& Canvas();
    TBitmap& Picture();
    // Draws the control's picture now (background, then Paint) and shows it.
    void Repaint();
    void Refresh() { Repaint(); }
    // Asks for a paint cycle; Update runs the pending ones now.
    void Invalidate();
    bool Invalidated() const { return invalid_; }
    virtual void Update();
    // Runs the paint cycle into the picture: the background, then Paint. Used by the
    // editions' hosts.
    void PaintPicture();
    // Copies the picture (and the pictures of visible children) onto Dest at (X, Y),
    // clipped to Clip: the composed look of the control.
    virtual void PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip);

    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // The framework's handlers of the input that DispatchInput routes here.
    void HandleMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double);
    void HandleMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void HandleMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void HandleMouseLeave();
    // True when this control or a parent took the wheel.
    bool HandleMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TContextPopupEvent OnContextPopup;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDock;
    TStartDockEvent OnStartDock;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    // Draws the control into Canvas(). The base draws nothing.
    virtual void Paint() {}
    // Fills the picture before Paint in a paint cycle: windowed controls with Color,
    // windowless ones with what their parent shows beneath them (unless csOpaque).
    virtual void EraseBackground();

    // Descendants override these and call the base first: the base fires the event.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual bool CanResize(int32_t& NewWidth, int32_t& NewHeight);
    // The wheel: DoMouseWheel fires OnMouseWheel, then (unless handled) DoMouseWheelDown or
    // DoMouseWheelUp once a whole notch has added up; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    // A right click released inside the control: fires OnContextPopup.
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual void Resize();
    // VCL edition only: the raw mouse-move message, after MouseMove; the mouse-leave
    // message when the pointer leaves the control.
    virtual void WMMouseMove(TWMMouseMove& Message) { (void)Message; }
    virtual void CMMouseLeave() {}
    // The parent's font, colour or hint flag changed.
    virtual void ParentFontChanged();
    virtual void FontChanged();

    // Whether the control belongs to a window that accepts input (all parents enabled).
    bool CanReceiveInput() const;
    // While set, Canvas() draws there instead of on the picture (a popup part of the
    // control, such as an open list).
    TCanvas* CanvasRedirect() const { return canvasRedirect_; }
    void SetCanvasRedirect(TCanvas* Target) { canvasRedirect_ = Target; }

private:
    friend class TWinControl;
    friend void DispatchInput(TWinControl& Root, const TInputEvent& Event);
    // Moves the focus within Root to the next (Forward) or previous control that can be focused
    // and has TabStop, in the order the controls were put on their parents, around the end.
    // The Tab key (Shift+Tab backwards) does it when the focused control's key handler leaves it.
    void SelectNextControl(TWinControl& Root, bool Forward);
    void PictureTouched();
    void SyncPictureSize();
    // Raises EInvalidOperation unless every fixed control of this subtree is of Target's edition.
    void CheckEdition(const orv::TWidgetSet& Target, const TWinControl& NewParent) const;
    // Fixes this control and the unfixed ones below it to WidgetSet.
    void AdoptWidgetSet(const orv::TWidgetSet& WidgetSet);
    // Makes the peer if the edition can make one now; a windowed control then does the same
    // for its children, whose peers hang on its own.
    void EnsurePeer();

    const orv::TWidgetSet* widgetSet_ = nullptr;
    std::unique_ptr<TControlPeer> peer_;
    std::unique_ptr<TBitmap> picture_;
    TCanvas* canvasRedirect_ = nullptr;
    TWinControl* parent_ = nullptr;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    std::unique_ptr<TSizeConstraints> constraints_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool fontFromParent_ = false;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu* popupMenu_ = nullptr;
    TCursor cursor_ = crDefault;
    TCursor dragCursor_ = crDrag;
    TDragKind dragKind_ = dkDrag;
    TDragMode dragMode_ = dmManual;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    int32_t helpContext_ = 0;
    bool autoSize_ = false;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csDoubleClicks};
    bool invalid_ = true;
    bool inPaintCycle_ = false;
    bool clicked_ = false;
    int32_t wheelRest_ = 0;  // wheel delta short of a notch
    // Cleared by the destructor: handlers that may destroy the control are checked.
    std::shared_ptr<bool> alive_;
};

// A control without a window of its own.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
};

// A control that holds child controls and can take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TWinControl() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int Index) const;
    // The visible, enabled child under the client point P (the topmost), or nullptr.
    TControl* ControlAtPos(TPoint P) const;

    // On a top-level control: the focused control inside it, or nullptr.
    TWinControl* FocusedControl() const { return focused_; }

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value) { tabStop_ = Value; }
    // The position in the parent's tab list (-1 without a parent). Setting it moves the
    // control there (clamped to the list); set before the control has a parent, it takes
    // that place when the control is inserted.
    int32_t TabOrder() const;
    void SetTabOrder(int32_t Value);
    // The windowed children in tab order.
    int TabListCount() const { return static_cast<int>(tabList_.size()); }
    TWinControl* TabList(int Index) const;
    // Showing and enabled.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Makes this control the focused control of its top-level window.
    virtual void SetFocus();

    void PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip) override;
    // Runs the pending paint cycles of this control and its children.
    void Update() override;

    // Key input from DispatchInput, to the framework's handlers.
    void HandleKeyDown(uint16_t& Key, TShiftState Shift);
    void HandleKeyPress(char& Key);
    void HandleKeyUp(uint16_t& Key, TShiftState Shift);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // Descendants override these and call the base first: the base fires the event.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();
    void FontChanged() override;

private:
    friend class TControl;
    friend void DispatchInput(TWinControl& Root, const TInputEvent& Event);
    void InsertControl(TControl& Control);
    void RemoveControl(TControl& Control);
    // Puts Child at Place of the tab list (clamped), taking it out of its old place.
    void MoveInTabList(TWinControl& Child, int32_t Place);
    void ChildrenSeeThrough();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int32_t pendingTabOrder_ = -1;  // the place to take when inserted
    // On a top-level control: the focused control inside it.
    TWinControl* focused_ = nullptr;
};

// A windowed control that paints itself on its own canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
};

// An inherited event as a member of the class C that publishes it:
//   .Event("OnClick", InheritedEvent<TMyChart>(&TControl::OnClick))
template <class C, class B, class T>
constexpr T C::*InheritedEvent(T B::*Member)
{
    static_assert(std::is_base_of_v<B, C>, "the event belongs to a base class");
    return static_cast<T C::*>(Member);
}

// The stored drag, reading-order and help properties and the drag events, as every
// published control has them:  .With(PublishDragAndHelp<TMyControl>)
template <class C>
void PublishDragAndHelp(TClassBuilder<C>& B)
{
    // clang-format off
    B.Property("BiDiMode", &C::BiDiMode, &C::SetBiDiMode, TBiDiModeNames).Default(bdLeftToRight)
        .Property("DragCursor", &C::DragCursor, &C::SetDragCursor).Default(crDrag)
        .Property("DragKind", &C::DragKind, &C::SetDragKind, TDragKindNames).Default(dkDrag)
        .Property("DragMode", &C::DragMode, &C::SetDragMode, TDragModeNames).Default(dmManual)
        .Property("HelpContext", &C::HelpContext, &C::SetHelpContext).Default(0)
        .Property("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true)
        .Event("OnDragDrop", InheritedEvent<C>(&TControl::OnDragDrop))
        .Event("OnDragOver", InheritedEvent<C>(&TControl::OnDragOver))
        .Event("OnEndDrag", InheritedEvent<C>(&TControl::OnEndDrag))
        .Event("OnStartDrag", InheritedEvent<C>(&TControl::OnStartDrag));
    // clang-format on
}

// The storage rule of ShowHint: only while ParentShowHint is off. Setting ShowHint turns
// ParentShowHint off, so a ShowHint stored beside an inherited hint flag would lose it.
//   .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Stored(ShowHintStored<C>)
template <class C>
bool ShowHintStored(const C& Control)
{
    return !Control.ParentShowHint();
}

// The properties and events only the VCL edition has: the 3-D look and docking. Used as the
// Extras of the VCL edition classes (framework/edition.h).
struct TVclOnlyProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Property("Ctl3D", &C::Ctl3D, &C::SetCtl3D).Default(true)
            .Property("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D).Default(true)
            .Event("OnEndDock", InheritedEvent<C>(&TControl::OnEndDock))
            .Event("OnStartDock", InheritedEvent<C>(&TControl::OnStartDock));
        // clang-format on
    }
};

// ---------------------------------------------------------------------------------------
// Input.

enum TInputKind : uint8_t { ikMouseDown, ikMouseMove, ikMouseUp, ikKeyDown, ikKeyPress, ikKeyUp, ikMouseWheel };

// One user action, in the coordinates of its top-level control.
struct TInputEvent {
    TInputKind Kind = ikMouseMove;
    TMouseButton Button = mbLeft;
    // The keys held (ssShift, ssAlt, ssCtrl); the button flags are added from the buttons
    // that are down.
    TShiftState Shift;
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Key = 0;        // ikKeyDown, ikKeyUp
    char Char = 0;           // ikKeyPress
    int32_t WheelDelta = 0;  // ikMouseWheel: WHEEL_DELTA a notch, positive away from the user
    // Milliseconds (0: not known); a second down of the same button on the same control
    // within DoubleClickTime and 4 pixels of the first is a double click. Double forces
    // one (a host's own detection).
    int64_t Time = 0;
    bool Double = false;
};

inline constexpr int64_t DoubleClickTime = 500;

// Routes Event to the control of Root that takes it: the mouse to the captured control or
// the one under the pointer, keys and the wheel to the focused control (the wheel then to
// its parents until one takes it). Raises nothing; input for a disabled control is dropped.
void DispatchInput(TWinControl& Root, const TInputEvent& Event);

// The control that has the mouse captured, or nullptr.
TControl* CaptureControl();

}  // namespace orv
