/*
 * Runs small command scripts through ExtractFromStream and checks both the bytes written and where
 * the input position ends up. RunScript builds the two memory streams and the script list for most
 * tests, and a table holds the expected results per command. Further tests cover many endless
 * loops in a row, marks that outlive a call and a conversion table loaded from a file. The marks
 * are shared by the whole process, so a script has to set a mark before it relies on it.
 */
#include "orvikon/foundation/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"

namespace {

struct ScriptResult {
    std::string out;
    int64_t inPos;
};

ScriptResult RunScript(const std::string& input, std::initializer_list<std::string> lines, int64_t startPos = 0)
{
    orv::TMemoryStream in, out;
    if (!input.empty()) in.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
    in.SetPosition(startPos);
    orv::TStringList script;
    for (const auto& l : lines)
        (void)script.Add(l);
    orv::ExtractFromStream(in, out, script);
    // The output comes back rewound, so its contents are taken from its memory and size and not
    // from its position.
    EXPECT_EQ(out.Position(), 0);
    return {std::string(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())), in.Position()};
}

struct ScriptCase {
    const char* name;
    std::string input;
    // An initializer_list only refers to its strings. They live as long as the table that is
    // initialized with them, so a copy of a row must not outlive it.
    std::initializer_list<std::string> script;
    std::string out;
    // Copying and incpos stop at the last byte, so ten bytes give at most 9. A successful find
    // stops behind its match and can reach the full size, as with 7 for xxHeLLo.
    int64_t inPos;
};

// Expected bytes and positions worked out by hand from the command table.
TEST(ConversionScript, Table)
{
    // In the first row find name= stops at 10, which becomes mark 1. Finding the semicolon leads
    // to 14, incpos -2 goes back to the b at 12, and copyabs takes both marks inclusively: Bob. A
    // loop count is the total number of passes, and 0 means endless until a state comes back, so
    // insert x runs twice before the repeat is noticed. The findwithin limit must hold the whole
    // match: cd ends after four bytes, so 3 fails and 4 succeeds.
    const ScriptCase cases[] = {
        {"marks around a field",
         "id=7;name=Bob;x",
         {"find name=", "setmark 1", "find ;", "incpos -2", "setmark 2", "copyabs 1 2"},
         "Bob",
         12},
        {"hex codes and insertbyte", "", {"insert $0D$0A", "insertbyte 300", "insertbyte 65"}, "\r\nA", 0},
        {"upper-case table", "abcdef", {"makeupper", "copyrel 3"}, "ABC", 3},
        {"copyrel keeps the last byte", "0123456789", {"copyrel 100"}, "012345678", 9},
        {"endpos", "0123456789", {"endpos"}, "", 9},
        {"counted loop", "0123456789", {"label 1", "copyrel 1", "loop 1 3"}, "012", 3},
        {"endless loop without progress ends", "0123456789", {"label 1", "insert x", "loop 1 0"}, "xx", 0},
        {"endless loop stops at the last byte", "0123456789", {"label 1", "copyrel 1", "loop 1 0"}, "012345678", 9},
        {"endless loop entered again runs to its end",
         "abc",
         {"label 1", "label 0", "copyrel 1", "loop 0 0", "resetpos", "insert |", "loop 1 2"},
         "ab|ab|",
         0},
        {"endless loop inside a counted one",
         "abc",
         {"label 1", "label 0", "copyrel 1", "loop 0 0", "insert ;", "resetpos", "loop 1 3"},
         "ab;ab;ab;",
         0},
        {"endless loop sharing its counter", "abcde", {"copyrel 1", "loop 0 1", "loop 0 0"}, "abcd", 4},
        {"endless loop back at one position while a mark moves on",
         "abcde",
         {"setmark 1",
          "label 0",
          "moveto 1",
          "incpos 1",
          "setmark 1",
          "findwithin 1 e",
          "ifnotfound",
          "resetpos",
          "endif",
          "loop 0 0"},
         "",
         5},
        {"endless loop without progress between passes ends",
         "abc",
         {"label 2", "resetpos", "incpos 1", "loop 2 0"},
         "",
         1},
        {"find fails: position kept, iffound skipped",
         "abcdef",
         {"incpos 2", "find xyz", "iffound", "insert F", "endif", "ifnotfound", "insert N", "endif"},
         "N",
         2},
        {"nested block skipped with its parent",
         "abc",
         {"find b", "ifnotfound", "iffound", "insert X", "endif", "insert Y", "endif", "insert Z"},
         "Z",
         2},
        {"partial match at the end", "xxxa", {"find aa", "ifnotfound", "insert none", "endif"}, "none", 0},
        {"repeated prefix is found", "aaab!?", {"find aab", "copyrel 1"}, "!", 5},
        {"find ignores case", "xxHeLLo", {"find hello", "insert ok"}, "ok", 7},
        {"findwithin limit",
         "abcdefgh",
         {"findwithin 3 cd",
          "iffound",
          "insert in",
          "endif",
          "resetpos",
          "findwithin 4 cd",
          "iffound",
          "insert IN",
          "endif"},
         "IN",
         4},
        {"dellast", "", {"insert abcd", "dellast 2"}, "ab", 0},
        {"dellast clamped", "", {"insert abcd", "dellast 99", "insert z", "dellast -3"}, "z", 0},
        {"convertbyte", "abc", {"convertbyte 98 122", "copyrel 5"}, "az", 2},
        {"makelower then noconversion", "ABCD", {"makelower", "copyrel 2", "noconversion", "copyrel 1"}, "abC", 3},
        {"incpos clamps", "abc", {"incpos -5", "setmark 3", "incpos 99", "setmark 4", "copyabs 3 4"}, "abc", 2},
        {"empty input positions stay 0", "", {"incpos 5", "endpos", "copyrel 3"}, "", 0},
        {"unknown lines and comments", "abc", {"# copyrel 2", "bogus 1", "", "  COPYREL 1  "}, "a", 1},
        {"long line still a keyword", "abc", {"insert " + std::string(300, 'q')}, std::string(300, 'q'), 0},
    };
    for (const auto& c : cases) {
        const ScriptResult r = RunScript(c.input, c.script);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.inPos, c.inPos) << c.name;
    }
}

// Forty endless loops back to the first line: each ends on its first repeat, and a loop
// once ended stays ended in that state, so every loop adds one pass (41 "x"), not doubles
// the passes of the loops inside it (2^40).
TEST(ConversionScript, NestedEndlessLoopsEndOnce)
{
    orv::TMemoryStream in, out;
    in.WriteBuffer("abc", 3);
    in.SetPosition(0);
    orv::TStringList script;
    (void)script.Add("insert x");
    // The lines are generated here because RunScript takes a fixed list.
    for (int i = 0; i < 40; ++i)
        (void)script.Add("loop 0 0");
    orv::ExtractFromStream(in, out, script);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())),
              std::string(41, 'x'));
    EXPECT_EQ(in.Position(), 0);
}

// The first call sets mark 5 to 2 and mark 6 to 7. Copying from 2 on in a four-byte input then
// yields bytes 2 and 3.
TEST(ConversionScript, MarksPersistAndStopAtTheInputEnd)
{
    RunScript("0123456789", {"incpos 2", "setmark 5", "incpos 5", "setmark 6"});
    // A later call on a shorter input: the marks are still 2 and 7; copying stops at the end.
    const ScriptResult r = RunScript("abcd", {"copyabs 5 6"});
    EXPECT_EQ(r.out, "cd");
}

TEST(ConversionScript, ConversionTableFile)
{
    const std::string file = testing::TempDir() + "ConvTab.txt";  // mixed case: opened as written
    {
        // The inner block closes the file, so the table is fully written before the script opens
        // it.
        std::ofstream f(file, std::ios::binary);
        // Line 0 maps 0..15 to themselves; line 4 maps '@'..'O' (64..79) to 'a'..'o' + 'P'.
        for (int line = 0; line < 17; ++line) {
            for (int i = 0; i < 16; ++i) {
                int v = line * 16 + i;
                // Entry 64 becomes P, and entry 65, the letter A, becomes 'a' + 1 - 1, which is a.
                // The rest of the row follows in step.
                if (line == 4) v = i == 0 ? 'P' : 'a' + i - 1;
                char buf[8];
                std::snprintf(buf, sizeof buf, "%X ", v);
                f << buf;
            }
            f << "\r\n";
        }
    }
    // Nine bytes are asked for, but copying keeps back the last one, so the @ is not copied and
    // its entry does not show.
    const ScriptResult r = RunScript("ABC@", {"loadconvtab " + file, "copyrel 9"});
    EXPECT_EQ(r.out, "abc");
    // A table that cannot be opened leaves the bytes unconverted, and the one loaded by the call
    // before is no longer in effect.
    const ScriptResult missing = RunScript("ABC@", {"loadconvtab /no/such/file", "copyrel 9"});
    EXPECT_EQ(missing.out, "ABC");
    std::remove(file.c_str());
}

}  // namespace
