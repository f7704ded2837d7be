/*
 * Runs top-level windows from construction to release. A form joins the screen's list when built
 * and leaves it when destroyed; once read from a form file, Loaded first adopts controls without a
 * parent and then rescales the whole tree to the screen's resolution. ShowModal waits in the
 * application's modal loop until modalResult_ is no longer mrNone, and Close ends that wait by
 * setting the result, so the two work together through modal_ and modalResult_.
 */
#include "orvikon/framework/forms.h"

#include "orvikon/framework/application.h"
#include "orvikon/framework/buttons.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/grids.h"
#include "orvikon/framework/registry.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/muldiv.h"

namespace orv {

TForm::TForm(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomControl(AOwner, WidgetSet)
{
    SetColor(clBtnFace);
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    Screen().AddForm(*this);
}

TForm::~TForm()
{
    // ScreenInstance may give null, so a form destroyed when there is no screen skips the
    // unregistering.
    if (TScreen* s = ScreenInstance()) s->RemoveForm(*this);
}

const TClassInfo& TForm::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TForm>("TForm", TCustomControl::StaticClassInfo())
        .Property("Caption", &TForm::Caption, &TForm::SetCaption)
        .Color("Color", &TForm::Color, &TForm::SetColor).Default(clBtnFace)
        .Property("Font", &TForm::Font, nullptr)
        .Property("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
        .Property("Position", &TForm::Position, &TForm::SetPosition, TPositionNames).Default(poDesigned)
        .Property("Scaled", &TForm::Scaled, &TForm::SetScaled).Default(true)
        .Property("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight)
        .Property("Visible", &TForm::Visible, &TForm::SetVisible).Default(false)
        .Event("OnClick", InheritedEvent<TForm>(&TControl::OnClick))
        .Event("OnClose", &TForm::OnClose)
        .Event("OnShow", &TForm::OnShow)
        .With(PublishDragAndHelp<TForm>));
    // clang-format on
    return info;
}

void TForm::SetCaption(const std::string& Value)
{
    caption_ = Value;
    // Without a peer the text is only stored; an existing peer learns of the new caption through
    // its bounds notification.
    if (Peer()) Peer()->BoundsChanged();
}

void TForm::Loaded()
{
    TCustomControl::Loaded();
    // Controls a form file nests in the form live on it.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i)); c != nullptr && c->Parent() == nullptr)
            c->SetParent(this);
    // Scaling comes after the adoption above because ScaleControls walks the Controls lists and
    // would miss a control that has no parent yet.
    int32_t screenPpi = Screen().PixelsPerInch();
    // A form designed at 96 on a 120 screen scales by 120/96, so a width of 320 becomes 400. The
    // test for a positive value keeps zero from becoming the divisor.
    if (scaled_ && pixelsPerInch_ > 0 && pixelsPerInch_ != screenPpi) {
        ScaleControls(*this, screenPpi, pixelsPerInch_);
        // Taking over the screen's value keeps a later call from scaling the form a second time.
        pixelsPerInch_ = screenPpi;
    }
}

void TForm::ScaleControls(TWinControl& Container, int32_t M, int32_t D)
{
    // The form keeps its place; its size, its controls' bounds and the fonts of their own
    // scale by M/D.
    if (&Container == this) {
        SetBounds(Left(), Top(), MulDiv(Width(), M, D), MulDiv(Height(), M, D));
        Font()->SetHeight(MulDiv(Font()->Height(), M, D));
    }
    for (int i = 0; i < Container.ControlCount(); ++i) {
        TControl* c = Container.Controls(i);
        c->SetBounds(
            MulDiv(c->Left(), M, D), MulDiv(c->Top(), M, D), MulDiv(c->Width(), M, D), MulDiv(c->Height(), M, D));
        // A control that follows its parent's font is skipped, since the fonts are scaled where
        // they are owned.
        if (!c->ParentFont()) c->Font()->SetHeight(MulDiv(c->Font()->Height(), M, D));
        if (auto* w = dynamic_cast<TWinControl*>(c)) ScaleControls(*w, M, D);
    }
}

void TForm::Paint()
{
    // The background is the erased picture; children compose over it.
}

TWinControl* TForm::ActiveControl() const
{
    return FocusedControl();
}

void TForm::SetActiveControl(TWinControl* Value)
{
    // Null is ignored: it does not take the focus away from the current control.
    if (Value != nullptr) Value->SetFocus();
}

TModalResult TForm::ShowModal()
{
    if (modal_) throw Exception("Cannot make a visible window modal");
    // A result left from an earlier run would end the loop at once.
    modalResult_ = mrNone;
    modal_ = true;
    if (position_ == poScreenCenter)
        SetBounds((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2, Width(), Height());
    Show();
    if (OnShow) OnShow(this);
    // The flag is shared, so it can still be read after a handler in the loop has destroyed the
    // form.
    std::shared_ptr<const bool> alive = AliveFlag();
    bool done = Application().ModalLoop([this] { return modalResult_ != mrNone; }, this);
    // This has to come before any member is touched, as the object may be gone.
    if (!*alive) return mrCancel;
    modal_ = false;
    Hide();
    if (!done) return mrCancel;
    return modalResult_;
}

void TForm::Close()
{
    // The query can veto everything; after that OnClose may change the action, which is caHide
    // unless a handler says otherwise.
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (modal_) {
        // A result set before Close, such as mrOk, is kept. The form is not hidden here: ShowModal
        // does that once its loop sees the result.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        if (action == caFree) Release();
        return;
    }
    Hide();
    if (OnHide) OnHide(this);
    if (action == caFree) Release();
}

void TForm::Release()
{
    Application().ReleaseComponent(*this);
}

void FormsStartup()
{
    for (const TClassInfo* c : {&TForm::StaticClassInfo(),
                                &TDrawGrid::StaticClassInfo(),
                                &TEdit::StaticClassInfo(),
                                &TMemo::StaticClassInfo(),
                                &TPopupMenu::StaticClassInfo(),
                                &TMenuItem::StaticClassInfo(),
                                &TColorDialog::StaticClassInfo(),
                                &TOpenDialog::StaticClassInfo(),
                                &TLabel::StaticClassInfo(),
                                &TCheckBox::StaticClassInfo(),
                                &TComboBox::StaticClassInfo(),
                                &TSpeedButton::StaticClassInfo(),
                                &TImage::StaticClassInfo(),
                                &TBevel::StaticClassInfo(),
                                &TTimer::StaticClassInfo()})
        RegisterClass(*c);
}

}  // namespace orv
