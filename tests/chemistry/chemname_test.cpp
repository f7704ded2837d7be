#include <gtest/gtest.h>

#include <string>

#include "orvikon/chemistry/cdata.h"

namespace orv {
namespace {

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Expected codes from a naive reference in Python: for each fragment in dictionary order,
// replace its leftmost occurrence until none is left (python3, bytes.find).
struct NameCase {
    const char* Name;
    const char* Compressed;
};
constexpr NameCase RealNames[] = {
    {"Methanol", "\xe7\xfc\xfd"},
    {"Benzoylperoxide",
     "\x80\xee\xdb"
     "e"},
    {"2,4-Dinitrotoluene",
     "2,4-\xfe\xa3\xd4\xfb"
     "e"},
    {"Ethanol", "eth\xfc\xfd"},
    {"Tetrahydrofuran", "\xa9\xad\xac"},
    {"Acetylsalicylic acid", "\x91\x89ic \xd3"},
    {"N,N-Dimethylformamide",
     "n,n-\xfe\x8b"
     "form\xdc"
     "e"},
    {"Dichloromethane",
     "\xfe\xa5o\xe7\xfc"
     "e"},
    {"Hexamethylphosphoramide",
     "\xc9\x8b\x86r\xdc"
     "e"},
    {"Phenolphthalein",
     "\xde\xfd\x9d"
     "e\xff"},
    {"Cyclohexanone",
     "\xb2\xc9n\xfa"
     "e"},
    {"Anthrachinon", "\x93\x94"},
    {"Benzoesaeure", "\xdfoe\x97"},
    {"p-Xylol", "p-\xbe"},
    {"Triphenylphosphine",
     "\xf4\x90\x9a\xff"
     "e"},
    {"4-Hydroxybenzaldehyde",
     "4-\x83\xdf\x85"
     "e"},
    {"Mercaptoethanol", "\x88oeth\xfc\xfd"},
    {"Deuterochloroform", "\x81\xa5oform"},
    {"Bicyclo[2.2.1]heptane", "\x84[2.2.1]\xabne"},
    {"Vinylchlorid", "\xbf\xa5id"},
    {"Diethyl ether", "\xfe\xa1 \xa6"},
    {"Malonic acid", "\xbbic \xd3"},
    {"Piperidine", "\xbai\xfene"},
    {"Quinoline",
     "\xb9\xf2"
     "e"},
};

TEST(ChemNameCompression, RealNamesAgainstReference)
{
    for (const NameCase& c : RealNames) {
        SCOPED_TRACE(c.Name);
        const std::string packed = CompressChemName(c.Name);
        EXPECT_EQ(packed, c.Compressed);
        EXPECT_EQ(DeCompressChemName(packed), AsciiLower(c.Name));
        EXPECT_EQ(CompressChemName(packed), packed);  // codes never take part in a match
    }
}

TEST(ChemNameCompression, CaseDoesNotMatter)
{
    EXPECT_EQ(CompressChemName("METHANOL"), CompressChemName("methanol"));
    EXPECT_EQ(CompressChemName("MeThAnOl"), "\xe7\xfc\xfd");
}

TEST(ChemNameCompression, TextsWithoutFragments)
{
    EXPECT_EQ(CompressChemName(""), "");
    EXPECT_EQ(DeCompressChemName(""), "");
    EXPECT_EQ(CompressChemName("CO"), "co");
    EXPECT_EQ(CompressChemName("H2O, 1-2 [x]"), "h2o, 1-2 [x]");
    EXPECT_EQ(DeCompressChemName("h2o, 1-2 [x]"), "h2o, 1-2 [x]");
}

// Every byte 128..255 stands for one fragment, and that fragment alone compresses back to it:
// no earlier (longer or equally long) entry can lie inside it.
TEST(ChemNameCompression, EveryCodeExpandsAndComesBack)
{
    for (int code = 128; code <= 255; ++code) {
        const std::string packed(1, static_cast<char>(code));
        const std::string frag = DeCompressChemName(packed);
        ASSERT_GE(frag.size(), 2u) << code;
        ASSERT_LE(frag.size(), 7u) << code;
        for (const char c : frag)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << code;
        EXPECT_EQ(CompressChemName(frag), packed) << frag;
    }
    EXPECT_EQ(DeCompressChemName("\x80"), "benzoyl");
    EXPECT_EQ(DeCompressChemName("\x8b"), "methyl");
    EXPECT_EQ(DeCompressChemName("\xa3"), "nitro");
    EXPECT_EQ(DeCompressChemName("\xe7"), "meth");
    EXPECT_EQ(DeCompressChemName("\xff"), "in");
}

// A byte of 128 or above in a name is kept by compression but read as a code on expansion.
TEST(ChemNameCompression, HighBytesDoNotRoundTrip)
{
    const std::string name = "Caf\xe9";  // e acute in Windows-1252
    EXPECT_EQ(CompressChemName(name), "caf\xe9");
    EXPECT_EQ(DeCompressChemName(CompressChemName(name)), "caffruc");
}

TEST(ChemNameCompression, LongText)
{
    std::string name;
    for (int i = 0; i < 20000; ++i)
        name += "Methyl";
    const std::string packed = CompressChemName(name);
    EXPECT_EQ(packed, std::string(20000, '\x8b'));
    EXPECT_EQ(DeCompressChemName(packed), AsciiLower(name));
}

}  // namespace
}  // namespace orv
