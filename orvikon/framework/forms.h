// TForm: the top-level container of controls. Its children's pictures compose its look
// (framework/controls.h); ShowModal runs a modal loop of the application until
// ModalResult is set, the form is destroyed or the application terminates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvikon/framework/controls.h"

namespace orv {

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum TPosition : uint8_t { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
inline constexpr std::array<std::string_view, 5> TPositionNames = {
    "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"};

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TForm() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    // The resolution the form was designed at (stored in form files), and whether the
    // form scales its size, controls and fonts to the screen's once it is loaded (then it
    // takes the screen's resolution).
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int32_t Value) { pixelsPerInch_ = Value; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool Value) { scaled_ = Value; }
    // The height of the designed font's text (stored in form files); a stored value.
    int32_t TextHeight() const { return textHeight_; }
    void SetTextHeight(int32_t Value) { textHeight_ = Value; }

    // The control that takes the keys; setting it focuses it.
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* Value);

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Modal() const { return modal_; }
    // Shows the form (poScreenCenter: at the centre of Screen()) and runs the modal loop. Returns ModalResult, or
    // mrCancel when the loop ended because the form was destroyed or the application terminated (then the form must not
    // be touched when it was destroyed).
    TModalResult ShowModal();
    // Asks OnCloseQuery and OnClose; a modal form gets mrCancel (unless it has a result),
    // others are hidden or released as OnClose decides.
    void Close();
    // Destroys the form (it must have an owner) once the current message is handled.
    void Release();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

protected:
    void Loaded() override;
    void Paint() override;

private:
    void ScaleControls(TWinControl& Container, int32_t M, int32_t D);

    std::string caption_;
    TPosition position_ = poDesigned;
    int32_t pixelsPerInch_ = 96;
    bool scaled_ = true;
    int32_t textHeight_ = 13;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
};

// Makes the class library's streamable classes known to form readers (forms, grids, edits,
// menus, dialogs); part of the package's start-up.
void FormsStartup();

}  // namespace orv
