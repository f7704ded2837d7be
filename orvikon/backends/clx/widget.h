// The Qt widget that shows one control of the CLX edition: its paint event shows the
// control's picture (running the control's paint cycle first when one is pending), and its
// mouse and key events go to the framework's input dispatch. Top-level controls are windows,
// the others child widgets of their parent's widget.
#pragma once

#include <QWidget>

#include "orvikon/framework/controls.h"

namespace orv::clx {

class TControlWidget : public QWidget {
public:
    explicit TControlWidget(TControl& Control);
    ~TControlWidget() override;

    TControl* Control() const { return control_; }
    // The control is going: the widget forgets it and is deleted now, or after the event
    // it is handling.
    void DetachControl();

    // Geometry, parent and visibility from the control.
    void SyncGeometry();
    void SyncParent();
    void SyncVisible();
    void SyncCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Dispatch(TInputEvent& Event, QMouseEvent* Source);

    TControl* control_;
    int inEvent_ = 0;
    bool doomed_ = false;
};

// The Qt popup that shows a control's drop-down picture below the control's widget. Its mouse
// and key events go to the control's widget as if they fell below the control, so the
// framework's input dispatch handles them; when Qt closes it (a press elsewhere), the combo
// box's list closes.
class TPopupWidget : public QWidget {
public:
    explicit TPopupWidget(TControl& Control);
    ~TPopupWidget() override;

    // The control is going: the popup is deleted now, or after the event it is handling.
    void DetachControl();
    // Shows Picture (kept until the next call or hide) at Pos, in screen coordinates.
    void ShowPicture(const orv::TBitmap& Picture, QPoint Pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Mouse and key events go to the control's widget.
    bool event(QEvent* event) override;

private:
    void ForwardMouse(QWidget& Target, QMouseEvent* Source);

    TControl* control_;
    const orv::TBitmap* picture_ = nullptr;
    int inEvent_ = 0;
};

}  // namespace orv::clx
