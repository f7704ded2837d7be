// A dialog that reads its layout from a form file: controls made by class name in the form's
// edition, owned by the form and placed as nested in the file, events bound by method name,
// run modally and driven by posted input in both editions.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/registry.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/stdctrls.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

// Climbs the Parent chain to its top, as ButtonOK, then PanelButtons, then the form. The cast
// gives null when the topmost control is not a form, so callers must check the result.
TForm* FormOf(TControl& Control)
{
    TControl* c = &Control;
    while (c->Parent() != nullptr)
        c = c->Parent();
    return dynamic_cast<TForm*>(c);
}

// A push button of the sample: a click gives its form its ModalResult, then OnClick.
class TDlgButton : public TCustomControl {
public:
    // The tab stop is what lets the Tab test reach these buttons; TDlgPanel sets none.
    explicit TDlgButton(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Built once, on the first call, after the base class's info that it is chained to. The names
    // given here are those the form file uses. Font has no setter, so a layout changes it through
    // its parts, as in Font.Height.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(TClassBuilder<TDlgButton>("TDlgButton", TCustomControl::StaticClassInfo())
            .Property("Enabled", &TDlgButton::Enabled, &TDlgButton::SetEnabled).Default(true)
            .Property("Font", &TDlgButton::Font, nullptr)
            .Property("ParentFont", &TDlgButton::ParentFont, &TDlgButton::SetParentFont).Default(true)
            .Property("ModalResult", &TDlgButton::ModalResult, &TDlgButton::SetModalResult).Default(mrNone)
            .Event("OnClick", InheritedEvent<TDlgButton>(&TControl::OnClick)));
        // clang-format on
        return info;
    }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

protected:
    // The form gets its result before the inherited Click runs, so an OnClick handler still has
    // the last word on it. A button left at mrNone, such as ButtonLoad, does not touch the form's
    // result, and the modal loop goes on after its handler.
    void Click() override
    {
        if (TForm* form = FormOf(*this); form != nullptr && modalResult_ != mrNone) form->SetModalResult(modalResult_);
        TCustomControl::Click();
    }

private:
    TModalResult modalResult_ = mrNone;
};

// A plain container the sample nests its buttons in.
class TDlgPanel : public TCustomControl {
public:
    explicit TDlgPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo()
    {
        // Adds no properties of its own; the Left, Top, Width and Height in the layout are found
        // through the base class's info.
        static const TClassInfo info(TClassBuilder<TDlgPanel>("TDlgPanel", TCustomControl::StaticClassInfo()));
        return info;
    }
};

// The sample dialog's stored layout; {PPI} and {SCALED} are filled in by the tests.
constexpr std::string_view SampleLayoutText = R"(object SampleDlg: TForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Sample'
  Position = poScreenCenter
  PixelsPerInch = {PPI}
  Scaled = {SCALED}
  Font.Height = -20
  object LabelName: TLabel
    Left = 10
    Top = 10
    Caption = 'Name'
  end
  object EditName: TEdit
    Left = 60
    Top = 10
    Width = 200
    Height = 25
  end
  object CheckBold: TCheckBox
    Left = 60
    Top = 50
    Width = 200
    Height = 25
    Caption = 'Bold'
  end
  object PanelButtons: TDlgPanel
    Left = 0
    Top = 150
    Width = 300
    Height = 50
    object ButtonLoad: TDlgButton
      Left = 10
      Top = 10
      Width = 80
      Height = 30
      ParentFont = False
      Font.Height = -15
      OnClick = ButtonLoadClick
    end
    object ButtonOK: TDlgButton
      Left = 120
      Top = 10
      Width = 80
      Height = 30
      ModalResult = 1
    end
    object ButtonCancel: TDlgButton
      Left = 210
      Top = 10
      Width = 80
      Height = 30
      ModalResult = 2
    end
  end
end
)";

// The defaults match the 96 pixels per inch that the fixture demands of the screen, so the sizes
// come out as written unless a test asks for another resolution.
std::string SampleLayout(int Ppi = 96, bool Scaled = true)
{
    std::string text(SampleLayoutText);
    auto fill = [&](const std::string& key, const std::string& value) {
        // Replaces the first occurrence of the key, so each key may stand just once in the text.
        // If a key is missing, find returns npos and replace throws std::out_of_range.
        text.replace(text.find(key), key.size(), value);
    };
    fill("{PPI}", std::to_string(Ppi));
    fill("{SCALED}", Scaled ? "True" : "False");
    return text;
}

// A base without template parameters, so a test reaches the controls the same way in both
// editions. The pointers own nothing: the controls belong to the form and are gone with it.
struct TSampleFields {
    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TCheckBox* CheckBold = nullptr;
    TDlgPanel* PanelButtons = nullptr;
    TDlgButton* ButtonLoad = nullptr;
    TDlgButton* ButtonOK = nullptr;
    TDlgButton* ButtonCancel = nullptr;
    int Loads = 0;  // clicks of ButtonLoad
};

// The sample dialog: loads its layout into itself, then finds its fields by name.
template <class FormBase>
class TSampleDialog : public FormBase, public TSampleFields {
public:
    TSampleDialog(TComponent* AOwner, const std::string& Layout) : FormBase(AOwner)
    {
        // The table lives no longer than this constructor, while the handler is called later, when
        // the button is clicked. The handler keeps this, which is the form that owns the button.
        TMethodTable methods;
        methods.Add("ButtonLoadClick", TNotifyEvent([this](TObject*) { ++Loads; }));
        TFormReadOptions options;
        options.Methods = &methods;
        // Must come before the Bind calls, since it is the read that creates the controls they
        // look up.
        ReadComponentTextInto(*this, Layout, options);
        Bind(LabelName, "LabelName");
        Bind(EditName, "EditName");
        Bind(CheckBold, "CheckBold");
        Bind(PanelButtons, "PanelButtons");
        Bind(ButtonLoad, "ButtonLoad");
        Bind(ButtonOK, "ButtonOK");
        Bind(ButtonCancel, "ButtonCancel");
    }

private:
    template <class T>
    void Bind(T*& Field, std::string_view Name)
    {
        // The cast gives null both for a name that is not there and for a control of another
        // class, so both end in the exception below. The this-> is needed because FindComponent
        // comes from a base that depends on the template parameter.
        Field = dynamic_cast<T*>(this->FindComponent(Name));
        if (Field == nullptr) throw Exception("Field " + std::string(Name) + " not in the layout");
    }
};

// Fields points into the object that Form owns. Moving a TDialog keeps it valid, as the object
// itself stays where it is on the heap, but it must not be used once Form is reset.
struct TDialog {
    std::unique_ptr<TForm> Form;
    TSampleFields* Fields = nullptr;
};

// The edition is known at run time but the form's base class is a template argument, hence one
// branch for each edition. A faulty layout throws out of here from the dialog's constructor.
TDialog MakeDialog(TEdition Edition, const std::string& Layout = SampleLayout())
{
    TDialog d;
    if (Edition == edClx) {
        // Qt needs its application object before the first widget is made.
        EnsureApplication();
        auto f = std::make_unique<TSampleDialog<clx::TForm>>(nullptr, Layout);
        // Taken before the move, which leaves f empty. Fields and Form are then two base-class
        // views of the same dialog.
        d.Fields = f.get();
        d.Form = std::move(f);
    } else {
        auto f = std::make_unique<TSampleDialog<vcl::TForm>>(nullptr, Layout);
        d.Fields = f.get();
        d.Form = std::move(f);
    }
    return d;
}

// The reader finds a class by the name in the file, so this has to run before the first
// MakeDialog. SetUp calls it ahead of each test, so registering the same class again must be
// allowed.
void RegisterSampleClasses()
{
    RegisterClass(TDlgButton::StaticClassInfo());
    RegisterClass(TDlgPanel::StaticClassInfo());
}

struct TDialogLayout : ::testing::TestWithParam<TEdition> {
    void SetUp() override
    {
        RegisterSampleClasses();
        // The numbers in the scaling test hold for a 96 pixel screen. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_EQ(Screen().PixelsPerInch(), 96);
    }
    void TearDown() override
    {
        // The application is shared by the tests, so input that one of them left in the queue is
        // handled here, before Restart, and not in the next test.
        Application().ProcessMessages();
        Application().Restart();
    }
};

// Becomes the last part of the test's name, where googletest accepts letters, digits and
// underscores.
std::string EditionName(const ::testing::TestParamInfo<TEdition>& Info)
{
    return Info.param == edClx ? "Clx" : "Vcl";
}

INSTANTIATE_TEST_SUITE_P(Editions, TDialogLayout, ::testing::Values(edVcl, edClx), EditionName);

TEST_P(TDialogLayout, ControlsAreOwnedByTheFormAndPlacedAsNested)
{
    TDialog d = MakeDialog(GetParam());
    TSampleFields& f = *d.Fields;
    // The label, the edit, the check box, the panel and the three buttons: nested controls count
    // too, because owner and parent are separate relations.
    EXPECT_EQ(d.Form->ComponentCount(), 7);
    EXPECT_EQ(f.PanelButtons->ComponentCount(), 0);
    for (TControl* c : std::vector<TControl*>{f.LabelName, f.EditName, f.CheckBold, f.PanelButtons}) {
        EXPECT_EQ(c->Owner(), d.Form.get()) << c->Name();
        EXPECT_EQ(c->Parent(), d.Form.get()) << c->Name();
    }
    for (TControl* c : std::vector<TControl*>{f.ButtonLoad, f.ButtonOK, f.ButtonCancel}) {
        EXPECT_EQ(c->Owner(), d.Form.get()) << c->Name();
        EXPECT_EQ(c->Parent(), f.PanelButtons) << c->Name();
    }
    // The form's edition: its own classes for the framework's controls.
    const TClassInfo& edit = f.EditName->ClassInfo();
    // The layout says just TEdit; which edition's class is made follows from the form being read
    // into.
    EXPECT_EQ(edit.Edition(), GetParam());
    // The file holds the plain number 1, which must arrive as mrOk.
    EXPECT_EQ(f.ButtonOK->ModalResult(), mrOk);
    EXPECT_EQ(f.CheckBold->Caption(), "Bold");
}

TEST_P(TDialogLayout, WritingKeepsTheNestingOfTheControls)
{
    TDialog d = MakeDialog(GetParam());
    std::string text = WriteComponentText(*d.Form);
    // The buttons' blocks lie inside the panel's, one level deeper.
    size_t panel = text.find("  object PanelButtons: TDlgPanel\n");
    // Four spaces of indent, against two for the panel, show that the button is written one level
    // deeper.
    size_t ok = text.find("    object ButtonOK: TDlgButton\n");
    // The search starts at the panel and wants exactly two spaces before "end". The buttons close
    // with four, so their ends do not match and the first hit is the panel's own.
    size_t panelEnd = text.find("\n  end\n", panel);
    ASSERT_NE(panel, std::string::npos);
    ASSERT_NE(ok, std::string::npos);
    EXPECT_LT(panel, ok);
    EXPECT_LT(ok, panelEnd);
    // Reading the written text back also checks the names and classes, because Bind throws if one
    // of the seven controls cannot be found.
    TDialog again = MakeDialog(GetParam(), text);
    EXPECT_EQ(again.Fields->ButtonCancel->Parent(), again.Fields->PanelButtons);
    EXPECT_EQ(again.Form->ComponentCount(), 7);
}

TEST_P(TDialogLayout, AnUnknownMethodNamesItsLine)
{
    std::string layout = SampleLayout();
    std::string bound = "OnClick = ButtonLoadClick";
    layout.replace(layout.find(bound), bound.size(), "OnClick = ButtonSaveClick");
    try {
        (void)MakeDialog(GetParam(), layout);
        FAIL() << "no error";
    } catch (const EFormFileError& e) {
        // The binding is line 41 of the layout.
        EXPECT_EQ(e.Line(), 41);
        EXPECT_EQ(e.Message(), "Line 41: Method ButtonSaveClick not found (event OnClick)");
    }
}

// Name selects the input to post, and Loads is how many clicks ButtonLoad must have counted by the
// end.
struct TModalCase {
    const char* Name;
    TModalResult Expected;
    int Loads;
};

TEST_P(TDialogLayout, PostedInputEndsTheModalLoop)
{
    // Button centres in form coordinates: the panel is at (0, 150), the buttons 10 down in it.
    const TModalCase cases[] = {
        {"ok", mrOk, 1},
        {"cancel", mrCancel, 1},
        {"close", mrCancel, 0},
        {"frame", mrCancel, 0},
    };
    for (const TModalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Closing by the window frame goes through the Qt widget, which a VCL form does not have.
        if (std::string(c.Name) == "frame" && GetParam() != edClx) continue;
        TDialog d = MakeDialog(GetParam());
        TForm& form = *d.Form;
        TSampleFields& f = *d.Fields;
        // All input is queued before ShowModal, which does not return until the loop ends. The
        // focus change goes first, so that the text posted to the form lands in EditName.
        Application().Post([&] { f.EditName->SetFocus(); });
        Application().PostText(form, "Ada");
        std::string name = c.Name;
        if (name == "ok" || name == "cancel") {
            // The button covers x 10 to 90 and, with the panel's 150 added, y 160 to 190, which
            // puts its centre at (50, 175). It has no modal result, so the loop must survive this
            // click to take the next one.
            Application().PostClick(form, 50, 175);  // ButtonLoad
            // ButtonOK starts at 120 and ButtonCancel at 210, both 80 wide, so their centres are
            // at 160 and 250.
            Application().PostClick(form, name == "ok" ? 160 : 250, 175);
        } else if (name == "close") {
            Application().Post([&] { form.Close(); });
        } else {
            Application().Post([&] { clx::WidgetOf(form)->close(); });
        }
        // Ends a loop that the input left running (dropped with the form otherwise).
        Application().Post([&] { form.SetModalResult(mrAbort); }, &form);
        // The mrAbort posted last turns input that failed to end the loop into a wrong result
        // here, where the test would otherwise hang.
        EXPECT_EQ(form.ShowModal(), c.Expected);
        EXPECT_EQ(f.Loads, c.Loads);
        EXPECT_EQ(f.EditName->Text(), "Ada");
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(form.Modal());
    }
}

TEST_P(TDialogLayout, ScreenCenterPlacesTheFormWhenShown)
{
    TDialog d = MakeDialog(GetParam());
    TForm& form = *d.Form;
    // The screen object is shared, so its size is kept and put back after the form has been shown.
    int32_t w = Screen().Width(), h = Screen().Height();
    Screen().SetSize(1000, 700);
    EXPECT_EQ(form.Left(), 10);  // as designed until shown
    // Queued ahead of ShowModal, so the loop ends as soon as it starts to handle messages.
    Application().Post([&] { form.SetModalResult(mrOk); });
    (void)form.ShowModal();
    Screen().SetSize(w, h);
    // (1000 - 300) / 2 and (700 - 200) / 2.
    EXPECT_EQ(form.Left(), 350);
    // Both coordinates replace the designed 10 and 20, and they stay although the screen has its
    // old size again by now.
    EXPECT_EQ(form.Top(), 250);
}

// The expected values stand in the order of the braces in the table: the panel and button sizes,
// then the fonts, then the form, with the resolution the form reports afterwards last.
struct TScaleCase {
    int Ppi;
    bool Scaled;
    int PanelTop, PanelWidth, ButtonLeft, ButtonHeight, ButtonFont, FormWidth, FormFont, PpiAfter;
};

TEST_P(TDialogLayout, ScaledFormFitsTheScreensResolutionOnce)
{
    // 96/120 = 0.8: 150 -> 120, 300 -> 240, 120 -> 96, 30 -> 24, -15 -> -12, -20 -> -16.
    const TScaleCase cases[] = {
        {120, true, 120, 240, 96, 24, -12, 240, -16, 96},
        {120, false, 150, 300, 120, 30, -15, 300, -20, 120},
        {96, true, 150, 300, 120, 30, -15, 300, -20, 96},
        {48, true, 300, 600, 240, 60, -30, 600, -40, 96},
    };
    for (const TScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Ppi) + (c.Scaled ? " scaled" : ""));
        TDialog d = MakeDialog(GetParam(), SampleLayout(c.Ppi, c.Scaled));
        TSampleFields& f = *d.Fields;
        // At 120 the factor is 0.8 and 150 becomes 120; applied twice it would give 96. At 48 the
        // factor is 2 and the same 150 becomes 300.
        EXPECT_EQ(f.PanelButtons->Top(), c.PanelTop);
        EXPECT_EQ(f.PanelButtons->Width(), c.PanelWidth);
        EXPECT_EQ(f.ButtonOK->Left(), c.ButtonLeft);
        EXPECT_EQ(f.ButtonOK->Height(), c.ButtonHeight);
        // This button has ParentFont off and its own height of -15, so its font must be scaled by
        // itself and not taken from the form.
        EXPECT_EQ(f.ButtonLoad->Font()->Height(), c.ButtonFont);
        EXPECT_EQ(d.Form->Width(), c.FormWidth);
        EXPECT_EQ(d.Form->Font()->Height(), c.FormFont);
        EXPECT_EQ(f.ButtonOK->Font()->Height(), c.FormFont);  // the parent's font
        // A scaled form takes on the screen's 96; an unscaled one keeps the 120 it was designed
        // at.
        EXPECT_EQ(d.Form->PixelsPerInch(), c.PpiAfter);
        EXPECT_EQ(d.Form->Left(), 10);  // the place is not scaled
    }
}

TEST_P(TDialogLayout, TabWalksTheTabStopsInTabOrder)
{
    TDialog d = MakeDialog(GetParam());
    TForm& form = *d.Form;
    TSampleFields& f = *d.Fields;
    // Shown without a modal loop, so the test can send keys itself and look at the focus after
    // each one.
    form.Show();
    f.CheckBold->SetEnabled(false);  // skipped
    // Sends one Tab, with Shift for a step back, and returns the name of the control that then has
    // the focus.
    auto tab = [&](bool back) {
        TInputEvent e;
        e.Kind = ikKeyDown;
        e.Key = VK_TAB;
        if (back) e.Shift = TShiftState{ssShift};
        DispatchInput(form, e);
        TWinControl* now = form.ActiveControl();
        return now != nullptr ? now->Name() : std::string("none");
    };
    f.EditName->SetFocus();
    std::vector<std::string> order;
    // Four steps go once round and back to the start. The panel is not a stop itself, yet the walk
    // goes into it for its buttons.
    for (int i = 0; i < 4; ++i)
        order.push_back(tab(false));
    EXPECT_EQ(order, (std::vector<std::string>{"ButtonLoad", "ButtonOK", "ButtonCancel", "EditName"}));
    // A step back from the first stop wraps round to the last.
    EXPECT_EQ(tab(true), "ButtonCancel");
    // TabOrder reorders the walk among the siblings.
    ASSERT_EQ(f.ButtonOK->Parent(), f.ButtonCancel->Parent());
    // Tab order counts among the children of one parent, hence the check above. Taking ButtonOK's
    // place puts ButtonCancel in front of it.
    f.ButtonCancel->SetTabOrder(f.ButtonOK->TabOrder());
    f.EditName->SetFocus();
    order.clear();
    for (int i = 0; i < 3; ++i)
        order.push_back(tab(false));
    EXPECT_EQ(order, (std::vector<std::string>{"ButtonLoad", "ButtonCancel", "ButtonOK"}));
    // A handler that takes the key keeps the focus.
    f.ButtonOK->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { key = 0; };
    // The focus was on ButtonOK after the third step. Its handler sets the key to 0 through the
    // reference, so the form sees no Tab to act on.
    EXPECT_EQ(tab(false), "ButtonOK");
    form.Hide();
}

}  // namespace
