/*
 * Builds the background bitmap dialog from the text layout below and moves an image's settings
 * through it. LoadLayout creates the controls, ties their clicks to the handlers and fills the
 * control fields, so it has to run before anything else touches them. The property editor's Edit
 * then drives one round: ShowValues fills the dialog, ShowModal waits for a button, and
 * StoreValues writes back after OK. In between, bmpFileName_ holds the complete name while EdName
 * holds the text shown, and the text is what gets stored.
 */
#include "orvikon/charts/rcproped.h"

#include <exception>

#include "orvikon/charts/rchart_axis.h"
#include "orvikon/framework/buttons.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

// Resource TRCBAKBMPEDITOR. System colours are left to their defaults, so that the one text
// serves both editions' colour names.
const std::string_view RcBakBmpEditorLayout = R"(object rcBakBMPEditor: TrcBakBMPEditor
  Left = 449
  Top = 265
  Width = 409
  Height = 330
  Caption = 'RChart Background Bitmap'
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  Scaled = False
  PixelsPerInch = 120
  TextHeight = 16
  object Bevel1: TBevel
    Left = 120
    Top = 96
    Width = 273
    Height = 201
    Shape = bsFrame
    Style = bsRaised
  end
  object SBLoadBMP: TSpeedButton
    Left = 264
    Top = 40
    Width = 129
    Height = 33
    Caption = 'Load Bitmap'
    OnClick = SBLoadBMPClick
  end
  object SBOK: TSpeedButton
    Left = 8
    Top = 264
    Width = 97
    Height = 33
    Caption = 'OK'
    OnClick = SBOKClick
  end
  object Label1: TLabel
    Left = 8
    Top = 112
    Width = 61
    Height = 16
    Caption = 'FillMode'
    Font.Color = clNavy
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object SBCancel: TSpeedButton
    Left = 8
    Top = 224
    Width = 97
    Height = 33
    Caption = 'Cancel'
    OnClick = SBCancelClick
  end
  object Image1: TImage
    Left = 123
    Top = 99
    Width = 267
    Height = 195
  end
  object LblDims: TLabel
    Left = 120
    Top = 78
    Width = 137
    Height = 16
    AutoSize = False
    Caption = '10  X  10'
  end
  object CBIncldPath: TCheckBox
    Left = 120
    Top = 40
    Width = 113
    Height = 17
    Caption = 'Include Path'
    TabOrder = 0
    OnClick = CBIncldPathClick
  end
  object CBFillMode: TComboBox
    Left = 8
    Top = 136
    Width = 97
    Height = 24
    ItemHeight = 16
    TabOrder = 1
    Text = 'CBFillMode'
    Items = (
      'bfSimple'
      'bfStretch'
      'bfTile')
  end
  object EdName: TEdit
    Left = 120
    Top = 8
    Width = 273
    Height = 24
    TabOrder = 2
    Text = 'EdName'
  end
end
)";

namespace {

// The cast gives null both for a missing control and for one of another class, so either mismatch
// between layout and field throws here, while the dialog is being made, and not at the first use
// of the pointer.
template <class T>
void Bind(TComponent& Form, T*& Field, std::string_view Name)
{
    Field = dynamic_cast<T*>(Form.FindComponent(Name));
    if (Field == nullptr) throw Exception("The dialog's layout has no " + std::string(Name));
}

}  // namespace

// The control fields are still null after this constructor. A derived class has to call LoadLayout
// before it shows or reads values.
TrcBakBMPEditor::TrcBakBMPEditor(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TForm(AOwner, WidgetSet) {}

const TClassInfo& TrcBakBMPEditor::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TrcBakBMPEditor>("TrcBakBMPEditor", TForm::StaticClassInfo()));
    return info;
}

void TrcBakBMPEditor::LoadLayout()
{
    // The names added here must match the OnClick entries of the layout text letter for letter.
    // The table is filled before the read because the reader gets it through the options, and it
    // stays alive until the read is over.
    TMethodTable methods;
    methods.Add("SBLoadBMPClick", TNotifyEvent([this](TObject* Sender) { SBLoadBMPClick(Sender); }));
    methods.Add("CBIncldPathClick", TNotifyEvent([this](TObject* Sender) { CBIncldPathClick(Sender); }));
    methods.Add("SBOKClick", TNotifyEvent([this](TObject* Sender) { SBOKClick(Sender); }));
    methods.Add("SBCancelClick", TNotifyEvent([this](TObject* Sender) { SBCancelClick(Sender); }));
    TFormReadOptions options;
    options.Methods = &methods;
    ReadComponentTextInto(*this, RcBakBmpEditorLayout, options);
    Bind(*this, CBIncldPath, "CBIncldPath");
    Bind(*this, CBFillMode, "CBFillMode");
    Bind(*this, SBLoadBMP, "SBLoadBMP");
    Bind(*this, SBOK, "SBOK");
    Bind(*this, EdName, "EdName");
    Bind(*this, Label1, "Label1");
    Bind(*this, SBCancel, "SBCancel");
    Bind(*this, Image1, "Image1");
    Bind(*this, Bevel1, "Bevel1");
    Bind(*this, LblDims, "LblDims");
}

// For a file "sky.bmp" in a directory "img", a ticked box gives the name with "img" and an
// unticked one gives "sky.bmp" alone. bmpFileName_ itself is not shortened.
std::string TrcBakBMPEditor::ShownName() const
{
    return CBIncldPath->Checked() ? bmpFileName_ : ChartFileNamePart(bmpFileName_);
}

// The size comes from the picture now loaded, so this has to be called after a load or a clear,
// not before.
void TrcBakBMPEditor::ShowDimensions()
{
    const TPicture& p = *Image1->Picture();
    LblDims->SetCaption(RCSpecStrf(p.Width(), 1, 0) + "  X  " + RCSpecStrf(p.Height(), 1, 0));
}

void TrcBakBMPEditor::SBLoadBMPClick(TObject*)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Bitmap Files|*.bmp");
    dialog.SetFileName("*.bmp");
    // Cancelling the file dialog leaves the name, the text and the preview as they were.
    if (!dialog.Execute()) return;
    // The name keeps the case it was chosen in: the file system tells cases apart.
    bmpFileName_ = dialog.FileName();
    EdName->SetText(ShownName());
    Image1->Picture()->LoadFromFile(bmpFileName_);
    ShowDimensions();
}

// The text is rebuilt from bmpFileName_, so ticking the box again brings back the directory that
// unticking it removed from the text.
void TrcBakBMPEditor::CBIncldPathClick(TObject*)
{
    EdName->SetText(ShownName());
}

// Only ends the modal loop with mrOk; the values are written by Edit once ShowModal has returned.
void TrcBakBMPEditor::SBOKClick(TObject*)
{
    SetModalResult(mrOk);
}

void TrcBakBMPEditor::SBCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TrcBakBMPEditor::ShowValues(const TBakGndImg& B)
{
    const auto fill = static_cast<size_t>(B.FillMode());
    // A mode beyond the table of names shows as empty text, which StoreValues reads as bfStretch.
    CBFillMode->SetText(fill < TBkgFillNames.size() ? std::string(TBkgFillNames[fill]) : std::string());
    // The box is set before the names, so text that its click handler might put into EdName is
    // replaced below.
    CBIncldPath->SetChecked(B.IncludePath());
    bmpFileName_ = B.Name();
    EdName->SetText(B.Name());
    // No name, a missing or unreadable file: an empty preview.
    try {
        if (!bmpFileName_.empty()) Image1->Picture()->LoadFromFile(bmpFileName_);
    } catch (const std::exception&) {
        Image1->Picture()->Clear();
    }
    // Runs after a successful load and after a failed one, so the label agrees with the preview
    // either way.
    ShowDimensions();
}

void TrcBakBMPEditor::StoreValues(TBakGndImg& B) const
{
    B.SetIncludePath(CBIncldPath->Checked());
    // Takes the visible text and not bmpFileName_: a typed name counts, and with the box unticked
    // a chosen file is stored without its directory.
    B.SetName(EdName->Text());
    // Typed text other than the exact names of the list gives the initial mode.
    const std::string fill = CBFillMode->Text();
    // The comparison is exact, so "bfTile" gives bfTile while "bftile" falls through to bfStretch.
    B.SetFillMode(fill == TBkgFillNames[bfSimple] ? bfSimple : fill == TBkgFillNames[bfTile] ? bfTile : bfStretch);
}

// --- TBakGndFileProperty ---------------------------------------------------------------

void TBakGndFileProperty::Edit()
{
    auto* image = dynamic_cast<TBakGndImg*>(GetOrdValue());
    // A property that holds no image of this class opens no dialog.
    if (image == nullptr) return;
    const std::unique_ptr<TrcBakBMPEditor> dialog = NewEditor();
    dialog->ShowValues(*image);
    // Any result but mrOk leaves the image untouched.
    if (dialog->ShowModal() != mrOk) return;
    dialog->StoreValues(*image);
    // Comes after the store, so that a designer reading the property on this call finds the new
    // values.
    Modified();
}

}  // namespace orv
