/*
 * Connects framework controls to Qt widgets: one widget class shows a control's picture and turns
 * Qt input into TInputEvent, the other shows a borrowed picture in a popup window. The Sync
 * methods push the control's state into Qt, while input travels the other way, mapped to the
 * top-level control's coordinates and passed to DispatchInput. Popup input is re-sent to the
 * control's own widget, so it takes the same path. Both widgets count the events they are
 * handling, because a handler may detach the control, and deletion must then wait until the event
 * has unwound.
 */
#include "orvikon/backends/clx/widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/stdctrls.h"

namespace orv::clx {

namespace {

// Walks up to the control without a parent. Parents are TWinControl by type, so the cast only
// relies on the caller when Control itself has no parent: it must then be a TWinControl.
TWinControl& TopLevelOf(TControl& Control)
{
    TControl* c = &Control;
    while (c->Parent() != nullptr)
        c = c->Parent();
    return static_cast<TWinControl&>(*c);
}

TShiftState ShiftOf(Qt::KeyboardModifiers m)
{
    TShiftState s;
    if (m & Qt::ShiftModifier) s.Include(ssShift);
    if (m & Qt::AltModifier) s.Include(ssAlt);
    if (m & Qt::ControlModifier) s.Include(ssCtrl);
    return s;
}

// Returns false and leaves out untouched for other buttons, such as back and forward; the press
// and release handlers then drop the event.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out)
{
    switch (b) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

struct TKeyMap {
    int Qt;
    uint16_t Vk;
};
// Both Return and the keypad's Enter map to VK_RETURN, so controls can't tell them apart.
constexpr TKeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_F2, VK_F2},
};

uint16_t VirtualKeyOf(int key)
{
    for (const TKeyMap& k : kKeys)
        if (k.Qt == key) return k.Vk;
    // Qt's codes for digits and capital letters equal the virtual-key codes, so they pass
    // unchanged: Qt::Key_A is 65, and so is the result. Shift plays no part here.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<uint16_t>(key);
    // Zero means no virtual key, and the key handlers send no key-down or key-up for it. F5, for
    // instance, ends here.
    return 0;
}

Qt::CursorShape ShapeOf(TCursor c)
{
    switch (c) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

}  // namespace

Qt::CursorShape CursorShape(TCursor Cursor)
{
    return ShapeOf(Cursor);
}

TControlWidget::TControlWidget(TControl& Control) : control_(&Control)
{
    // Qt won't erase the background before a paint, which avoids flicker but leaves paintEvent to
    // cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Keys go to the top-level widget, which hands them to the focused control.
    setFocusPolicy(Qt::NoFocus);
    SyncParent();
    SyncGeometry();
    SyncCursor();
}

TControlWidget::~TControlWidget() = default;

void TControlWidget::DetachControl()
{
    // Cleared before anything else, so that events caused by the steps below, such as those from
    // hide, find no control.
    control_ = nullptr;
    hide();
    // Children that still hang here belong to controls that live on: keep them alive.
    for (QObject* child : children())
        if (auto* w = dynamic_cast<TControlWidget*>(child)) w->setParent(nullptr);
    // An event of this widget is still on the stack, so deleting now would return into a dead
    // object. Leaving the parent keeps the parent's destruction from deleting it early, and
    // doomed_ stops further dispatching until the deferred delete runs.
    if (inEvent_ > 0) {
        setParent(nullptr);
        doomed_ = true;
        deleteLater();
    } else {
        // No event is running: the widget is deleted at the end of this block, and no member may
        // be touched afterwards.
        std::unique_ptr<TControlWidget> self(this);
    }
}

void TControlWidget::SyncGeometry()
{
    if (control_ == nullptr) return;
    const TControl& c = *control_;
    if (c.Parent() == nullptr) {
        // For a window, resize sets the client area while move places the outer frame. setGeometry
        // would place the client area at Left and Top instead, shifting the frame.
        resize(c.Width(), c.Height());
        move(c.Left(), c.Top());
        if (auto* form = dynamic_cast<TForm*>(control_)) setWindowTitle(QStringFromCp1252(form->Caption()));
    } else {
        setGeometry(c.Left(), c.Top(), c.Width(), c.Height());
    }
}

void TControlWidget::SyncParent()
{
    if (control_ == nullptr) return;
    QWidget* parentWidget = nullptr;
    if (TWinControl* p = control_->Parent()) parentWidget = WidgetOf(*p);
    // Qt hides a widget when its parent changes and resets its position, so geometry and
    // visibility are applied again below, in that order.
    if (parentWidget != QWidget::parentWidget()) setParent(parentWidget);
    setFocusPolicy(control_->Parent() == nullptr ? Qt::StrongFocus : Qt::NoFocus);
    SyncGeometry();
    SyncVisible();
}

void TControlWidget::SyncVisible()
{
    if (control_ == nullptr) return;
    // A control without a parent is a window only when it is a form.
    bool show = control_->Visible() && (parentWidget() != nullptr || dynamic_cast<TForm*>(control_) != nullptr);
    setVisible(show);
}

void TControlWidget::SyncCursor()
{
    if (control_ == nullptr) return;
    setCursor(QCursor(ShapeOf(control_->Cursor())));
}

bool TControlWidget::event(QEvent* e)
{
    // A deferred delete ends the widget inside QWidget::event: nothing may count after it.
    if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);
    // Nested events raise the count too, so it returns to zero only when the outermost one ends.
    // DetachControl reads it to choose between deleting now and later.
    TUpdateLock inEvent(inEvent_);
    return QWidget::event(e);
}

void TControlWidget::closeEvent(QCloseEvent* e)
{
    // The frame's close asks the form: it hides itself, or ends its modal loop.
    auto* form = dynamic_cast<TForm*>(control_);
    if (form == nullptr) {
        QWidget::closeEvent(e);
        return;
    }
    // Close events arrive accepted, and Qt would then hide the widget by itself. Ignoring it
    // leaves the outcome to the form.
    e->ignore();
    form->Close();
}

void TControlWidget::paintEvent(QPaintEvent*)
{
    if (control_ == nullptr) return;
    // The picture is brought up to date before it is fetched and drawn, unscaled, from the
    // top-left corner.
    if (control_->Invalidated()) control_->PaintPicture();
    auto* pic = dynamic_cast<TBitmap*>(&control_->Picture());
    QPainter painter(this);
    if (pic != nullptr) painter.drawImage(0, 0, pic->Image());
}

// Mouse handlers pass their Qt event as Source to fill in position, shift state and time; key
// handlers pass null and set the shift state themselves. DispatchInput may run code that detaches
// this control, so nothing follows it.
void TControlWidget::Dispatch(TInputEvent& Event, QMouseEvent* Source)
{
    if (control_ == nullptr || doomed_) return;
    TWinControl& root = TopLevelOf(*control_);
    if (Source != nullptr) {
        QWidget* top = WidgetOf(root);
        QPoint p = Source->position().toPoint();
        // mapTo needs top to be an ancestor of this widget. With a child at (10, 20) in the form,
        // a press at (3, 4) becomes (13, 24).
        if (top != nullptr && top != this) p = mapTo(top, p);
        Event.X = p.x();
        Event.Y = p.y();
        Event.Shift = ShiftOf(Source->modifiers());
        Event.Time = static_cast<int64_t>(Source->timestamp());
    }
    DispatchInput(root, Event);
}

void TControlWidget::mousePressEvent(QMouseEvent* e)
{
    TInputEvent ev;
    if (!ButtonOf(e->button(), ev.Button)) return;
    ev.Kind = ikMouseDown;
    Dispatch(ev, e);
}

// Qt sends this in place of the second press, so a double click reaches the control as down, up,
// down with Double set, up.
void TControlWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    TInputEvent ev;
    if (!ButtonOf(e->button(), ev.Button)) return;
    ev.Kind = ikMouseDown;
    ev.Double = true;
    Dispatch(ev, e);
}

void TControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    TInputEvent ev;
    ev.Kind = ikMouseMove;
    Dispatch(ev, e);
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    TInputEvent ev;
    if (!ButtonOf(e->button(), ev.Button)) return;
    ev.Kind = ikMouseUp;
    Dispatch(ev, e);
}

void TControlWidget::keyPressEvent(QKeyEvent* e)
{
    TInputEvent ev;
    ev.Kind = ikKeyDown;
    ev.Key = VirtualKeyOf(e->key());
    ev.Shift = ShiftOf(e->modifiers());
    // The key-down handler may destroy the control. Holding a share of its flag keeps the flag
    // readable afterwards, so the character is sent only if the control still lives.
    std::shared_ptr<const bool> alive = control_ != nullptr ? control_->AliveFlag() : nullptr;
    if (ev.Key != 0) Dispatch(ev, nullptr);
    QString text = e->text();
    if (!alive || !*alive || text.isEmpty()) return;
    // Only the first UTF-16 unit of the text is used. Typing a gives ikKeyDown with Key 65, then
    // ikKeyPress with Char 'a'; a key with text but no virtual key gives only the ikKeyPress.
    char ch = Cp1252FromUnicode(text.at(0).unicode());
    ev.Kind = ikKeyPress;
    ev.Char = ch;
    Dispatch(ev, nullptr);
}

void TControlWidget::keyReleaseEvent(QKeyEvent* e)
{
    TInputEvent ev;
    ev.Kind = ikKeyUp;
    ev.Key = VirtualKeyOf(e->key());
    ev.Shift = ShiftOf(e->modifiers());
    // While a key is held, Qt pairs each repeat with a release. Dropping those gives repeated
    // key-downs and a single key-up at the end.
    if (ev.Key != 0 && !e->isAutoRepeat()) Dispatch(ev, nullptr);
}

void TControlWidget::wheelEvent(QWheelEvent* e)
{
    if (control_ == nullptr || doomed_) return;
    TWinControl& root = TopLevelOf(*control_);
    QWidget* top = WidgetOf(root);
    QPoint p = e->position().toPoint();
    if (top != nullptr && top != this) p = mapTo(top, p);
    TInputEvent ev;
    ev.Kind = ikMouseWheel;
    ev.X = p.x();
    ev.Y = p.y();
    ev.Shift = ShiftOf(e->modifiers());
    // Qt counts eighths of a degree, so a usual notch of 15 degrees gives 120, the same unit as
    // Windows. Purely horizontal scrolling gives 0 and is dropped.
    ev.WheelDelta = e->angleDelta().y();
    if (ev.WheelDelta != 0) DispatchInput(root, ev);
}

// Without a Qt parent the popup is a window of its own, not clipped to the form, and no parent
// deletes it: DetachControl does.
TPopupWidget::TPopupWidget(TControl& Control) : QWidget(nullptr, Qt::Popup), control_(&Control)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TPopupWidget::~TPopupWidget() = default;

void TPopupWidget::DetachControl()
{
    // Must precede hide: hideEvent then finds no combo box and doesn't call into a control that is
    // going away.
    control_ = nullptr;
    picture_ = nullptr;
    hide();
    if (inEvent_ > 0)
        deleteLater();
    else
        std::unique_ptr<TPopupWidget> self(this);
}

// Keeps only a pointer, so Picture must outlive its display; hiding or detaching forgets it. Pos
// is in screen coordinates, as the popup has no parent.
void TPopupWidget::ShowPicture(const orv::TBitmap& Picture, QPoint Pos)
{
    picture_ = &Picture;
    setGeometry(Pos.x(), Pos.y(), Picture.Width(), Picture.Height());
    if (!isVisible()) show();
    // Needed when the popup is already visible at the same size, since nothing else would then
    // cause a repaint.
    update();
}

bool TPopupWidget::event(QEvent* e)
{
    if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);
    TUpdateLock inEvent(inEvent_);
    QWidget* target = control_ != nullptr ? WidgetOf(*control_) : nullptr;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // A press outside the popup closes it, as Qt does for popups.
        if (!rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            // Closing hides the popup, and hideEvent then closes the combo box's list. The press
            // itself is not forwarded.
            close();
            return true;
        }
        [[fallthrough]];
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (target != nullptr) ForwardMouse(*target, static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // An open popup receives the keyboard input, so keys are handed to the control's widget,
        // whose handlers dispatch them from the top-level control.
        if (target != nullptr) QCoreApplication::sendEvent(target, e);
        return true;
    default:
        return QWidget::event(e);
    }
}

void TPopupWidget::paintEvent(QPaintEvent*)
{
    auto* pic = dynamic_cast<const TBitmap*>(picture_);
    if (pic == nullptr) return;
    QPainter painter(this);
    painter.drawImage(0, 0, pic->Image());
}

void TPopupWidget::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Qt closed the popup (a press outside it): the list closes too. A list that closed
    // first hid it, and is no longer dropped down.
    picture_ = nullptr;
    // Testing DroppedDown keeps a list that is already closed from being closed again.
    if (auto* combo = dynamic_cast<TCustomComboBox*>(control_); combo != nullptr && combo->DroppedDown())
        combo->SetDroppedDown(false);
}

void TPopupWidget::ForwardMouse(QWidget& Target, QMouseEvent* Source)
{
    // The popup's origin is the control's bottom-left corner.
    QPointF p = Source->position() + QPointF(0, Target.height());
    QMouseEvent ev(Source->type(), p, Target.mapToGlobal(p), Source->button(), Source->buttons(), Source->modifiers());
    // The constructor takes no timestamp, and Dispatch copies it into Event.Time, so it must be
    // carried over separately.
    ev.setTimestamp(Source->timestamp());
    QCoreApplication::sendEvent(&Target, &ev);
}

}  // namespace orv::clx
