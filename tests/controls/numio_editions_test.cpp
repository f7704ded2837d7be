// The numeric edit field in both editions: keystrokes typed through the application queue,
// each checked as it arrives (a bad key puts back the text and the caret; OnChange sees
// only texts that pass), the beep of the VCL edition, and the published property set of
// each edition.
#include "orvikon/editions/vcl/numio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/editions/clx/qnumio.h"
#include "orvikon/framework/application.h"

#include "tests/control_editions_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomNumIO, vcl::TNumIO, clx::TNumIO>;

// Types Text as a user's keyboard sends it (key down, key press, key up per character).
void TypeKeys(TWinControl& Root, const std::string& Text)
{
    Application().PostText(Root, Text);
    Application().ProcessMessages();
}

struct TypeCase {
    const char* Name;
    TInFormat Format;
    TDecPSep Sep;
    double Low;
    double High;
    const char* Start;  // the text before typing, the caret after Caret characters
    int32_t Caret;
    const char* Keys;  // "\b" is Backspace
    const char* Text;
    int32_t CaretAfter;
    std::vector<std::string> Changes;  // the texts OnChange saw
    int32_t Rejected;                  // keystrokes put back
};

// clang-format off
const TypeCase kTypeCases[] = {
    // 15 is outside -10..10: the 1 stays, the caret after it; the 1 written back passes again.
    {"OutOfRange", itInt, dsDot, -10, 10, "", 0, "15", "1", 1, {"1", "1"}, 1},
    {"Letter", itInt, dsDot, -10, 10, "", 0, "1x", "1", 1, {"1", "1"}, 1},
    {"SignFirst", itInt, dsDot, -10, 10, "", 0, "-7", "-7", 2, {"-", "-7"}, 0},
    {"Exponent", itDynamic, dsDot, -1e9, 1e9, "", 0, "1.5e-3", "1.5e-3", 6,
     {"1", "1.", "1.5", "1.5e", "1.5e-", "1.5e-3"}, 0},
    {"Hex", itDynamic, dsDot, -1e9, 1e9, "", 0, "$fg", "$f", 2, {"$", "$f", "$f"}, 1},
    {"CommaRule", itFloat, dsComma, -1e9, 1e9, "", 0, "1,5.", "1,5", 3, {"1", "1,", "1,5", "1,5"}, 1},
    {"Blanks", itDynamic, dsDot, -1e9, 1e9, "", 0, " 12 ", " 12", 3, {" ", " 1", " 12", " 12"}, 1},
    // Fixed point: a digit after the last decimal is cut off, the caret at the end.
    {"FixPointExtraDigit", itFixPoint, dsDot, 0, 100, "12.30", 5, "5", "12.30", 5, {"12.30"}, 0},
    // A digit before the last decimal pushes it out: an overwrite.
    {"FixPointOverwrite", itFixPoint, dsDot, 0, 100, "12.30", 4, "7", "12.37", 5, {"12.37"}, 0},
    // Deleting the point brings back the last valid text, the caret before its point.
    {"FixPointDeletePoint", itFixPoint, dsDot, 0, 100, "12.30", 3, "\b", "12.30", 2, {"12.30"}, 0},
    // 12.3 is valid and written back with two decimals; the caret stays.
    {"FixPointRewrite", itFixPoint, dsDot, 0, 100, "12.30", 5, "\b", "12.30", 4, {"12.30"}, 0},
    // A second point: the last valid text, the caret after its point.
    {"FixPointSecondPoint", itFixPoint, dsDot, 0, 100, "12.30", 1, ".", "12.30", 3, {"12.30"}, 0},
};
// clang-format on

struct NumIOTyping : ::testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, NumIOTyping, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

TEST_P(NumIOTyping, EachKeystrokeIsChecked)
{
    const bool beeps = GetParam().Edition == edVcl;
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(c.Name);
        orvtest::TPlaced<TCustomNumIO> io = Editions::Place(GetParam(), 121, 21);
        io->SetInputFormat(c.Format);
        io->SetDecPlaceSep(c.Sep);
        io->SetRangeHigh(c.High);
        io->SetRangeLow(c.Low);
        io->SetBeep(true);
        io->SetText(c.Start);
        io->SetFocus();
        io->SetSelStart(c.Caret);
        std::vector<std::string> changes;
        io->OnChange = [&](TObject*) { changes.push_back(io->Text()); };
        const int32_t beepsBefore = BeepCount();
        TypeKeys(*io.Form, c.Keys);
        EXPECT_EQ(io->Text(), c.Text);
        EXPECT_EQ(io->SelStart(), c.CaretAfter);
        EXPECT_EQ(changes, c.Changes);
        EXPECT_EQ(BeepCount() - beepsBefore, beeps ? c.Rejected : 0);
    }
}

TEST_P(NumIOTyping, NoBeepWhenOff)
{
    orvtest::TPlaced<TCustomNumIO> io = Editions::Place(GetParam(), 121, 21);
    io->SetInputFormat(itInt);
    io->SetRangeHigh(9);
    io->SetFocus();
    const int32_t beepsBefore = BeepCount();
    TypeKeys(*io.Form, "1x2");
    EXPECT_EQ(io->Text(), "1");
    EXPECT_EQ(BeepCount(), beepsBefore);
}

// The published set: the own properties have no declared default (so form files always
// store them); only the VCL edition publishes the 3-D look.
TEST(NumIOEditions, PublishedProperties)
{
    struct Row {
        const char* Name;
        bool Vcl;
        bool Clx;
    };
    // clang-format off
    const Row rows[] = {
        {"InputFormat", true, true},
        {"DecPlaceSep", true, true},
        {"FixPointDecPlaces", true, true},
        {"RangeLow", true, true},
        {"RangeHigh", true, true},
        {"Beep", true, true},
        {"Text", true, true},
        {"AutoSelect", true, true},
        {"BorderStyle", true, true},
        {"Anchors", true, true},
        {"HelpContext", true, true},
        {"PopupMenu", true, true},
        {"OnChange", true, true},
        {"OnEnter", true, true},
        {"OnKeyUp", true, true},
        {"Ctl3D", true, false},
        {"ParentCtl3D", true, false},
    };
    // clang-format on
    const TClassInfo& vclInfo = vcl::TNumIO::StaticClassInfo();
    const TClassInfo& clxInfo = clx::TNumIO::StaticClassInfo();
    EXPECT_EQ(vclInfo.Name(), "TNumIO");
    EXPECT_EQ(clxInfo.Name(), "TNumIO");
    for (const Row& r : rows) {
        EXPECT_EQ(vclInfo.FindProperty(r.Name) != nullptr, r.Vcl) << r.Name;
        EXPECT_EQ(clxInfo.FindProperty(r.Name) != nullptr, r.Clx) << r.Name;
    }
    for (const char* own : {"InputFormat", "DecPlaceSep", "FixPointDecPlaces", "Beep"})
        EXPECT_FALSE(vclInfo.FindProperty(own)->OrdDefault.has_value()) << own;
    for (const char* own : {"RangeLow", "RangeHigh"})
        EXPECT_FALSE(vclInfo.FindProperty(own)->FloatDefault.has_value()) << own;
}

}  // namespace
