// Rcproped: the design-time editor of the 2D chart's background image. A designer opens the
// dialog TrcBakBMPEditor through the property editor TBakGndFileProperty, which the editions'
// Register installs for the chart's BackGroundImg; the dialog shows the file's name, a
// preview with its size, whether the name keeps its directory and the fill mode, and writes
// them back through the image's setters when it is closed with OK.
//
//   vcl::RegisterRcproped();                       // the chart on the palette, the editor
//   auto editor = GetPropertyEditor(&designer, chart, *chart.ClassInfo().FindProperty("BackGroundImg"));
//   editor->Edit();                                // the dialog, modal
//
// Nothing here is used at run time.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvikon/charts/rchart_labels.h"
#include "orvikon/framework/designer.h"
#include "orvikon/framework/forms.h"

namespace orv {

class TBevel;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TSpeedButton;

// The dialog's stored layout, a form file of the dialog's class for both editions.
extern const std::string_view RcBakBmpEditorLayout;

// The dialog. The editions' classes read the stored layout into it when they are made, so
// its controls are those of the dialog's edition.
class TrcBakBMPEditor : public TForm {
public:
    TrcBakBMPEditor(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // Lets the user choose a bitmap file: shows its name (with or without the directory),
    // its preview and size. A file that cannot be loaded raises EInvalidGraphic after the
    // names were set; the preview then stays as it was.
    void SBLoadBMPClick(TObject* Sender);
    // Shows the chosen file's name with or without its directory (a typed name is lost).
    void CBIncldPathClick(TObject* Sender);
    void SBOKClick(TObject* Sender);
    void SBCancelClick(TObject* Sender);

    // Puts B's values into the dialog, with the preview of B's file when it can be loaded.
    void ShowValues(const TBakGndImg& B);
    // Writes the dialog's values into B through its setters.
    void StoreValues(TBakGndImg& B) const;

    TCheckBox* CBIncldPath = nullptr;
    TComboBox* CBFillMode = nullptr;
    TSpeedButton* SBLoadBMP = nullptr;
    TSpeedButton* SBOK = nullptr;
    TEdit* EdName = nullptr;
    TLabel* Label1 = nullptr;
    TSpeedButton* SBCancel = nullptr;
    TImage* Image1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* LblDims = nullptr;
    // The full name of the file chosen last, or the stored name.
    const std::string& BmpFileName() const { return bmpFileName_; }

protected:
    // Creates the controls from the stored layout and binds the fields and handlers.
    void LoadLayout();

private:
    void ShowDimensions();
    // BmpFileName with or without its directory, as the check box says.
    std::string ShownName() const;

    std::string bmpFileName_;
};

// The property editor of the chart's BackGroundImg: sub-properties as usual, and a dialog.
// Each edition's class opens its edition's dialog.
class TBakGndFileProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    // Opens a fresh dialog for the edited image; OK writes the values back and tells the
    // designer.
    void Edit() override;
    TPropertyAttributes GetAttributes() const override { return {paSubProperties, paDialog}; }

protected:
    virtual std::unique_ptr<TrcBakBMPEditor> NewEditor() const = 0;
};

// The property editor that opens the dialog class Editor (an edition's).
template <class Editor>
class TBakGndFilePropertyFor : public TBakGndFileProperty {
public:
    using TBakGndFileProperty::TBakGndFileProperty;

protected:
    std::unique_ptr<TrcBakBMPEditor> NewEditor() const override { return std::make_unique<Editor>(nullptr); }
};

}  // namespace orv
