/*
 * Drives a text file object against real files in a directory made for each test. Put, or the
 * object's own writes, create the bytes; Assign sets a name that stays through several open and
 * close cycles, and Slurp compares what reached the disk. Errors are tested in both modes: with
 * checking on they raise EInOutError, with it off a code waits for IOResult.
 */
#include "orvikon/rtl/textfile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tempdir_testutil.h"

namespace {

namespace fs = std::filesystem;

class TextFileTest : public orv::test::TempDirTest {
protected:
    TextFileTest() : TempDirTest("orv_text_") {}
    // Reads raw bytes, so CR LF pairs stay visible. Call it after Close, since written text may
    // still be buffered until then.
    std::string Slurp(const char* name) const { return orv::test::FileBytes(Path(name)); }
};

TEST_F(TextFileTest, WritesCrLfAndAppends)
{
    orv::TextFile f;
    f.Assign(Path("a.txt"));
    f.Rewrite();
    f.Write("ab");
    f.Write('c');
    f.WriteLn(" d");
    f.WriteLn();
    f.Close();
    EXPECT_EQ(Slurp("a.txt"), "abc d\r\n\r\n");
    // Append reopens the name assigned earlier and continues after the existing text.
    f.Append();
    f.WriteLn("e");
    f.Close();
    EXPECT_EQ(Slurp("a.txt"), "abc d\r\n\r\ne\r\n");
    f.Rewrite();  // truncates
    f.Close();
    EXPECT_EQ(Slurp("a.txt"), "");
}

TEST_F(TextFileTest, ReadsEveryLineEnd)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // CR, LF and CR LF each end one line, and an end at the very end of the file does not start
    // another. In "a\n\r\nb\r\n\n" the LF ends a, CR LF ends an empty line, CR LF ends b and the
    // last LF ends one more empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {
            "a\nb",
            {"a", "b"},
        },
        {
            "a\rb\r",
            {"a", "b"},
        },
        {
            "a\r\rb",
            {"a", "", "b"},
        },
        {
            "a\n\r\nb\r\n\n",
            {"a", "", "b", ""},
        },
        {
            "",
            {},
        },
        {
            "x\ty\x01z", {"x\ty\x01z"},  // control characters other than CR and LF stay
        },
    };
    for (const auto& c : cases) {
        Put("l.txt", c.bytes);
        orv::TextFile f;
        f.Assign(Path("l.txt"));
        f.Reset();
        std::vector<std::string> got;
        // Eof is asked before each read, so an empty file gives no lines rather than one empty
        // line.
        while (!f.Eof())
            got.push_back(f.ReadLn());
        EXPECT_EQ(got, c.lines) << c.bytes;
        EXPECT_EQ(f.ReadLn(), "");  // at the end: empty, no error
        f.Close();
    }
}

TEST_F(TextFileTest, ReadsCharactersAndTestsLineEnds)
{
    Put("c.txt", "a\r\nb");
    orv::TextFile f;
    f.Assign(Path("c.txt"));
    f.Reset();
    EXPECT_FALSE(f.Eoln());
    EXPECT_EQ(f.Read(), 'a');
    EXPECT_TRUE(f.Eoln());
    // Read does not fold line ends: CR and LF arrive as two characters, and Eoln is already true
    // before the CR.
    EXPECT_EQ(f.Read(), '\r');
    EXPECT_EQ(f.Read(), '\n');
    EXPECT_EQ(f.Read(), 'b');
    EXPECT_TRUE(f.Eof());
    EXPECT_TRUE(f.Eoln());
    // Reading past the end gives this character instead of an error.
    EXPECT_EQ(f.Read(), '\x1A');
    f.Close();
}

TEST_F(TextFileTest, ReadsWhitespaceSeparatedNumbers)
{
    // Numbers are split by blanks, tabs and line ends, so reading passes over empty lines. A $
    // marks hexadecimal: $1F is 31.
    Put("n.txt", "  12\t-3\r\n$1F 2.5e1\n\n-0.125 x7 4");
    orv::TextFile f;
    f.Assign(Path("n.txt"));
    f.Reset();
    EXPECT_EQ(f.ReadInteger(), 12);
    EXPECT_EQ(f.ReadInteger(), -3);
    EXPECT_EQ(f.ReadInteger(), 31);
    EXPECT_EQ(f.ReadReal(), 25.0L);
    EXPECT_EQ(f.ReadReal(), -0.125L);
    try {
        (void)f.ReadInteger();
        ADD_FAILURE() << "x7 read as a number";
    } catch (const orv::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, orv::ioInvalidNumber);
    }
    EXPECT_EQ(f.ReadInteger(), 4);  // the bad token was consumed
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.ReadInteger(), 0);  // at the end: 0 without an error
    f.Close();
}

TEST_F(TextFileTest, CheckedErrorsRaiseWithTheirCode)
{
    // Runs op and returns the code it raised, or 0 if nothing was raised. Another exception type
    // passes through and fails the test.
    auto codeOf = [](auto&& op) {
        try {
            op();
        } catch (const orv::EInOutError& e) {
            return e.ErrorCode;
        }
        return 0;
    };
    orv::TextFile f;
    EXPECT_EQ(codeOf([&] { f.Reset(); }), orv::ioNotAssigned);
    f.Assign(Path("missing.txt"));
    EXPECT_EQ(codeOf([&] { f.Reset(); }), orv::ioFileNotFound);
    EXPECT_EQ(codeOf([&] { f.Append(); }), orv::ioFileNotFound);
    // The failed opens above left the file closed, so reading and closing both report that it is
    // not open.
    EXPECT_EQ(codeOf([&] { (void)f.ReadLn(); }), orv::ioNotOpen);
    EXPECT_EQ(codeOf([&] { f.Close(); }), orv::ioNotOpen);
    // A missing folder has a code of its own, apart from that of a missing file.
    f.Assign(Path("no/such/dir.txt"));
    EXPECT_EQ(codeOf([&] { f.Rewrite(); }), orv::ioPathNotFound);
    // Naming a directory fails at the open itself, not at the first read.
    f.Assign(dir_.string());
    EXPECT_EQ(codeOf([&] { f.Reset(); }), orv::ioAccessDenied);
    f.Assign(Path("w.txt"));
    f.Rewrite();
    EXPECT_EQ(codeOf([&] { (void)f.ReadLn(); }), orv::ioNotOpenForInput);
    EXPECT_EQ(codeOf([&] { (void)f.Eof(); }), orv::ioNotOpenForInput);
    f.Close();
    // The same name is now open for reading, so the write below must be refused.
    f.Reset();
    EXPECT_EQ(codeOf([&] { f.WriteLn("x"); }), orv::ioNotOpenForOutput);
    f.Close();

    const orv::EInOutError e(orv::ioFileNotFound);
    EXPECT_EQ(e.Message(), "File not found");
    // A code without a text of its own falls back to its number.
    EXPECT_EQ(orv::EInOutError(77).Message(), "I/O error 77");
}

// A raised error names the file, and when reading the line it happened on.
TEST_F(TextFileTest, ErrorsNameTheFileAndTheLine)
{
    const struct {
        const char* what;
        std::string text;
        int reads;  // numbers read before the bad one
        int line;
    } cases[] = {
        {"first line", "x 1\r\n", 0, 1},
        {"second line, CR LF", "1 2\r\n3 x\r\n", 3, 2},
        {"third line, LF", "1\n\n2 3 oops\n4\n", 3, 3},
        {"last line without an end", "1\r\n2\r\n\r\n7 8z", 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before Reset opens it.
        std::ofstream(Path("n.txt"), std::ios::binary) << c.text;
        orv::TextFile f;
        f.Assign(Path("n.txt"));
        f.Reset();
        for (int i = 0; i < c.reads; ++i)
            (void)f.ReadInteger();
        try {
            (void)f.ReadInteger();
            ADD_FAILURE() << "no exception";
        } catch (const orv::EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, orv::ioInvalidNumber);
            EXPECT_EQ(e.Message(), "Invalid numeric format: \"" + Path("n.txt") + "\", line " + std::to_string(c.line));
        }
    }
    orv::TextFile missing;
    missing.Assign(Path("missing.txt"));
    try {
        missing.Reset();
        ADD_FAILURE() << "no exception";
    } catch (const orv::EInOutError& e) {
        // A failed open has read no line, so the message gives just the name.
        EXPECT_EQ(e.Message(), "File not found: \"" + Path("missing.txt") + "\"");
    }
}

TEST_F(TextFileTest, UncheckedErrorsWaitForIOResult)
{
    orv::TextFile f;
    f.SetIOCheck(false);
    f.Assign(Path("missing.txt"));
    f.Reset();
    EXPECT_FALSE(f.IsOpen());
    // Blocked until IOResult is called: the first code is kept.
    f.Rewrite();
    // This Rewrite could have created the file, as the same call does below once the code is
    // fetched.
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.IOResult(), orv::ioFileNotFound);
    // Fetching the code also clears it.
    EXPECT_EQ(f.IOResult(), 0);
    f.Rewrite();
    EXPECT_EQ(f.IOResult(), 0);
    EXPECT_TRUE(f.IsOpen());
    f.WriteLn("ok");
    // True rather than false, so a loop that runs until Eof ends even when the file cannot be
    // read.
    EXPECT_TRUE(f.Eof());  // not open for input: true, and the code is kept
    EXPECT_EQ(f.IOResult(), orv::ioNotOpenForInput);
    f.Close();
    EXPECT_EQ(f.IOResult(), 0);
    EXPECT_EQ(Slurp("missing.txt"), "ok\r\n");
}

TEST_F(TextFileTest, TryOpenersNeverRaise)
{
    orv::TextFile f;
    f.Assign(Path("missing.txt"));
    EXPECT_FALSE(f.TryReset());
    EXPECT_FALSE(f.TryAppend());
    EXPECT_TRUE(f.IOCheck());  // checking is on again
    // A failed Try call leaves no code waiting, so it does not block the next open.
    EXPECT_EQ(f.IOResult(), 0);
    f.Assign(Path("no/dir/x.txt"));
    EXPECT_FALSE(f.TryRewrite());
    f.Assign(Path("new.txt"));
    ASSERT_TRUE(f.TryRewrite());
    f.WriteLn("a");
    f.Close();
    EXPECT_TRUE(f.TryAppend());
    f.Close();
    EXPECT_TRUE(f.TryReset());
    EXPECT_EQ(f.ReadLn(), "a");
    f.Close();
}

TEST_F(TextFileTest, FullDiskIsAWriteError)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    orv::TextFile f;
    // On Linux this device can be opened, but writes to it fail as on a full disk.
    f.Assign("/dev/full");
    f.Rewrite();
    // Raises nothing yet: the short text stays in the buffer, and the error appears when Close
    // writes it out.
    f.WriteLn("lost");
    try {
        f.Close();
        ADD_FAILURE() << "Close reported success";
    } catch (const orv::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, orv::ioWriteError);
    }
    // The file counts as closed even though Close raised.
    EXPECT_FALSE(f.IsOpen());
}

}  // namespace
