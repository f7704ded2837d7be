// The formula label without pixels: defaults, the repaint rule of each setter, the formula
// and search operations through the control, Assign, the published set of each edition,
// registration and the form-file round trip.
#include "orvikon/editions/vcl/molform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"
#include "tests/qt_testutil.h"

namespace orv {
namespace {

// Counts the paints of either edition's label.
template <class Label>
class TCounted : public Label {
public:
    using Label::Label;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Label::Paint();
    }
};

// One edition as a test parameter. Make hands back the base type, so one test body drives both
// labels; DefaultColorBkg is there because the starting background differs between them.
struct TEditionCase {
    const char* Name;
    TEdition Edition;
    std::unique_ptr<TCustomMolForm> (*Make)();
    TColor DefaultColorBkg;
};

template <class Label>
std::unique_ptr<TCustomMolForm> MakeCounted()
{
    EnsureApplication();
    return std::make_unique<TCounted<Label>>(nullptr);
}

// The counter sits in the derived template, out of reach of the base type, so the label is cast
// down to each edition in turn. The pointer cast gives null for a Clx label; the reference cast
// that follows throws std::bad_cast for a label that MakeCounted did not build.
int PaintsOf(const TCustomMolForm& Label)
{
    if (const auto* v = dynamic_cast<const TCounted<vcl::TMolForm>*>(&Label)) return v->Paints;
    return dynamic_cast<const TCounted<clx::TMolForm>&>(Label).Paints;
}

const TEditionCase Editions[] = {
    {"Vcl", edVcl, &MakeCounted<vcl::TMolForm>, clBtnFace},
    {"Clx", edClx, &MakeCounted<clx::TMolForm>, clx::clButton},
};

class MolFormModel : public testing::TestWithParam<TEditionCase> {};

TEST_P(MolFormModel, NewLabelHoldsWater)
{
    std::unique_ptr<TCustomMolForm> f = GetParam().Make();
    EXPECT_EQ(f->Width(), 120);
    EXPECT_EQ(f->Height(), 28);
    EXPECT_EQ(f->Alignment(), taCenter);
    EXPECT_EQ(f->ColorBkg(), GetParam().DefaultColorBkg);
    EXPECT_EQ(f->ColorTxt(), clBlack);
    EXPECT_EQ(f->IsotopeVis(), ivSpecial);
    EXPECT_TRUE(f->UseDeuterium());
    EXPECT_FALSE(f->ShowAsText());
    EXPECT_FALSE(f->Transparent());
    EXPECT_EQ(f->FormulaText(), "H2O");
    // The text is kept as entered, while MolFormula is built from the parts: mass numbers 1 and 16
    // are filled in, a blank follows each part and the last part's count of 1 is left out.
    EXPECT_EQ(f->MolFormula(), "1H2 16O ");
    EXPECT_EQ(f->GetNumAtoms(), 2);
    // 2 x 1 + 16 = 18 from the whole mass numbers; the chemical weight below is fractional, hence
    // its tolerance.
    EXPECT_EQ(f->NominalMolWgt(), 18);
    EXPECT_NEAR(f->ChemMolWgt(), 18.01534, 1e-9);
    EXPECT_EQ(f->Search().SearchTolerance, 0.05);
    EXPECT_EQ(f->Search().SearchMass, 0.0);
    EXPECT_EQ(f->Search().SearchHigh, TFormulaRec());
    EXPECT_EQ(f->ClassInfo().Edition(), GetParam().Edition);
    EXPECT_EQ(f->ClassInfo().Name(), "TMolForm");
}

// What a call does to the picture: paints at once, only invalidates, or neither.
enum TRepaint { rpNone, rpPaint, rpInvalidate };

struct TSetterRow {
    const char* What;
    bool Transparent;  // the state before the call
    void (*Call)(TCustomMolForm&);
    TRepaint Expected;
};

// The state after the call picks the reaction: an opaque label paints at once, a transparent one
// invalidates, since the parent shows between its glyphs. So turning Transparent on invalidates
// and turning it off paints. The two colours paint even when transparent. Alignment, ColorTxt and
// UseDeuterium do nothing when given their present value, but SetMolFormula repaints for the H2O
// it already holds.
const TSetterRow SetterRows[] = {
    {"ColorBkg", false, [](TCustomMolForm& f) { f.SetColorBkg(clRed); }, rpPaint},
    {"ColorBkg transparent", true, [](TCustomMolForm& f) { f.SetColorBkg(clRed); }, rpPaint},
    {"ColorTxt transparent", true, [](TCustomMolForm& f) { f.SetColorTxt(clRed); }, rpPaint},
    {"ColorTxt same", false, [](TCustomMolForm& f) { f.SetColorTxt(clBlack); }, rpNone},
    {"Alignment", false, [](TCustomMolForm& f) { f.SetAlignment(taLeftJustify); }, rpPaint},
    {"Alignment transparent", true, [](TCustomMolForm& f) { f.SetAlignment(taLeftJustify); }, rpInvalidate},
    {"Alignment same", false, [](TCustomMolForm& f) { f.SetAlignment(taCenter); }, rpNone},
    {"IsotopeVis", false, [](TCustomMolForm& f) { f.SetIsotopeVis(ivAlways); }, rpPaint},
    {"IsotopeVis transparent", true, [](TCustomMolForm& f) { f.SetIsotopeVis(ivNone); }, rpInvalidate},
    {"ShowAsText", false, [](TCustomMolForm& f) { f.SetShowAsText(true); }, rpPaint},
    {"UseDeuterium transparent", true, [](TCustomMolForm& f) { f.SetUseDeuterium(false); }, rpInvalidate},
    {"UseDeuterium same", true, [](TCustomMolForm& f) { f.SetUseDeuterium(true); }, rpNone},
    {"Transparent on", false, [](TCustomMolForm& f) { f.SetTransparent(true); }, rpInvalidate},
    {"Transparent off", true, [](TCustomMolForm& f) { f.SetTransparent(false); }, rpPaint},
    {"MolFormula", false, [](TCustomMolForm& f) { f.SetMolFormula("H2O"); }, rpPaint},
    {"MolFormula transparent", true, [](TCustomMolForm& f) { f.SetMolFormula("C1"); }, rpInvalidate},
    {"ReadFromString", false, [](TCustomMolForm& f) { f.ReadFromString("C1"); }, rpPaint},
    {"Clear transparent", true, [](TCustomMolForm& f) { f.Clear(); }, rpInvalidate},
    {"ShowIt", false, [](TCustomMolForm& f) { f.ShowIt(); }, rpPaint},
    {"search", false, [](TCustomMolForm& f) { (void)f.FindFormulaNominalMass(false); }, rpPaint},
    {"search transparent", true, [](TCustomMolForm& f) { (void)f.FindFormulaExactMass(true); }, rpInvalidate},
    {"accessors",
     false,
     [](TCustomMolForm& f) {
         // The part setters and InitFindFormula change data and leave the picture as it was, so
         // several can be called in a row; ShowIt then paints once.
         f.SetNumAtoms(1);
         f.SetAtNum(1, 6);
         f.SetAtWgt(1, 13);
         f.SetAtCnt(1, 4);
         (void)f.InitFindFormula(16, 0.1, TFormulaRec(), f.Formula());
     },
     rpNone},
};

TEST_P(MolFormModel, SettersRepaintByTheRule)
{
    for (const TSetterRow& row : SetterRows) {
        std::unique_ptr<TCustomMolForm> f = GetParam().Make();
        // Set before the settling paints, so that its own paint or invalidation isn't taken for
        // the reaction of the tested call.
        f->SetTransparent(row.Transparent);
        f->Repaint();
        f->Repaint();  // the height has settled; a paint now leaves the picture valid
        ASSERT_FALSE(f->Invalidated()) << row.What;
        const int before = PaintsOf(*f);
        row.Call(*f);
        const int painted = PaintsOf(*f) - before;
        // A paint is looked at first, because a label may be both painted and invalidated;
        // Invalidated decides only when the counter stood still.
        const TRepaint got = painted > 0 ? rpPaint : f->Invalidated() ? rpInvalidate : rpNone;
        EXPECT_EQ(got, row.Expected) << row.What;
        EXPECT_LE(painted, 1) << row.What;
    }
}

TEST_P(MolFormModel, FormulaOperationsWorkOnTheLabelsFormula)
{
    std::unique_ptr<TCustomMolForm> f = GetParam().Make();
    f->SetMolFormula("C6H12 O6");
    EXPECT_EQ(f->FormulaText(), "C6H12 O6");
    EXPECT_EQ(f->MolFormula(), "12C6 1H12 16O6 ");
    // With 0 the mass numbers are left out. The parts are still written from the record, so each
    // is followed by a blank, unlike the entered C6H12 O6.
    EXPECT_EQ(f->AsString(0), "C6 H12 O6 ");
    // 6 x 12 + 12 x 1 + 6 x 16 = 180.
    EXPECT_EQ(f->NominalMolWgt(), 180);
    // ReadFromString replaces the parts alone, while SetMolFormula also sets the text, so the two
    // disagree from here on.
    f->ReadFromString("D2O");
    EXPECT_EQ(f->FormulaText(), "C6H12 O6");  // the text stays
    EXPECT_EQ(f->MolFormula(), "2D2 16O ");

    std::unique_ptr<TCustomMolForm> g = GetParam().Make();
    g->SetMolFormula("O1 D2");
    // The order of the parts doesn't matter: D2O equals O1 D2. With H in place of D the elements
    // and counts still agree and only the isotope differs, giving -1; against the empty formula
    // the composition itself differs, giving -2.
    EXPECT_EQ(f->CompareTo(*g), 0);
    g->SetMolFormula("O1 H2");
    EXPECT_EQ(f->CompareTo(*g), -1);
    g->Clear();
    EXPECT_EQ(g->FormulaText(), "");
    EXPECT_EQ(g->GetNumAtoms(), 0);
    EXPECT_EQ(f->CompareTo(*g), -2);
    EXPECT_EQ(g->MolFormula(), "");
}

TEST_P(MolFormModel, SearchHitsBecomeTheFormulaButNotItsText)
{
    std::unique_ptr<TCustomMolForm> f = GetParam().Make();
    f->SetMolFormula("H2O");
    TFormulaRec high, low;
    // The bounds are formulas themselves: a part's count in high is its upper limit, and the
    // untouched low gives 0 as the lower one.
    high.ReadFromString("C1 H4");  // C 0..1, H 0..4
    // C1 H4 is the only fit: 12 + 4 = 16, while without carbon at most 4 is reached. The later
    // exact search reuses these bounds and finds it too, as its mass of about 16.031 lies within
    // 0.05 of 16.
    ASSERT_TRUE(f->InitFindFormula(16, 0.05, low, high));
    ASSERT_TRUE(f->FindFormulaNominalMass(false));
    EXPECT_EQ(f->MolFormula(), "12C1 1H4 ");
    EXPECT_EQ(f->FormulaText(), "H2O");
    // The one hit is used up, so the second call ends the walk and returns false; the next search
    // then begins again without a new InitFindFormula.
    EXPECT_FALSE(f->FindFormulaNominalMass(false));
    EXPECT_EQ(f->MolFormula(), "12C1 1H4 ");  // false leaves the last hit
    // The walk starts over.
    ASSERT_TRUE(f->FindFormulaExactMass(false));
    EXPECT_EQ(f->MolFormula(), "12C1 1H4 ");

    // A hit with a count of 0 keeps the part.
    high.ReadFromString("C1 H2 O1");
    // Within C 0..1, H 0..2 and O 0..1 only 2 + 16 gives 18, so carbon takes part with count 0.
    ASSERT_TRUE(f->InitFindFormula(18, 0.05, low, high));
    ASSERT_TRUE(f->FindFormulaNominalMass(true));
    EXPECT_EQ(f->GetNumAtoms(), 3);
    EXPECT_EQ(f->GetAtCnt(1), 0);
    // A part with count 0 writes nothing but its blank, which is why the string starts with one.
    EXPECT_EQ(f->MolFormula(), " 1H2 16O ");
}

TEST_P(MolFormModel, AssignCopiesLookFormulaAndSearch)
{
    // The look settings, formula and search all differ from a new label's, so one that Assign
    // forgets shows up as a default in the copy.
    std::unique_ptr<TCustomMolForm> a = GetParam().Make();
    a->SetAlignment(taRightJustify);
    a->SetColorBkg(clYellow);
    a->SetColorTxt(clNavy);
    a->SetIsotopeVis(ivAlways);
    a->SetUseDeuterium(false);
    a->SetShowAsText(true);
    a->SetMolFormula("13C1 D4");
    TFormulaRec high;
    high.ReadFromString("C2 H6");
    ASSERT_TRUE(a->InitFindFormula(30.05, 0.01, TFormulaRec(), high));
    a->SetTransparent(true);
    a->Font()->SetSize(14);
    a->SetBounds(3, 4, 77, 30);

    // The target runs through both editions whatever the source is, so copying across editions is
    // covered in both directions.
    for (const TEditionCase& other : Editions) {
        std::unique_ptr<TCustomMolForm> b = other.Make();
        b->Assign(*a);
        EXPECT_EQ(b->Alignment(), taRightJustify);
        EXPECT_EQ(b->ColorBkg(), clYellow);
        EXPECT_EQ(b->ColorTxt(), clNavy);
        EXPECT_EQ(b->IsotopeVis(), ivAlways);
        EXPECT_FALSE(b->UseDeuterium());
        EXPECT_TRUE(b->ShowAsText());
        EXPECT_TRUE(b->Transparent());
        EXPECT_EQ(b->FormulaText(), "13C1 D4");
        EXPECT_EQ(b->Formula(), a->Formula());
        EXPECT_EQ(b->Search(), a->Search());
        // Not font, bounds or events.
        EXPECT_NE(b->Font()->Size(), 14);
        EXPECT_EQ(b->Width(), 120);
        EXPECT_EQ(b->Left(), 0);
        EXPECT_TRUE(b->Invalidated());  // transparent: repainted by invalidation
    }
    // Anything else is refused as the framework refuses it.
    TFont font;
    EXPECT_THROW(a->Assign(font), EConvertError);
    EXPECT_THROW(font.Assign(*a), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Editions, MolFormModel, testing::ValuesIn(Editions),
                         [](const testing::TestParamInfo<TEditionCase>& i) { return std::string(i.param.Name); });

TEST(MolFormClass, EachEditionPublishesTheSameSet)
{
    struct TRow {
        const char* Name;
        TPropKind Kind;
        bool HasDefault;
    };
    // The label's own properties declare no default, so all of them are stored.
    const TRow rows[] = {
        {"Alignment", pkEnumeration, false},
        {"ColorBkg", pkColor, false},
        {"ColorTxt", pkColor, false},
        {"IsotopeVis", pkEnumeration, false},
        {"MolFormula", pkString, false},
        {"ShowAsText", pkBoolean, false},
        {"Transparent", pkBoolean, false},
        {"UseDeuterium", pkBoolean, false},
        {"Font", pkClass, false},
        {"ParentFont", pkBoolean, true},
        {"ParentShowHint", pkBoolean, true},
        {"ShowHint", pkBoolean, false},
        {"Visible", pkBoolean, true},
        {"OnClick", pkMethod, false},
        {"OnDblClick", pkMethod, false},
        {"OnMouseDown", pkMethod, false},
        {"OnMouseMove", pkMethod, false},
        {"OnMouseUp", pkMethod, false},
    };
    // Both editions register the same class name, so the edition passed to FindClass picks the
    // class.
    for (TEdition edition : {edVcl, edClx}) {
        const TClassInfo* info = FindClass("TMolForm", edition);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Edition(), edition);
        for (const TRow& r : rows) {
            const TPropInfo* p = info->FindProperty(r.Name);
            ASSERT_NE(p, nullptr) << r.Name;
            EXPECT_EQ(p->Kind, r.Kind) << r.Name;
            // Only the presence of a default is compared, so a declared default of 0 still counts
            // as one.
            EXPECT_EQ(p->OrdDefault.has_value(), r.HasDefault) << r.Name;
        }
        EXPECT_EQ(info->FindProperty("Ctl3D"), nullptr);
        EXPECT_EQ(info->FindProperty("Color"), nullptr);
    }
    // On the package's palette page, both editions.
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    EXPECT_NE(std::find(page.begin(), page.end(), &vcl::TMolForm::StaticClassInfo()), page.end());
    EXPECT_NE(std::find(page.begin(), page.end(), &clx::TMolForm::StaticClassInfo()), page.end());
}

// Writes a form with a label, reads it back and writes it again; the two texts must match exactly.
// The label's own settings, apart from the formula, are moved off their defaults first, so a value
// lost on the way can't be hidden by an equal default.
template <class Form, class Label>
void RoundTripInForm(TEdition Edition, const char* DefaultColorBkgLine)
{
    EnsureApplication();
    Form form(nullptr);
    form.SetName("Form1");
    auto& label = MakeOwned<Label>(form);
    label.SetName("Formula1");
    label.SetParent(&form);
    label.SetAlignment(taRightJustify);
    label.SetColorBkg(clAqua);
    label.SetColorTxt(clMaroon);
    label.SetIsotopeVis(ivNone);
    label.SetShowAsText(true);
    label.SetTransparent(true);
    label.SetUseDeuterium(false);
    label.SetMolFormula("H2O");
    const std::string text = WriteComponentText(form);
    // Searched line by line, so a failure names the property. The formula is stored as MolFormula
    // builds it, with mass numbers, not as the entered H2O.
    for (const char* line : {"Alignment = taRightJustify",
                             "ColorBkg = clAqua",
                             "ColorTxt = clMaroon",
                             "IsotopeVis = ivNone",
                             "MolFormula = '1H2 16O '",
                             "ShowAsText = True",
                             "Transparent = True",
                             "UseDeuterium = False"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // The text says TMolForm for either edition, so the reader has to be told which to build; the
    // cast to Label then proves it took the right one.
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, Edition);
    auto* loaded = dynamic_cast<Label*>(read->FindComponent("Formula1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Alignment(), taRightJustify);
    EXPECT_EQ(loaded->ColorBkg(), clAqua);
    EXPECT_EQ(loaded->ColorTxt(), clMaroon);
    EXPECT_EQ(loaded->IsotopeVis(), ivNone);
    EXPECT_TRUE(loaded->ShowAsText());
    EXPECT_TRUE(loaded->Transparent());
    EXPECT_FALSE(loaded->UseDeuterium());
    EXPECT_EQ(loaded->Formula(), label.Formula());
    // The text shown as text is what the file stored, not what was first entered.
    EXPECT_EQ(loaded->FormulaText(), "1H2 16O ");
    EXPECT_EQ(WriteComponentText(*read), text);

    // Even at their defaults, the label's own properties are stored.
    Form plain(nullptr);
    plain.SetName("Form2");
    auto& fresh = MakeOwned<Label>(plain);
    fresh.SetName("Formula2");
    const std::string defaults = WriteComponentText(plain);
    for (const char* line : {"Alignment = taCenter",
                             "ColorTxt = clBlack",
                             "IsotopeVis = ivSpecial",
                             "MolFormula = '1H2 16O '",
                             "ShowAsText = False",
                             "Transparent = False",
                             "UseDeuterium = True",
                             DefaultColorBkgLine})
        EXPECT_NE(defaults.find(line), std::string::npos) << line << "\n" << defaults;
}

// A paint sets the height from the font; reading a form must not paint, so the stored
// height stays and the form writes back as it was read.
TEST(MolFormFile, ReadingKeepsTheStoredHeight)
{
    EnsureApplication();
    for (const TEdition edition : {edVcl, edClx}) {
        const std::string text =
            "object Formula1: TMolForm\n"
            "  Height = 28\n"
            "  ColorTxt = clMaroon\n"
            "  MolFormula = 'C6 H6'\n"
            "  Transparent = False\n"
            "end\n";
        TFormReadOptions options;
        options.Edition = edition;
        std::unique_ptr<TComponent> read = ReadComponentText(text, options);
        const auto& label = dynamic_cast<const TCustomMolForm&>(*read);
        // A paint while loading would replace the 28 by twice the cell height of the small font.
        EXPECT_EQ(label.Height(), 28) << edition;
        EXPECT_EQ(label.MolFormula(), "12C6 1H6 ") << edition;
        const std::string written = WriteComponentText(*read, edition);
        EXPECT_NE(written.find("  Height = 28\n"), std::string::npos) << written;
    }
}

// A stored formula reads back into the parts it was stored from, also where a part of
// count 1 stands before another (its 1 is written out).
TEST(MolFormFile, StoredFormulaReadsBackIntoTheSameParts)
{
    EnsureApplication();
    struct TRow {
        const char* Formula;
        const char* Stored;
    };
    // The stored mass numbers keep parts of one element apart: 12C and 13C stay two parts, as do
    // 2D and 1H. A count of 1 is left off only at the end, as in 23Na1 35Cl.
    const TRow rows[] = {
        {"C1 O2", "MolFormula = '12C1 16O2 '"},
        {"Na1 Cl1", "MolFormula = '23Na1 35Cl '"},
        {"C1 13C1 D1 H3", "MolFormula = '12C1 13C1 2D1 1H3 '"},
    };
    for (const TEdition edition : {edVcl, edClx}) {
        for (const TRow& r : rows) {
            // Both arms are converted to the base pointer by hand, since the conditional operator
            // finds no common type for unique_ptrs to two sibling classes.
            std::unique_ptr<TCustomMolForm> label =
                edition == edVcl ? std::unique_ptr<TCustomMolForm>(std::make_unique<vcl::TMolForm>(nullptr))
                                 : std::unique_ptr<TCustomMolForm>(std::make_unique<clx::TMolForm>(nullptr));
            label->SetName("Formula1");
            label->SetMolFormula(r.Formula);
            const std::string text = WriteComponentText(*label, edition);
            EXPECT_NE(text.find(r.Stored), std::string::npos) << text;
            TFormReadOptions options;
            options.Edition = edition;
            std::unique_ptr<TComponent> read = ReadComponentText(text, options);
            // Compares the records, so the order, masses and counts of the parts all have to
            // survive, not just the string.
            EXPECT_EQ(dynamic_cast<const TCustomMolForm&>(*read).Formula(), label->Formula()) << r.Formula;
        }
    }
}

TEST(MolFormFile, RoundTripVcl)
{
    // The default background is stored by name, and each edition has its own: clBtnFace here,
    // clButton in Clx.
    RoundTripInForm<vcl::TForm, vcl::TMolForm>(edVcl, "ColorBkg = clBtnFace");
}

TEST(MolFormFile, RoundTripClx)
{
    RoundTripInForm<clx::TForm, clx::TMolForm>(edClx, "ColorBkg = clButton");
}

}  // namespace
}  // namespace orv
