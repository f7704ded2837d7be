/*
 * Tests TStringList as an indexed list, as a sorted list and as line-based text, together with the
 * ASCII case routines. Sorting and case sensitivity are states of the list that change what later
 * calls do: Add appends to an unsorted list but finds the place itself in a sorted one, where
 * Insert is refused. Each step works on the items left by the one before, so the expected indexes
 * depend on the order of calls.
 */
#include "orvikon/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvikon/rtl/stream.h"

namespace {

// Copies the items out in list order, so that one comparison checks both content and order.
std::vector<std::string> Items(const orv::TStringList& l)
{
    return {l.begin(), l.end()};
}

TEST(StringList, IndexedEditing)
{
    orv::TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    EXPECT_EQ(l.Add("a"), 1);
    l.Insert(0, "c");
    // An index equal to the count is allowed and appends.
    l.Insert(3, "d");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"c", "b", "a", "d"}));
    // From c, b, a, d the exchange gives d, b, a, c, the deletion d, a, c, and the assignment D,
    // a, c.
    l.Exchange(0, 3);
    l.Delete(1);
    l.SetStrings(0, "D");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"D", "a", "c"}));
    EXPECT_EQ(l.IndexOf("d"), 0);  // case-insensitive by default
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("d"), -1);
    EXPECT_THROW((void)l.Strings(3), orv::EStringListError);
    EXPECT_THROW(l.Insert(5, "x"), orv::EStringListError);
    try {
        l.Delete(-1);
    } catch (const orv::EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
    }
}

TEST(StringList, SortedAddFindAndDuplicates)
{
    orv::TStringList l;
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        l.Add(s);
    // Sorting keeps duplicates that are already there; the Duplicates setting acts on later calls
    // to Add.
    l.SetSorted(true);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
    EXPECT_EQ(l.Add("FIG"), 2);  // dupIgnore: the existing index
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Add("b"), 2);
    int32_t at = -1;
    EXPECT_FALSE(l.Find("grape", at));
    // When nothing matches, Find still sets the insertion index: "grape" belongs between "fig" at
    // 3 and "pear" at 4.
    EXPECT_EQ(at, 4);
    EXPECT_TRUE(l.Find("APPLE", at));
    // With several equal items, the first one is reported.
    EXPECT_EQ(at, 0);
    EXPECT_THROW(l.Insert(0, "x"), orv::EStringListError);
    l.SetDuplicates(orv::dupError);
    EXPECT_THROW(l.Add("pear"), orv::EStringListError);
    l.SetDuplicates(orv::dupAccept);
    l.Add("pear");
    EXPECT_EQ(l.Count(), 6);
}

TEST(StringList, TextAcceptsEveryLineEndAndWritesCrLf)
{
    orv::TStringList l;
    l.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    // A line end closes a line and does not open another, so two of them give two items and no
    // third empty one.
    l.SetText("x\r\n\r\n");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"x", ""}));
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, StreamsAndFiles)
{
    orv::TMemoryStream m;
    m.WriteBuffer("skip|one\ntwo", 12);
    m.SetPosition(5);
    orv::TStringList l;
    l.LoadFromStream(m);  // from the position on
    EXPECT_EQ(Items(l), (std::vector<std::string>{"one", "two"}));
    // The process id keeps test runs at the same time from sharing a file.
    const auto path =
        (std::filesystem::temp_directory_path() / ("orv_sl_" + std::to_string(::getpid()) + ".txt")).string();
    l.SaveToFile(path);
    orv::TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(Items(back), Items(l));
    std::filesystem::remove(path);
    EXPECT_THROW(back.LoadFromFile(path), orv::EFOpenError);
}

TEST(CaseRoutines, AsciiOnly)
{
    EXPECT_EQ(orv::LowerCase("AbC\xC4z"), "abc\xC4z");  // the byte of 'Ä' is kept
    EXPECT_EQ(orv::UpperCase("aBc\xE4"), "ABC\xE4");
    EXPECT_EQ(orv::CompareText("abc", "ABD"), -1);
    EXPECT_EQ(orv::CompareText("ABC", "abc"), 0);
    // Compares by byte value, where 'a' (97) comes after 'B' (66); only the sign of the result is
    // checked.
    EXPECT_GT(orv::CompareStr("a", "B"), 0);
    EXPECT_LT(orv::CompareStr("ab", "abc"), 0);
}

// Every byte against the ASCII rule, written out as the two alphabets: nothing but the 26
// letters changes, whatever case table the host's locale would have for the bytes >= $80.
TEST(CaseRoutines, EveryByteFollowsTheAsciiRule)
{
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    std::string all(256, '\0'), allLower(256, '\0'), allUpper(256, '\0');
    // All three tables start as the identity; the next loop overwrites just the 26 letters in each
    // direction.
    for (int b = 0; b < 256; ++b)
        all[b] = allLower[b] = allUpper[b] = static_cast<char>(b);
    for (size_t i = 0; i < upper.size(); ++i) {
        // A plain char may be signed, so the cast keeps the index from going negative.
        allLower[static_cast<unsigned char>(upper[i])] = lower[i];
        allUpper[static_cast<unsigned char>(lower[i])] = upper[i];
    }
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(orv::LowerCaseChar(all[b]), allLower[b]) << "byte " << b;
        EXPECT_EQ(orv::UpperCaseChar(all[b]), allUpper[b]) << "byte " << b;
    }
    // The string begins with a zero byte, so this also shows that the conversion goes by length
    // and does not stop at a terminator.
    EXPECT_EQ(orv::LowerCase(all), allLower);
    EXPECT_EQ(orv::UpperCase(all), allUpper);
    EXPECT_EQ(orv::CompareText(all, allLower), 0);
    EXPECT_EQ(orv::CompareText(allUpper, allLower), 0);
}

}  // namespace
