/*
 * Tests the text form of component trees in both directions, writing components to text and
 * reading text back into components. MakeSample builds a tree and kSampleText holds its exact
 * text, so writing that tree, or a tree read from the text, has to give the same string. The
 * fixture registers the component classes before each test, because the reader looks classes up by
 * name. The other tests cover references, event methods, loading into an existing root and design
 * mode. Failing loads are checked for the line named in the message and for the number of live
 * components left behind.
 */
#include "orvikon/framework/formfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "orvikon/framework/registry.h"
#include "orvikon/rtl/stringlist.h"

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

class FormFile : public ::testing::Test {
protected:
    // googletest calls this before each test, so when the whole binary runs in one process both
    // registrations are repeated and have to accept a class that is already registered.
    void SetUp() override
    {
        RegisterComponents("Tests", {&TTestComp::StaticClassInfo()});
        // One failing case creates an "object B: TComponent" and must get as far as the
        // reference's type check, so this class has to be found by name. TPersistent is not
        // registered here, and another case expects it as not found.
        RegisterClass(TComponent::StaticClassInfo());
    }
};

// A root with two owned components whose properties all differ from their defaults.
std::unique_ptr<TTestComp> MakeSample()
{
    // The root has no owner, so the unique_ptr frees it. The components made with MakeOwned belong
    // to the root and are held here by reference only.
    auto root = std::make_unique<TTestComp>(nullptr);
    root->SetName("Form1");
    root->SetCaption("Main");
    TTestComp& a = MakeOwned<TTestComp>(*root);
    a.SetName("Alpha");
    a.SetTag(-7);
    // The integer fields take the lowest or highest value of their width, so a wrong sign or width
    // in writing or reading turns up as a different number.
    a.tiny = -128;
    a.byte = 255;
    a.small = -32768;
    a.word = 65535;
    // INT32_MIN is spelled as a subtraction because the literal 2147483648 does not fit in a
    // 32-bit int.
    a.SetCount(-2147483647 - 1);
    a.cardinal = 4294967295u;
    a.big = INT64_MIN;
    a.enabled = false;
    a.ratio = 0.1;
    // The quotient fills the whole long double mantissa. Passing through double on the way to the
    // text or back would change its last digits, while 0.1 above must still come out as the short
    // text 0.1.
    a.precise = 1.0L / 3.0L;
    a.single = 2.5f;
    a.scale = -1e300;
    // The quote must be doubled and the line break must leave the quotes as character codes:
    // 'It''s'#13#10'second line'.
    a.SetCaption("It's\r\nsecond line");
    a.shape = shTriangle;
    a.styles = {tsBold, tsStrikeOut};
    // This colour is expected in hexadecimal, as $00FF8000, while the font's clNavy is expected by
    // name.
    a.color = 0x00FF8000;
    a.Font()->SetName("Courier New");
    a.Font()->SetSize(12);
    a.Font()->SetColor(clNavy);
    a.Font()->SetStyle({tsItalic});
    // The empty string in the middle must survive as an item of its own, written as ''.
    a.items = {"first", "", "third 'quoted'"};
    a.data = {0x00, 0x7F, 0xFF, 0x10};
    TTestComp& b = MakeOwned<TTestComp>(*root);
    b.SetName("Beta");
    b.color = clBtnFace;  // the default: not written
    b.SetLink(&a);
    // The links run both ways through the text: Beta names a component that stands before it, and
    // the root names one whose text follows the root's own properties.
    root->SetLink(&b);
    return root;
}

// The writer must match this text exactly, including the order: an object's own properties first,
// then its owned objects in order of creation. Some untouched properties are written all the same,
// such as Tiny = 0 on the root, while Count, Enabled, Scale, Shape and Color appear on Alpha
// alone, where they differ from their defaults. Alpha's link is never set, so it has no Link line.
constexpr std::string_view kSampleText =
    "object Form1: TTestComp\n"
    "  Tiny = 0\n"
    "  Byte = 0\n"
    "  Small = 0\n"
    "  Word = 0\n"
    "  Cardinal = 0\n"
    "  Big = 0\n"
    "  Ratio = 0\n"
    "  Precise = 0\n"
    "  Single = 0\n"
    "  Caption = 'Main'\n"
    "  Styles = []\n"
    "  Font.Name = 'Arial'\n"
    "  Link = Beta\n"
    "  object Alpha: TTestComp\n"
    "    Tag = -7\n"
    "    Tiny = -128\n"
    "    Byte = 255\n"
    "    Small = -32768\n"
    "    Word = 65535\n"
    "    Count = -2147483648\n"
    "    Cardinal = 4294967295\n"
    "    Big = -9223372036854775808\n"
    "    Enabled = False\n"
    "    Ratio = 0.1\n"
    "    Precise = 0.33333333333333333334\n"  // shortest exact text (Python fractions)
    "    Single = 2.5\n"
    "    Scale = -1e+300\n"
    "    Caption = 'It''s'#13#10'second line'\n"
    "    Shape = shTriangle\n"
    "    Styles = [tsBold, tsStrikeOut]\n"
    "    Color = $00FF8000\n"
    "    Font.Name = 'Courier New'\n"
    "    Font.Size = 12\n"
    "    Font.Color = clNavy\n"
    "    Font.Style = [tsItalic]\n"
    "    Items = (\n"
    "      'first'\n"
    "      ''\n"
    "      'third ''quoted''')\n"
    "    Data = {\n"
    "      007FFF10}\n"
    "  end\n"
    "  object Beta: TTestComp\n"
    "    Tiny = 0\n"
    "    Byte = 0\n"
    "    Small = 0\n"
    "    Word = 0\n"
    "    Cardinal = 0\n"
    "    Big = 0\n"
    "    Ratio = 0\n"
    "    Precise = 0\n"
    "    Single = 0\n"
    "    Caption = ''\n"
    "    Styles = []\n"
    "    Font.Name = 'Arial'\n"
    "    Link = Alpha\n"
    "  end\n"
    "end\n";

TEST_F(FormFile, WriterStoresWhatDiffersFromTheDefaults)
{
    auto root = MakeSample();
    EXPECT_EQ(WriteComponentText(*root), kSampleText);
}

TEST_F(FormFile, RoundTripGivesEqualComponents)
{
    auto original = MakeSample();
    // The reader gets the constant, not the writer's output, so a mistake made alike in writing
    // and reading cannot cancel itself out.
    std::unique_ptr<TComponent> read = ReadComponentText(kSampleText);
    ASSERT_NE(read, nullptr);
    auto& root = dynamic_cast<TTestComp&>(*read);
    EXPECT_EQ(WriteComponentText(root), kSampleText);
    // An assertion, because the next lines dereference what FindComponent returns.
    ASSERT_EQ(root.ComponentCount(), 2);
    auto& a = dynamic_cast<TTestComp&>(*root.FindComponent("Alpha"));
    auto& b = dynamic_cast<TTestComp&>(*root.FindComponent("Beta"));
    const TTestComp& oa = dynamic_cast<const TTestComp&>(*original->FindComponent("Alpha"));
    // Values are compared as well as text, since two slightly different numbers could still print
    // the same digits.
    EXPECT_EQ(a.precise, oa.precise);  // all 64 mantissa bits
    EXPECT_EQ(a.scale, oa.scale);
    EXPECT_EQ(a.big, oa.big);
    EXPECT_EQ(a.Caption(), oa.Caption());
    EXPECT_EQ(a.items, oa.items);
    EXPECT_EQ(a.data, oa.data);
    EXPECT_EQ(a.styles, oa.styles);
    EXPECT_EQ(a.Font()->Style(), oa.Font()->Style());
    // Alpha's text sets Font.Name, Font.Size, Font.Color and Font.Style, so one change for each
    // setter call gives 4.
    EXPECT_EQ(a.Font()->Changes, 4);  // filled in place through its setters
    // The links must lead into the tree just read; the addresses of its own components prove that.
    EXPECT_EQ(root.Link(), &b);
    EXPECT_EQ(b.Link(), &a);
    // The text has no Color line for Beta, so the value must come from the component's own
    // default.
    EXPECT_EQ(b.color, clBtnFace);
}

TEST_F(FormFile, LoadedRunsOnceAfterAllPropertiesAndReferences)
{
    std::unique_ptr<TComponent> read = ReadComponentText(kSampleText);
    auto& root = dynamic_cast<TTestComp&>(*read);
    // Components keep the order of the file, so index 0 is Alpha and index 1 is Beta.
    auto& a = dynamic_cast<TTestComp&>(*root.Components(0));
    auto& b = dynamic_cast<TTestComp&>(*root.Components(1));
    // By the time the read returns, both loading flags must be gone from the root and from the
    // nested components alike.
    for (TTestComp* c : {&root, &a, &b}) {
        EXPECT_EQ(c->loadedCalls, 1) << c->Name();
        EXPECT_FALSE(c->ComponentState().Contains(csLoading));
        EXPECT_FALSE(c->ComponentState().Contains(csReading));
    }
    // The root's reference names a component created after the root's properties.
    EXPECT_EQ(root.linkAtLoaded, &b);
    EXPECT_EQ(b.linkAtLoaded, &a);
    // The text gives Alpha's Count as -2147483648, and that value has to be in place before Loaded
    // runs.
    EXPECT_EQ(a.countAtLoaded, INT32_MIN);
    EXPECT_TRUE(a.countSetWhileLoading);  // the setter saw csLoading
}

TEST_F(FormFile, HandWrittenFileReads)
{
    // Keywords and names in any case, CR LF ends, extra blanks, '+' joined strings, hex
    // integers, character codes, a reference up the owner chain, events by method name.
    const std::string text =
        "OBJECT Root : TTestComp\r\n"
        "   count=$10\r\n"
        "   caption = 'a' +\r\n"
        "      'b'#9'c'#$41\r\n"
        "   enabled = true\r\n"
        "   SHAPE = shsquare\r\n"
        "   styles = [ tsbold , tsitalic ]\r\n"
        "   Color = -2\r\n"
        "   Ratio = 3\r\n"
        "   Precise = -INF\r\n"
        "   Items.Strings = ( 'x' 'y' + 'z' )\r\n"
        "   OnClick = RootClick\r\n"
        "   OnValue = nil\r\n"
        "   object Inner: TTestComp\r\n"
        "     object Deep: TTestComp\r\n"
        "       Link = Inner\r\n"
        "     End\r\n"
        "   end\r\n"
        "END\r\n";
    int clicks = 0;
    TMethodTable methods;
    // The reader looks the handler up under this name, and the counter shows that OnClick ends up
    // calling this very function.
    methods.Add("RootClick", TTestNotify([&](TObject*) { ++clicks; }));
    TFormReadOptions options;
    // The options hold a pointer to the table, so the table has to live until the read is done.
    options.Methods = &methods;
    auto read = ReadComponentText(text, options);
    auto& root = dynamic_cast<TTestComp&>(*read);
    EXPECT_EQ(root.Name(), "Root");
    // A leading $ marks hexadecimal, so $10 is 16.
    EXPECT_EQ(root.Count(), 16);
    // The plus joins strings across the line end. #9 is a tab and #$41 is character 65, so the
    // pieces 'a', 'b', #9, 'c' and #$41 give "ab", a tab and "cA".
    EXPECT_EQ(root.Caption(), "ab\tcA");
    EXPECT_EQ(root.shape, shSquare);
    EXPECT_EQ(root.styles, (TTestStyles{tsBold, tsItalic}));
    EXPECT_EQ(root.color, -2);
    EXPECT_EQ(root.ratio, 3.0);
    EXPECT_EQ(root.precise, -HUGE_VALL);
    // A blank separates items while a plus joins them, so 'x' 'y' + 'z' is two items, x and yz.
    EXPECT_EQ(root.items, (std::vector<std::string>{"x", "yz"}));
    // Asserted so that the test stops here instead of calling an empty handler.
    ASSERT_TRUE(root.OnClick);
    root.OnClick(&root);
    EXPECT_EQ(clicks, 1);
    auto& inner = dynamic_cast<TTestComp&>(*root.FindComponent("Inner"));
    // Deep is looked up in Inner, not in the root: a nested object is owned by the object whose
    // text encloses it.
    auto& deep = dynamic_cast<TTestComp&>(*inner.FindComponent("Deep"));
    EXPECT_EQ(deep.Link(), &inner);
    // The writer names it from the root and keeps the event's method name.
    std::string written = WriteComponentText(root);
    // Deep lies two levels below the root and each level indents by two blanks, so its properties
    // start after six.
    EXPECT_NE(written.find("      Link = Inner\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  OnClick = RootClick\n"), std::string::npos) << written;
    // The colour -2 is written as its 32-bit pattern, FFFFFFFE.
    EXPECT_NE(written.find("  Color = $FFFFFFFE\n"), std::string::npos) << written;
}

TEST_F(FormFile, FixtureFileReads)
{
    auto read = ReadComponentFile(std::string(ORV_TEST_DATA_DIR) + "/formfile/panel.txt");
    auto& root = dynamic_cast<TTestComp&>(*read);
    EXPECT_EQ(root.Name(), "Panel1");
    EXPECT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(root.Font()->Name(), "Times New Roman");
    auto& gauge = dynamic_cast<TTestComp&>(*root.FindComponent("Gauge"));
    // Comparing with the component found by name in the same root proves that the link was
    // resolved, and to which object.
    EXPECT_EQ(gauge.Link(), root.FindComponent("Needle"));
    EXPECT_EQ(gauge.color, clYellow);
}

TEST_F(FormFile, FilesAndStreamsCarryTheSameText)
{
    auto root = MakeSample();
    const std::string name = ::testing::TempDir() + "/formfile_sample.txt";
    WriteComponentFile(name, *root);
    TMemoryStream stored;
    stored.LoadFromFile(name);
    // The file is loaded as raw bytes, not through the form reader, so a prefix or translated line
    // ends would show up as a difference.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.Memory()), static_cast<size_t>(stored.Size())),
              kSampleText);
    auto read = ReadComponentFile(name);
    EXPECT_EQ(WriteComponentText(*read), kSampleText);
    TMemoryStream stream;
    stream.WriteBuffer("xx", 2);  // the reader starts at the stream's position
    WriteComponentStream(stream, *root);
    // Writing leaves the position behind the text, so it is put back to 2, just past the "xx".
    stream.SetPosition(2);
    EXPECT_EQ(WriteComponentText(*ReadComponentStream(stream)), kSampleText);
    // A file that cannot be opened is reported as EFOpenError: nothing has been parsed yet, so
    // there is no line to name.
    EXPECT_THROW(auto missing = ReadComponentFile(name + ".missing"), EFOpenError);
}

TEST_F(FormFile, ReferencesToComponentsOutsideTheFile)
{
    // Declared before the component that refers into it, so it is destroyed after that component.
    TTestComp other(nullptr);
    other.SetName("Shared");
    MakeOwned<TTestComp>(other).SetName("Part");
    TFormReadOptions options;
    // The callback must be asked for the first name alone. It returns null for the whole
    // "Shared.Part", so the reader has to take Shared from here and then look for Part among what
    // Shared owns.
    options.FindGlobalComponent = [&](std::string_view name) -> TComponent* {
        return name == "Shared" ? &other : nullptr;
    };
    auto read = ReadComponentText("object X: TTestComp\n Link = Shared.Part\nend\n", options);
    auto& x = dynamic_cast<TTestComp&>(*read);
    EXPECT_EQ(x.Link(), other.Components(0));
    // The link leads out of the written tree, so the writer has to put the other root's name in
    // front.
    EXPECT_NE(WriteComponentText(x).find("  Link = Shared.Part\n"), std::string::npos);
}

TEST_F(FormFile, AComponentNamedLikeTheRootIsNamedThroughTheRoot)
{
    TTestComp root(nullptr);
    root.SetName("Main");
    TTestComp& twin = MakeOwned<TTestComp>(root);
    twin.SetName("Main");
    TTestComp& user = MakeOwned<TTestComp>(root);
    user.SetName("User");
    // A bare "Main" could mean the root or its child. The writer therefore has to give the path
    // Main.Main, where the first name is the root and the second the owned component.
    user.SetLink(&twin);
    twin.SetLink(&root);
    std::string text = WriteComponentText(root);
    EXPECT_NE(text.find("    Link = Main.Main\n"), std::string::npos) << text;
    auto read = ReadComponentText(text);
    auto& r = dynamic_cast<TTestComp&>(*read);
    auto& t = dynamic_cast<TTestComp&>(*r.Components(0));
    // Reading back must keep the two apart: User's link leads to the first child, and that child's
    // link leads to the root, though both are called Main.
    EXPECT_EQ(dynamic_cast<TTestComp&>(*r.Components(1)).Link(), &t);
    EXPECT_EQ(t.Link(), &r);
}

TEST_F(FormFile, DesigningLoadCreatesInDesignMode)
{
    TFormReadOptions options;
    options.Designing = true;
    auto read = ReadComponentText("object X: TTestComp\n object Y: TTestComp\n end\nend\n", options);
    auto& x = dynamic_cast<TTestComp&>(*read);
    auto& y = dynamic_cast<TTestComp&>(*x.Components(0));
    EXPECT_EQ(x.Owner(), nullptr);
    // The flag recorded at creation is checked besides csDesigning, because a state set after
    // construction would come too late for code in the constructor that depends on it.
    EXPECT_TRUE(x.designedAtCreate);
    EXPECT_TRUE(y.designedAtCreate);
    EXPECT_TRUE(x.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(y.ComponentState().Contains(csDesigning));
}

TEST_F(FormFile, SubComponentsAreNotWritten)
{
    TTestComp root(nullptr);
    root.SetName("R");
    MakeOwned<TTestComp>(root).SetSubComponent(true);
    // The text itself starts with "object", so the search begins at offset 1. Another match would
    // mean that the owned subcomponent was written too.
    EXPECT_EQ(WriteComponentText(root).find("object", 1), std::string::npos);
}

TEST_F(FormFile, ReadIntoAnExistingRoot)
{
    TTestComp form(nullptr);
    ReadComponentTextInto(form, "object Dialog: TTestComp\n Count = 9\n object Ok: TTestComp\n end\nend\n");
    // An existing root takes over the name given in the file.
    EXPECT_EQ(form.Name(), "Dialog");
    EXPECT_EQ(form.Count(), 9);
    EXPECT_EQ(form.loadedCalls, 1);
    ASSERT_EQ(form.ComponentCount(), 1);
    // A component already there under the file's name is filled in place.
    TComponent* ok = form.Components(0);
    ReadComponentTextInto(form, "object Dialog: TTestComp\n object Ok: TTestComp\n  Count = 3\n end\nend\n");
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), ok);
    EXPECT_EQ(dynamic_cast<TTestComp&>(*ok).Count(), 3);

    // A failing load removes what it created; the component made before stays.
    int live = TTestComp::Live;
    EXPECT_THROW(ReadComponentTextInto(form,
                                       "object Dialog: TTestComp\n object Cancel: TTestComp\n"
                                       "  object Help: TTestComp\n  end\n end\n Count = x\nend\n"),
                 EFormFileError);
    EXPECT_EQ(TTestComp::Live, live);
    EXPECT_EQ(form.ComponentCount(), 1);
    // The form outlives the failed load, so a csLoading left behind would make its later property
    // changes look like part of a load.
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    TComponent plain(nullptr);
    // EXPECT_THROW cannot look at the message, hence the try block; ADD_FAILURE reports the case
    // where nothing is thrown.
    try {
        ReadComponentTextInto(plain, "object D: TTestComp\nend\n");
        ADD_FAILURE();
    } catch (const EFormFileError& e) {
        EXPECT_EQ(e.Message(), "Line 1: The file holds a TTestComp, not a TComponent");
    }
}

TEST_F(FormFile, ClxFormsUseClxColourNames)
{
    TTestComp c(nullptr);
    c.color = clx::clBtnFace;
    std::string text = WriteComponentText(c, edClx);
    EXPECT_NE(text.find("  Color = clButton\n"), std::string::npos) << text;
    // This variable hides the namespace of the same name for plain use. A name in front of :: is
    // looked up among namespaces, types and templates alone, so clx::clBtnFace below still means
    // the namespace's constant.
    TFormReadOptions clx;
    clx.Edition = edClx;
    // The reader takes clBtnFace for the same colour that the writer calls clButton above. The
    // object also has no name here, which the reader accepts.
    auto read = ReadComponentText("object TTestComp\n Color = clBtnFace\nend\n", clx);
    EXPECT_EQ(dynamic_cast<TTestComp&>(*read).color, clx::clBtnFace);
}

// A text that must fail to read, with the complete message expected, line prefix included. Both
// members point to string literals, so copying a case copies two pointers.
struct BadCase {
    const char* text;
    const char* message;
};

// googletest finds this function through the namespace of its argument, so it has to stay beside
// BadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.message;
}

// A case is named by its message: the letters and digits, each word capitalised
// ("Line 2: Unterminated string" is Line2UnterminatedString).
std::string BadCaseName(const ::testing::TestParamInfo<BadCase>& info)
{
    // googletest accepts letters, digits and underscores in these names and requires them to be
    // unique, so two cases whose messages differ in punctuation alone cannot stand in the same
    // table.
    std::string name;
    bool wordStart = true;
    for (const char* p = info.param.message; *p != '\0'; ++p) {
        const char c = *p;
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum) name += wordStart ? UpperCaseChar(c) : c;
        // Any other character ends a word and is dropped, so "sub-properties" becomes
        // SubProperties.
        wordStart = !alnum;
    }
    return name;
}

class HostileFormFile : public FormFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(HostileFormFile, FailsNamingTheLineAndLeavesNothing)
{
    TMethodTable methods;
    // One case assigns Click to OnValue. It needs a method that is found but has the wrong
    // signature, which gives a different message from an unknown name.
    methods.Add("Click", TTestNotify([](TObject*) {}));
    TFormReadOptions options;
    options.Methods = &methods;
    int live = TTestComp::Live;
    try {
        auto read = ReadComponentText(GetParam().text, options);
        ADD_FAILURE() << "read: " << GetParam().text;
    } catch (const EFormFileError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
        // rfind with position 0 matches at the start alone, so this checks that the message opens
        // with the same line number that Line() returns.
        EXPECT_EQ(e.Message().rfind("Line " + std::to_string(e.Line()) + ": ", 0), 0u);
    }
    // Some cases fail after one or more components have been created, and those must be gone as
    // well.
    EXPECT_EQ(TTestComp::Live, live);
}

const BadCase kBadCases[] = {
    {"", "Line 1: 'object' expected but end of file found"},
    {"object A: TNoSuchClass\nend\n", "Line 1: Class TNoSuchClass not found"},
    {"object A: TTestComp\n object B: TMissing\n end\nend\n", "Line 2: Class TMissing not found"},
    {"object A: TTestComp\n Colour = clRed\nend\n", "Line 2: Unknown property Colour of TTestComp"},
    {"object A: TTestComp\n Font.Weight = 3\nend\n", "Line 2: Unknown property Weight of TTestFont"},
    {"object A: TTestComp\n Count.X = 3\nend\n", "Line 2: Property Count of TTestComp has no sub-properties"},
    {"object A: TTestComp\n Count = 'five'\nend\n",
     "Line 2: Invalid value for property Count: an integer expected but a string found"},
    {"object A: TTestComp\n Caption = 5\nend\n",
     "Line 2: Invalid value for property Caption: a string expected but an integer found"},
    {"object A: TTestComp\n Enabled = 1\nend\n",
     "Line 2: Invalid value for property Enabled: True or False expected but an integer found"},
    {"object A: TTestComp\n Byte = 300\nend\n", "Line 2: Value 300 is out of range for property Byte (0..255)"},
    {"object A: TTestComp\n Shape = shOval\nend\n", "Line 2: 'shOval' is not a value name for property Shape"},
    {"object A: TTestComp\n Styles = [tsBold tsItalic]\nend\n", "Line 2: ',' expected but 'tsItalic' found"},
    {"object A: TTestComp\n Color = clPink\nend\n", "Line 2: 'clPink' is not a valid colour for property Color"},
    {"object A: TTestComp\n Ratio = 1e5000\nend\n", "Line 2: Value 1e5000 is out of range for property Ratio"},
    {"object A: TTestComp\n Count = 12ab\nend\n", "Line 2: Invalid number 12ab"},
    {"object A: TTestComp\n Caption = 'open\nend\n", "Line 2: Unterminated string"},
    {"object A: TTestComp\n Caption = #256\nend\n", "Line 2: Invalid character code #256"},
    {"object A: TTestComp\n Data = {0A0\n}\nend\n", "Line 3: Odd number of hexadecimal digits in binary data"},
    {"object A: TTestComp\n Data = {0A0B", "Line 2: Unterminated binary data: '}' expected"},
    {"object A: TTestComp\n Font = 3\nend\n",
     "Line 2: Property Font holds an object: set its properties (Font.X = ...)"},
    {"object A: TTestComp\n ReadOnlyCount = 3\nend\n", "Line 2: Property ReadOnlyCount of TTestComp is read-only"},
    {"object A: TTestComp\n Link = Nobody\nend\n", "Line 2: Component Nobody not found (property Link)"},
    {"object A: TTestComp\n object B: TComponent\n end\n Link = B\nend\n",
     "Line 4: B is a TComponent, not a TTestComp (property Link)"},
    {"object A: TTestComp\n OnClick = Missing\nend\n", "Line 2: Method Missing not found (event OnClick)"},
    {"object A: TTestComp\n OnValue = Click\nend\n", "Line 2: Method Click does not fit event OnValue"},
    {"object A: TTestComp\n object B: TTestComp\n end\n object b: TTestComp\n end\nend\n",
     "Line 4: A component named b already exists"},
    {"object 9A: TTestComp\nend\n", "Line 1: Invalid number 9A"},
    {"object A: TTestComp\n Count = 1\n", "Line 3: Unexpected end of file: 'end' of object A expected"},
    {"object A: TTestComp\n Count = 1\n object B: TTestComp\n  Count = 2\n",
     "Line 5: Unexpected end of file: 'end' of object B expected"},
    {"object A: TTestComp\nend\nobject B: TTestComp\nend\n", "Line 3: End of file expected but 'object' found"},
    {"object A: TTestComp\n Count 5\nend\n", "Line 2: '=' expected but '5' found"},
    {"object A: TTestComp\n Count = \x01\nend\n", "Line 2: Unexpected character #1"},
    {"object A: TTestComp\n inherited B: TTestComp\n end\nend\n", "Line 2: 'inherited' objects are not supported"},
    {"object A: TTestComp\n Items = <\n item\n end>\nend\n", "Line 2: Collections are not supported"},
    {"object A: TPersistent\nend\n", "Line 1: Class TPersistent not found"},
};

// Each row of the table becomes a test of its own, so a new case needs nothing but a new row.
INSTANTIATE_TEST_SUITE_P(Cases, HostileFormFile, ::testing::ValuesIn(kBadCases), BadCaseName);

TEST_F(FormFile, DeepNestingIsRefused)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "object TTestComp\n";
    try {
        auto read = ReadComponentText(text);
        ADD_FAILURE();
    } catch (const EFormFileError& e) {
        EXPECT_EQ(e.Message(), "Line 101: Objects nested too deeply");
    }
}

TEST_F(FormFile, ErrorsInSettersAndLoadedNameTheLine)
{
    // A component with two ways to fail: its setter refuses even numbers, and Loaded refuses 3,
    // which the setter accepts.
    struct TStrict : TTestComp {
        using TTestComp::TTestComp;
        // Without this override an object of this class would report the base's class info, which
        // has no Odd property.
        const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
        // The info is a function-local static, so it is built on the first call and its address
        // stays valid after registration.
        static const TClassInfo& StaticClassInfo()
        {
            // clang-format off
            static const TClassInfo info(TClassBuilder<TStrict>("TStrict", TTestComp::StaticClassInfo())
                                             .Property("Odd", &TStrict::odd, &TStrict::SetOdd));
            // clang-format on
            return info;
        }
        void SetOdd(int32_t v)
        {
            // Thrown before the assignment, so a refused value is not stored.
            if (v % 2 == 0) throw EConvertError("even");
            odd = v;
        }
        void Loaded() override
        {
            TTestComp::Loaded();
            if (odd == 3) throw EConvertError("three");
        }
        int32_t odd = 1;
    };
    RegisterClass(TStrict::StaticClassInfo());
    int live = TTestComp::Live;
    try {
        auto read = ReadComponentText("object A: TStrict\n Odd = 4\nend\n");
        ADD_FAILURE();
    } catch (const EFormFileError& e) {
        // The setter's own text is kept, with the line and the property put in front.
        EXPECT_EQ(e.Message(), "Line 2: Error setting Odd: even");
    }
    try {
        auto read = ReadComponentText("object A: TTestComp\n object B: TStrict\n  Odd = 3\n end\nend\n");
        ADD_FAILURE();
    } catch (const EFormFileError& e) {
        // A failure in Loaded belongs to the object, not to a property: the line is 2, where
        // object B begins, not 3, where Odd is set.
        EXPECT_EQ(e.Message(), "Line 2: three");
    }
    EXPECT_EQ(TTestComp::Live, live);
}

TEST(FormString, QuotingTable)
{
    // Control characters leave the quotes and become decimal codes, so a text made of nothing else
    // has no quotes at all, while the empty text still gets a pair. Bytes above 127 stay inside
    // the quotes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {"it's", "'it''s'"},
        {"\r\n", "#13#10"},
        {"a\tb", "'a'#9'b'"},
        {"\xE9t\xE9", "'\xE9t\xE9'"},
    };
    for (auto [text, quoted] : cases)
        EXPECT_EQ(QuotedFormString(text), quoted);
}

}  // namespace
}  // namespace orv::test
