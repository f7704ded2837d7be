// The table editor as each edition publishes it: the property set, registration on the
// palette, a form-file round trip of every published property, and the CLX widget showing
// the control's picture.
#include "orvikon/controls/vazore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/editions/vcl/vazore.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomVAzoRe, vcl::TVAzoRe, clx::TVAzoRe>;

// Runs each TEST_P once per edition. The two table classes share the name TVAzoRe, so the
// parameter has to select the class wherever the name alone would be ambiguous.
class VAzoReEditions : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    // Returns the static class record, whose address the palette test compares; it needs no table
    // instance.
    const TClassInfo& Info() const
    {
        return GetParam().Edition == edVcl ? vcl::TVAzoRe::StaticClassInfo() : clx::TVAzoRe::StaticClassInfo();
    }
};
// The empty first argument leaves the suite name without a prefix; the edition's name is appended
// to each test instead.
INSTANTIATE_TEST_SUITE_P(, VAzoReEditions, ::testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

// Both editions publish one set: the framework's position, size, cursor and hint, then the
// table's properties in their order (its own ones without a declared default), then events.
TEST_P(VAzoReEditions, PublishesThePropertySet)
{
    // The order of the rows is part of the check: a property published at another place fails here
    // even if the set is the same.
    struct TRow {
        const char* Name;
        TPropKind Kind;
        bool Own;  // no declared default: always stored
    } rows[] = {
        {"Name", pkString, false},
        {"Tag", pkInteger, false},
        {"Left", pkInteger, false},
        {"Top", pkInteger, false},
        {"Width", pkInteger, false},
        {"Height", pkInteger, false},
        {"Cursor", pkInteger, false},
        {"Hint", pkString, false},
        {"Align", pkEnumeration, false},
        {"AutoAdvance", pkBoolean, true},
        {"AttribRowVisible", pkBoolean, true},
        {"AttribColVisible", pkBoolean, true},
        {"Comment", pkString, true},
        {"ColorNormal", pkColor, true},
        {"ColorSelected", pkColor, true},
        {"ColorMarkedA", pkColor, true},
        {"ColorMarkedB", pkColor, true},
        {"ColorMarkedBoth", pkColor, true},
        {"DefaultColWidth", pkInteger, true},
        {"DefaultRowHeight", pkInteger, false},
        {"Font", pkClass, false},
        {"ParentFont", pkBoolean, false},
        {"PopupMenu", pkComponent, false},
        {"NrOfColumns", pkInteger, true},
        {"NrOfRows", pkInteger, true},
        {"NumWidth", pkInteger, true},
        {"Options", pkSet, false},
        {"Visible", pkBoolean, false},
        {"OnChange", pkMethod, false},
        {"OnChangeSetup", pkMethod, false},
        {"OnGetEditText", pkMethod, false},
        {"OnSetEditText", pkMethod, false},
        {"OnMouseDown", pkMethod, false},
        {"OnClick", pkMethod, false},
        {"OnDblClick", pkMethod, false},
    };
    const TClassInfo& info = Info();
    EXPECT_EQ(info.Name(), "TVAzoRe");
    EXPECT_EQ(info.Edition(), GetParam().Edition);
    const std::vector<const TPropInfo*>& props = info.Properties();
    // This must stop the test, because the loop below indexes rows by the position in props and a
    // longer list would run past the array.
    ASSERT_EQ(props.size(), std::size(rows));
    for (size_t i = 0; i < props.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(props[i]->Name, rows[i].Name);
        EXPECT_EQ(props[i]->Kind, rows[i].Kind);
        // Rows not marked Own are not checked for a default, since that column covers strings,
        // events and classes as well.
        if (rows[i].Own) {
            EXPECT_FALSE(props[i]->OrdDefault);
        }
    }
    // With 24 declared, a table whose row height is 24 leaves the property out of its form text,
    // as the new-table test below shows.
    EXPECT_EQ(info.FindProperty("DefaultRowHeight")->OrdDefault, std::optional<int64_t>(24));
}

TEST_P(VAzoReEditions, RegisteredOnThePalette)
{
    // Name and edition together make the key. Comparing addresses proves that the lookup gives
    // this edition's own record and not its namesake.
    EXPECT_EQ(FindClass("TVAzoRe", GetParam().Edition), &Info());
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    // Membership is enough; the position on the page is not fixed.
    EXPECT_NE(std::find(page.begin(), page.end(), &Info()), page.end());
}

TEST_P(VAzoReEditions, FormFileRoundTripOfEveryProperty)
{
    orvtest::TPlaced<TCustomVAzoRe> p = Editions::Place(GetParam(), 300, 160);
    // Form and table need names here, since the text is read back and the table is then looked up
    // as Table1.
    p.Form->SetName("Form1");
    TCustomVAzoRe& t = *p;
    t.SetName("Table1");
    t.SetAutoAdvance(true);
    t.SetAttribRowVisible(false);
    t.SetAttribColVisible(true);
    // The form text encloses strings in single quotes and doubles those inside, as the expected
    // Comment line below shows.
    t.SetComment("a 'quoted' note");
    t.SetColorNormal(clNavy);
    t.SetColorSelected(clYellow);
    t.SetColorMarkedA(clGreen);
    t.SetColorMarkedB(clTeal);
    t.SetColorMarkedBoth(clPurple);
    t.SetDefaultColWidth(70);
    // Differs from the declared 24; a row height equal to the default would not be written and the
    // round trip would not test it.
    t.SetDefaultRowHeight(20);
    t.SetNrOfColumns(6);
    t.SetNrOfRows(9);
    t.SetNumWidth(7);
    // Adds one option to the default set, so that Options has to be written as well.
    TGridOptions options = kDefaultGridOptions;
    options.Include(goEditing);
    t.SetOptions(options);

    const std::string text = WriteComponentText(*p.Form);
    for (const char* line : {"NrOfColumns = 6",
                             "NrOfRows = 9",
                             "AttribRowVisible = False",
                             "AttribColVisible = True",
                             "Comment = 'a ''quoted'' note'",
                             "DefaultRowHeight = 20"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // The returned pointer owns the root that was read. The table found in it belongs to that root
    // and is valid as long as read lives.
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, GetParam().Edition);
    // A missing component and one of another class both end as null here, which the next line
    // catches.
    auto* t2 = dynamic_cast<TCustomVAzoRe*>(read->FindComponent("Table1"));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->ClassInfo().Edition(), GetParam().Edition);
    EXPECT_EQ(t2->NrOfColumns(), 6);
    EXPECT_EQ(t2->NrOfRows(), 9);
    // AttribRowVisible governs the grid column that holds the row attributes, and it is off: 1 + 6
    // columns. AttribColVisible adds a grid row: 1 + 1 + 9 rows.
    EXPECT_EQ(t2->ColCount(), 7) << "names column and six data columns";
    EXPECT_EQ(t2->RowCount(), 11) << "names row, attribute row and nine data rows";
    // With one header column and two header rows, the first data cell is grid cell (1, 2).
    EXPECT_EQ(t2->HighCol(), 1) << "Loaded highlights the first data cell's headers";
    EXPECT_EQ(t2->HighRow(), 2);
    const TEdition edition = GetParam().Edition;
    for (const TPropInfo* prop : Info().Properties()) {
        // Events and the Font object have no simple value to compare as text. What the form stores
        // of them is covered by the second writing at the end.
        if (prop->Kind == pkMethod || prop->Kind == pkClass) continue;
        EXPECT_EQ(GetPropText(*t2, *prop, edition), GetPropText(t, *prop, edition)) << prop->Name;
    }
    // Writing the form that was read must give the same text again, which also catches a property
    // that is stored twice or in another order.
    EXPECT_EQ(WriteComponentText(*read), text);
}

TEST_P(VAzoReEditions, ANewTableStoresItsOwnValues)
{
    orvtest::TPlaced<TCustomVAzoRe> p = Editions::Place(GetParam(), 300, 160);
    p->SetName("Table1");
    const std::string text = WriteComponentText(*p.Form);
    // These values are what a new table starts with, yet they are written, because the properties
    // declare no default that could suppress them.
    for (const char* line : {"NrOfColumns = 3",
                             "NrOfRows = 4",
                             "NumWidth = 1",
                             "AutoAdvance = False",
                             "AttribRowVisible = True",
                             "DefaultColWidth = 64"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // These stand at their declared defaults. The search runs over the whole text, so the form's
    // own part must not contain the words either.
    for (const char* absent : {"DefaultRowHeight", "ParentFont", "Options"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
}

// A stored dimension below 1 is refused by its setter; the reader names the property.
TEST_P(VAzoReEditions, StoredZeroColumnsFailTheRead)
{
    orvtest::TPlaced<TCustomVAzoRe> p = Editions::Place(GetParam(), 300, 160);
    p.Form->SetName("Form1");
    p->SetName("Table1");
    std::string text = WriteComponentText(*p.Form);
    const size_t at = text.find("NrOfColumns = 3");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of "NrOfColumns = 3": 11 for the name, 3 for the equals sign with its
    // blanks and 1 for the digit.
    text.replace(at, 15, "NrOfColumns = 0");
    try {
        (void)orvtest::ReadInEdition(text, GetParam().Edition);
        // Reached when the reader returns without raising, which the catch block alone would let
        // pass.
        ADD_FAILURE() << "the form was read";
    } catch (const EFormFileError& e) {
        // The reader supplies the part up to the property's name, the setter the rest. Both must
        // be in the message.
        EXPECT_NE(e.Message().find("Error setting NrOfColumns: VAZORE: not enough memory on heap"), std::string::npos)
            << e.Message();
    }
}

TEST(VAzoReClxWidget, GrabEqualsThePicture)
{
    // The widget lookup below needs the CLX edition, so this index relies on the order of
    // ControlEditions().
    orvtest::TPlaced<TCustomVAzoRe> p = Editions::Place(orvtest::ControlEditions()[1], 300, 130);
    // A value and a mark make the picture differ from that of an untouched table.
    p->SetElem(2, 3, 4.25);
    p->SetElemMarkedB(2, 3, true);
    // Lets pending paint messages run before the picture is taken; the second call does the same
    // before the widget is grabbed.
    Application().ProcessMessages();
    const std::unique_ptr<TBitmap> picture = orvtest::Snapshot(*p);
    Application().ProcessMessages();
    QWidget* widget = clx::WidgetOf(*p);
    ASSERT_NE(widget, nullptr);
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage want = orvtest::ToImage(*picture);
    // The loops read both images with the same coordinates, so unequal sizes must end the test
    // first.
    ASSERT_EQ(shot.size(), want.size());
    int differ = 0;
    // Counts differing pixels. The mask keeps the 24 colour bits and drops the top byte, which
    // carries no colour.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            differ += (shot.pixel(x, y) & 0xFFFFFFu) != (want.pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace orv
