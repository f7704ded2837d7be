// The stored properties and events the controls inherit: a form file setting every one
// of them reads and writes back unchanged in each edition, each edition publishes its own
// set (the 3-D look and docking in the VCL edition only), drag handlers bind by method
// name, and TabOrder keeps the parent's tab list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/qt_testutil.h"

namespace {

using namespace orv;

// Every new property with a value other than its default, and every drag event bound.
const char* const kCommonLines =
    "  BiDiMode = bdRightToLeftNoAlign\n"
    "  DragCursor = -13\n"
    "  DragKind = dkDock\n"
    "  DragMode = dmAutomatic\n"
    "  HelpContext = 4711\n"
    "  ParentBiDiMode = False\n"
    "  OnDragDrop = DoDragDrop\n"
    "  OnDragOver = DoDragOver\n"
    "  OnEndDrag = DoEndDrag\n"
    "  OnStartDrag = DoStartDrag\n";

// The font lines the writer gives a control with the default font, indented by Indent.
std::string FontLines(bool Vcl, const std::string& Indent)
{
    // The CLX edition has no name for the VCL system colour of the default font.
    std::string text = Indent + "Font.Color = " + (Vcl ? "clWindowText" : "$80000008") + "\n";
    // These follow Font.Color in the order the writer emits them. The round-trip test compares
    // whole texts, so a reordered or missing line here fails it.
    for (const char* line : {"Font.Height = -11", "Font.Name = 'MS Sans Serif'", "Font.Style = []"})
        text += Indent + line + "\n";
    return text;
}

// Builds the stored text of the edit named Second, indented for nesting in the form. The text is
// both the input and the expected output, so its lines must keep the writer's order: layout, font,
// the edit's own properties, the inherited ones, then those the VCL edition adds.
std::string EditText(bool Vcl)
{
    // OnEndDock names DoEndDrag, which the method table holds as a TEndDragEvent. A handler of
    // another type does not bind, so this line also relies on both events taking the same handler
    // type.
    std::string vclOnly = Vcl ? "    Ctl3D = False\n"
                                "    ParentCtl3D = False\n"
                                "    OnEndDock = DoEndDrag\n"
                                "    OnStartDock = DoStartDock\n"
                              : "";
    // These values differ from the form's where they can, such as DragCursor -16 here against -13
    // there, so a value landing on the wrong component changes the written text.
    std::string common;
    for (std::string line : {"BiDiMode = bdRightToLeft",
                             "DragCursor = -16",
                             "DragKind = dkDock",
                             "DragMode = dmAutomatic",
                             "HelpContext = -2",
                             "ParentBiDiMode = False",
                             "OnDragDrop = DoDragDrop",
                             "OnDragOver = DoDragOver",
                             "OnEndDrag = DoEndDrag",
                             "OnStartDrag = DoStartDrag"})
        common += "    " + line + "\n";
    return "  object Second: TEdit\n"
           "    Left = 10\n"
           "    Top = 40\n"
           "    Width = 121\n"
           "    Height = 21\n"
           "    Hint = ''\n" +
           FontLines(Vcl, "    ") +
           "    HideSelection = False\n"
           "    TabOrder = 0\n"
           "    Text = ''\n" +
           common + vclOnly + "  end\n";
}

// The host's side of event binding: a table of named handlers, each leaving an entry in calls. The
// handlers capture this, so an instance must stay where it was built and outlive any form whose
// events may still be fired; the tests declare it before the forms for that reason.
struct TMethodLog {
    std::vector<std::string> calls;
    TMethodTable table;
    TMethodLog()
    {
        // Each lambda is wrapped in its exact event type before it goes into the table, because
        // binding depends on the type as well as on the name.
        table.Add("DoDragDrop", TDragDropEvent([this](TObject*, TObject*, int32_t X, int32_t Y) {
                      calls.push_back("drop " + std::to_string(X) + "," + std::to_string(Y));
                  }));
        table.Add("DoDragOver",
                  TDragOverEvent([this](TObject*, TObject*, int32_t, int32_t, TDragState State, bool& Accept) {
                      // The state is logged as its ordinal, so dsDragMove appears as "over 2".
                      // Setting Accept lets the caller see that the reference parameter reached
                      // the handler.
                      calls.push_back("over " + std::to_string(State));
                      Accept = true;
                  }));
        table.Add("DoEndDrag", TEndDragEvent([this](TObject*, TObject*, int32_t, int32_t) { calls.push_back("end"); }));
        table.Add("DoStartDrag", TStartDragEvent([this](TObject*, TDragObject*&) { calls.push_back("start"); }));
        // The start of a dock passes a TDragDockObject where the start of a drag passes a
        // TDragObject, so the two need separate entries.
        table.Add("DoStartDock", TStartDockEvent([this](TObject*, TDragDockObject*&) { calls.push_back("dock"); }));
    }
};

struct TEditionCase {
    const char* Name;
    TEdition Edition;
};

// GoogleTest finds this overload by argument lookup and prints the edition's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TEditionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Runs each test once per edition. It supplies the form text and the read options for the current
// edition, so the test bodies differ only where the editions do.
struct InheritedProps : ::testing::TestWithParam<TEditionCase> {
    bool Vcl() const { return GetParam().Edition == edVcl; }
    void SetUp() override
    {
        if (!Vcl()) EnsureApplication();
    }
    // A form with two edits, the second first in the tab order.
    std::string FormText() const
    {
        std::string text =
            "object Main: TForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Width = 320\n"
            "  Height = 240\n"
            "  Hint = ''\n"
            "  Caption = 'Inherited'\n";
        text += FontLines(Vcl(), "  ");
        text +=
            "  PixelsPerInch = 120\n"
            "  Scaled = False\n"  // the layout as stored, not scaled to the screen
            "  TextHeight = 16\n";
        text += kCommonLines;
        // The form gets these lines in the VCL edition only, as the CLX reader refuses them. They
        // come after the common lines to match the writer's order.
        if (Vcl()) text += "  Ctl3D = False\n  OnStartDock = DoStartDock\n";
        // First comes earlier in the file but has TabOrder 1, while Second has 0. Taking the
        // file's order for the tab order would therefore give the wrong list. First also has no
        // line for the other inherited properties, which checks that the writer leaves them out
        // when they are not set on the control itself.
        text +=
            "  object First: TEdit\n"
            "    Left = 10\n"
            "    Top = 10\n"
            "    Width = 121\n"
            "    Height = 21\n"
            "    Hint = ''\n";
        text += FontLines(Vcl(), "    ");
        text +=
            "    TabOrder = 1\n"
            "    Text = ''\n"
            "  end\n";
        return text + EditText(Vcl()) + "end\n";
    }
    // The options keep only a pointer to the log's table, so the log must live at least until the
    // read is done.
    TFormReadOptions Options(const TMethodLog& Log) const
    {
        TFormReadOptions o;
        o.Methods = &Log.table;
        o.Edition = GetParam().Edition;
        return o;
    }
};

TEST_P(InheritedProps, FormFileRoundTripsEveryInheritedProperty)
{
    TMethodLog log;
    const std::string text = FormText();
    std::unique_ptr<TComponent> read = ReadComponentText(text, Options(log));
    // The cast goes to the framework's form class, the common base of both editions' forms. The
    // edition itself is checked through the class information below.
    auto* form = dynamic_cast<orv::TForm*>(read.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClassInfo().Edition(), GetParam().Edition);
    // Comparing the whole text catches lost properties, extra defaults and changes of order. It
    // would not notice a value kept as text but misunderstood, so the getters are checked as well.
    EXPECT_EQ(WriteComponentText(*form), text);

    EXPECT_EQ(form->TextHeight(), 16);
    EXPECT_EQ(form->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_EQ(form->DragCursor(), crNoDrop);
    EXPECT_EQ(form->HelpContext(), 4711);
    // In the CLX edition the file has no Ctl3D line, so the property keeps its default of True;
    // the VCL text stores False. ParentCtl3D of the second edit follows the same pattern.
    EXPECT_EQ(form->Ctl3D(), !Vcl());
    auto* second = dynamic_cast<TEdit*>(form->FindComponent("Second"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HideSelection());
    EXPECT_EQ(second->DragKind(), dkDock);
    EXPECT_EQ(second->DragMode(), dmAutomatic);
    EXPECT_EQ(second->DragCursor(), crMultiDrag);
    EXPECT_FALSE(second->ParentBiDiMode());
    EXPECT_EQ(second->ParentCtl3D(), !Vcl());
    ASSERT_EQ(form->TabListCount(), 2);
    // Second was read after First, yet its TabOrder of 0 puts it at the head of the list.
    EXPECT_EQ(form->TabList(0), second);
}

TEST_P(InheritedProps, DragHandlersBindByNameAndSurviveARoundTrip)
{
    TMethodLog log;
    std::unique_ptr<TComponent> first = ReadComponentText(FormText(), Options(log));
    // The second read starts from written text, so the bindings checked below must have passed
    // through the writer as method names. The log stays empty until the handlers are called by
    // hand.
    std::unique_ptr<TComponent> read = ReadComponentText(WriteComponentText(*first), Options(log));
    auto& form = dynamic_cast<orv::TForm&>(*read);
    auto& edit = dynamic_cast<TEdit&>(*form.FindComponent("Second"));
    const TClassInfo& info = edit.ClassInfo();
    struct TBinding {
        const char* Event;
        const char* Method;
    } bindings[] = {
        {"OnDragDrop", "DoDragDrop"},
        {"OnDragOver", "DoDragOver"},
        {"OnEndDrag", "DoEndDrag"},
        {"OnStartDrag", "DoStartDrag"},
    };
    for (const TBinding& b : bindings) {
        const TPropInfo* p = info.FindProperty(b.Event);
        ASSERT_NE(p, nullptr) << b.Event;
        // BoundMethod gives back the name under which the handler was bound, which is what the
        // writer needs to store an event.
        EXPECT_EQ(p->BoundMethod(edit), b.Method) << b.Event;
    }
    const TPropInfo* dock = info.FindProperty("OnStartDock");
    if (Vcl())
        EXPECT_EQ(dock->BoundMethod(edit), "DoStartDock");
    else
        EXPECT_EQ(dock, nullptr);

    // The bound handlers are the table's: calling them reaches the host.
    bool accept = false;
    // The events are called directly, without a real drag, in the order the log is compared in:
    // drop, over, start, end. The form of the first read is never fired, so its handlers add no
    // entries.
    edit.OnDragDrop(&edit, &form, 3, 4);
    edit.OnDragOver(&edit, &form, 0, 0, dsDragMove, accept);
    TDragObject* object = nullptr;
    edit.OnStartDrag(&edit, object);
    edit.OnEndDrag(&edit, nullptr, 0, 0);
    EXPECT_TRUE(accept);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"drop 3,4", "over 2", "start", "end"}));
    // A handler of another type does not bind.
    EXPECT_FALSE(info.FindProperty("OnDragDrop")->BindMethod(edit, log.table, "DoStartDrag"));
}

INSTANTIATE_TEST_SUITE_P(Editions, InheritedProps,
                         ::testing::Values(TEditionCase{"VCL", edVcl}, TEditionCase{"CLX", edClx}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(InheritedPropsClx, VclOnlyPropertiesAreRefused)
{
    EnsureApplication();
    TMethodLog log;
    TFormReadOptions options;
    options.Methods = &log.table;
    options.Edition = edClx;
    for (const char* line : {"Ctl3D = False", "ParentCtl3D = False", "OnStartDock = DoStartDock"}) {
        // One refused line is put into an otherwise minimal edit. For OnStartDock the method does
        // exist in the table with the right type, so the error has to come from the property and
        // not from an unknown handler name.
        std::string text = std::string("object Main: TForm\n  object E: TEdit\n    ") + line + "\n  end\nend\n";
        EXPECT_THROW(auto read = ReadComponentText(text, options), EFormFileError) << line;
    }
}

// What each edition publishes of the new properties: kind and default, or absent.
struct TPublished {
    const char* Class;
    const char* Property;
    TPropKind Kind;
    // One integer serves all the kinds in the table: booleans as 0 or 1, enumerations as their
    // ordinal, integers as they are.
    int64_t Default;
    bool InVcl;
    bool InClx;
};

TEST(InheritedPropsClassInfo, EachEditionPublishesItsOwnSet)
{
    const TPublished table[] = {
        {"TEdit", "BiDiMode", pkEnumeration, bdLeftToRight, true, true},
        {"TEdit", "DragCursor", pkInteger, -12, true, true},
        {"TEdit", "DragKind", pkEnumeration, dkDrag, true, true},
        {"TEdit", "DragMode", pkEnumeration, dmManual, true, true},
        {"TEdit", "HelpContext", pkInteger, 0, true, true},
        {"TEdit", "ParentBiDiMode", pkBoolean, 1, true, true},
        {"TEdit", "HideSelection", pkBoolean, 1, true, true},
        {"TEdit", "TabOrder", pkInteger, -1, true, true},
        {"TEdit", "Ctl3D", pkBoolean, 1, true, false},
        {"TEdit", "ParentCtl3D", pkBoolean, 1, true, false},
        {"TMemo", "HideSelection", pkBoolean, 1, true, true},
        {"TMemo", "TabOrder", pkInteger, -1, true, true},
        {"TMemo", "Ctl3D", pkBoolean, 1, true, false},
        {"TDrawGrid", "DragMode", pkEnumeration, dmManual, true, true},
        {"TDrawGrid", "TabOrder", pkInteger, -1, true, true},
        {"TDrawGrid", "ParentCtl3D", pkBoolean, 1, true, false},
        {"TCheckBox", "HelpContext", pkInteger, 0, true, true},
        {"TCheckBox", "TabOrder", pkInteger, -1, true, true},
        {"TCheckBox", "Ctl3D", pkBoolean, 1, true, false},
        {"TForm", "BiDiMode", pkEnumeration, bdLeftToRight, true, true},
        {"TForm", "Ctl3D", pkBoolean, 1, true, false},
    };
    for (const TPublished& row : table)
        for (TEdition edition : {edVcl, edClx}) {
            const TClassInfo* info = FindClass(row.Class, edition);
            ASSERT_NE(info, nullptr) << row.Class;
            const TPropInfo* p = info->FindProperty(row.Property);
            const bool expected = edition == edVcl ? row.InVcl : row.InClx;
            // Presence must match in both directions, so a property published by an edition that
            // should lack it fails just like a missing one.
            ASSERT_EQ(p != nullptr, expected) << row.Class << "." << row.Property << " edition " << int(edition);
            if (p == nullptr) continue;
            EXPECT_EQ(p->Kind, row.Kind) << row.Class << "." << row.Property;
            // The default decides what a form file stores. TabOrder defaults to -1, for instance,
            // which is why a control at position 0 still has a TabOrder line.
            EXPECT_EQ(p->OrdDefault, row.Default) << row.Class << "." << row.Property;
        }
    // Events: the drag ones in both editions, the dock ones in the VCL edition only.
    for (const char* name : {"TForm", "TEdit", "TMemo", "TDrawGrid", "TCheckBox"})
        for (const char* event : {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag", "OnEndDock", "OnStartDock"}) {
            // The name alone sorts the events: OnEndDock and OnStartDock contain "Dock", the four
            // drag events do not. An event added to the list is sorted by the same rule.
            const bool dock = std::string(event).find("Dock") != std::string::npos;
            const TPropInfo* vcl = FindClass(name, edVcl)->FindProperty(event);
            const TPropInfo* clx = FindClass(name, edClx)->FindProperty(event);
            ASSERT_NE(vcl, nullptr) << name << "." << event;
            EXPECT_EQ(vcl->Kind, pkMethod) << name << "." << event;
            EXPECT_EQ(clx != nullptr, !dock) << name << "." << event;
        }
    // The framework's own classes carry the neutral set.
    EXPECT_EQ(orv::TEdit::StaticClassInfo().FindProperty("Ctl3D"), nullptr);
    EXPECT_NE(orv::TEdit::StaticClassInfo().FindProperty("DragKind"), nullptr);
}

}  // namespace

namespace {

// A font's height is stored alone, so a height of no whole point size survives a round
// trip; a stored Size (older files) is still read.
TEST(FontInForms, TheHeightSurvivesAndASizeIsRead)
{
    // The reader has to find the class by the name in the text, so the test registers it and does
    // not depend on other tests having run.
    orv::RegisterClass(orv::vcl::TForm::StaticClassInfo());
    orv::vcl::TForm form(nullptr);
    form.SetName("F");
    form.Font()->SetHeight(-14);  // 10.5 points at 96 pixels per inch
    const std::string text = orv::WriteComponentText(form);
    EXPECT_EQ(text.find("Font.Size"), std::string::npos) << text;
    orv::TFormReadOptions options;
    options.Edition = orv::edVcl;
    auto back = orv::ReadComponentText(text, options);
    EXPECT_EQ(dynamic_cast<orv::TControl&>(*back).Font()->Height(), -14);
    std::string sized = text;
    // 17 is the length of "Font.Height = -14". If the writer stopped producing that line, find
    // would return npos and replace would throw, so the test cannot pass on unchanged text.
    sized.replace(sized.find("Font.Height = -14"), 17, "Font.Size = 12");
    back = orv::ReadComponentText(sized, options);
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels; the negative sign marks a
    // character height, as in the stored heights.
    EXPECT_EQ(dynamic_cast<orv::TControl&>(*back).Font()->Height(), -16);
}

// ShowHint is stored only while ParentShowHint is off, so both flags come back as they were.
TEST(HintFlagsInForms, BothFlagsSurviveARoundTrip)
{
    orv::RegisterClass(orv::vcl::TDrawGrid::StaticClassInfo());
    orv::TFormReadOptions options;
    options.Edition = orv::edVcl;
    struct {
        bool ShowHint, ParentShowHint;
    } rows[] = {{true, false}, {false, false}, {true, true}};
    for (const auto& r : rows) {
        orv::vcl::TDrawGrid grid(nullptr);
        grid.SetName("G");
        grid.SetShowHint(r.ShowHint);
        // ParentShowHint is set last so that the row's value stands whatever setting ShowHint does
        // to it.
        grid.SetParentShowHint(r.ParentShowHint);
        auto back = orv::ReadComponentText(orv::WriteComponentText(grid), options);
        auto& g = dynamic_cast<orv::TControl&>(*back);
        EXPECT_EQ(g.ParentShowHint(), r.ParentShowHint) << r.ShowHint << r.ParentShowHint;
        // With ParentShowHint on, the text carries no ShowHint and the grid read back has no
        // parent to take one from, so there is no stored value to compare in the third row.
        if (!r.ParentShowHint) {
            EXPECT_EQ(g.ShowHint(), r.ShowHint);
        }
    }
}

}  // namespace
