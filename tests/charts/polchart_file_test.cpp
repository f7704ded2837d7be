// The polar chart's display-list files: every kind saved byte for byte against a fixture
// made from the record layout by tests/data/polchart/make_list_fixture.py, loads that
// replace or append, hostile files, and the text dump.
#include <gtest/gtest.h>

#include <string>

#include "tests/charts/polchart_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

using C = TCustomPolChart;

// The macro must expand to a string literal, since the path is joined to it by literal
// concatenation. The trailing slash lets a test append a bare file name.
const std::string kData = ORV_TEST_DATA_DIR "/polchart/";

class PolChartFile : public TempDirTest {
protected:
    PolChartFile() : TempDirTest("orv_polchart_") {}

    // The list of the fixture script, in the same order and style.
    static void AddEveryKind(C& c)
    {
        // The style is set before the first item because each item takes over the colour, class
        // and tag current when it is added. Values such as 0x00112233 and 0x01020304 differ in
        // every byte, so a swapped byte order shows in the comparison with the fixture.
        c.SetDataColor(0x00112233);
        c.SetPenStyle(psDash);
        c.SetLineWidth(2);
        c.SetClassDefault(7);
        c.SetDataTag(0x01020304);
        c.SetFillColor(0x00C0FFEE);
        c.MarkAt(1.5, 30, 17);
        c.Text(2.25, -45, 10, "abc");
        c.MoveTo(0.5, 90);
        c.DrawTo(0.75, 180);
        c.MoveToRelPix(-3, 4);
        c.DrawToRelPix(5, -6);
        c.Line(1, 10, 2, 20);
        // The flag is switched between the three filled items so that the list holds both of its
        // states: on for the rectangle, off for the frame, on again for the circle.
        c.FillTransparent = true;
        c.Rectangle(0.1, 0, 0.9, 350);
        c.FillTransparent = false;
        c.RectFrame(1, 5, 3, 15, C::rbEngraved, 0x808080, 0xFFFFFF);
        c.FillTransparent = true;
        c.PoleCircle(0.25);
    }

    static std::string Fixture() { return FileBytes(kData + "every_kind.bin"); }

    // The holder has to stay declared before the reference, because members are initialised in
    // declaration order and c is bound to the chart in h.
    TPolHolder h = MakePolChart(peVcl);
    C& c = *h.Chart;
};

// The kinds in the order in which AddEveryKind adds them; the replacing load compares them by
// index. A kind added there also needs an entry here, a record in both fixture files, and new
// values for the counts of 10 items and 800 bytes.
const C::TpcItem kFixtureKinds[] = {C::tkMarkAt,
                                    C::tkText,
                                    C::tkMoveTo,
                                    C::tkLineto,
                                    C::tkMoveRelPix,
                                    C::tkLineRelPix,
                                    C::tkLine,
                                    C::tkRect,
                                    C::tkRectFrame,
                                    C::tkPoleCircle};

TEST_F(PolChartFile, EveryKindSavesAsTheLayoutSays)
{
    AddEveryKind(c);
    ASSERT_TRUE(c.SaveLinkedList(Path("list.bin")));
    const std::string fixture = Fixture();
    // Ten items of 80 bytes each. The tkNone marker that ends the list in memory gets no record.
    ASSERT_EQ(fixture.size(), 800u);
    EXPECT_EQ(FileBytes(Path("list.bin")), fixture);
}

TEST_F(PolChartFile, AnEmptyListIsAnEmptyFile)
{
    ASSERT_TRUE(c.SaveLinkedList(Path("empty.bin")));
    EXPECT_EQ(FileBytes(Path("empty.bin")), "");
    // This item gives the load something to remove. The paint count is cleared after it, so only
    // the load's own repaint is counted.
    c.MarkAt(1, 1, 1);
    *h.Paints = 0;
    // A file of zero bytes is a valid list without records: the load succeeds, empties the chart
    // and repaints once.
    EXPECT_TRUE(c.LoadLinkedList(Path("empty.bin"), false));
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(*h.Paints, 1);
}

TEST_F(PolChartFile, ReplacingLoadInTheOtherEdition)
{
    TPolHolder clx = MakePolChart(peClx);
    clx.Chart->MoveTo(9, 9);
    // Showing the item moves the drawn mark before the load, so the check below proves that a
    // replacing load sets the mark anew.
    clx.Chart->ShowGraf();
    *clx.Paints = 0;
    ASSERT_TRUE(clx.Chart->LoadLinkedList(kData + "every_kind.bin", false));
    EXPECT_EQ(*clx.Paints, 1);
    // The mark refers to the first loaded item: a following show of new items draws all.
    EXPECT_EQ(clx.Chart->DrawnUpTo(), clx.Chart->GetFirstItemLL());
    int n = 0;
    const TpcDrawCan* prev = nullptr;
    // The walk ends at the tkNone marker, not at a null pointer.
    for (const TpcDrawCan* i = clx.Chart->GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next, ++n) {
        // Stops the test before n runs past kFixtureKinds, and also if the links form a ring.
        ASSERT_LT(n, 10);
        EXPECT_EQ(i->ItemType, kFixtureKinds[n]);
        EXPECT_EQ(i->Prev, prev);
        EXPECT_EQ(i->Color, 0x00112233);
        EXPECT_EQ(i->ClassNum, 7);
        EXPECT_EQ(i->DataTag, 0x01020304);
        prev = i;
    }
    EXPECT_EQ(n, 10);
    // The single move is the loaded one; the move to (9, 9) from before the load is gone.
    EXPECT_EQ(clx.Chart->GetItemCount(C::tkMoveTo), 1);
    EXPECT_EQ(clx.Chart->GetItemCount(C::tkNone), 1);
    const TpcDrawCan& text = *clx.Chart->GetFirstItemLL()->Next;
    EXPECT_EQ(text.TextStr(), "abc");
    EXPECT_EQ(text.Phi1, -45);
    // And it saves back to the same bytes.
    ASSERT_TRUE(clx.Chart->SaveLinkedList(Path("again.bin")));
    EXPECT_EQ(FileBytes(Path("again.bin")), Fixture());
}

TEST_F(PolChartFile, AppendingLoadsAddBehind)
{
    c.PoleCircle(3);
    c.ShowGraf();
    // With everything shown, the mark stands on the tkNone end marker. Appending puts the first
    // loaded record into that same node and a new marker behind the last one, so the pointer taken
    // here stays valid and later reads as tkMarkAt.
    const TpcDrawCan* mark = c.DrawnUpTo();
    ASSERT_TRUE(c.LoadLinkedList(kData + "every_kind.bin", true));
    ASSERT_TRUE(c.LoadLinkedList(kData + "every_kind.bin", true));
    // One circle of the chart's own and one from each of the two loads.
    EXPECT_EQ(c.GetItemCount(C::tkPoleCircle), 3);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 2);
    EXPECT_EQ(c.GetItemCount(C::tkLineRelPix), 2);
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(c.GetFirstItemLL()->Rad1, 3);
    // The mark stays on the first item after the show: the first appended one.
    EXPECT_EQ(c.DrawnUpTo(), mark);
    EXPECT_EQ(mark->ItemType, C::tkMarkAt);
    ASSERT_TRUE(c.SaveLinkedList(Path("three.bin")));
    // 1 + 2 x 10 = 21 records.
    EXPECT_EQ(FileBytes(Path("three.bin")).size(), 80u * 21);
}

TEST_F(PolChartFile, MissingFiles)
{
    c.MarkAt(1, 1, 1);
    *h.Paints = 0;
    EXPECT_FALSE(c.LoadLinkedList(Path("none.bin"), true));
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 1);
    // A replacing load empties the list even when the file cannot be opened, whereas the failed
    // append above left the item in place.
    EXPECT_FALSE(c.LoadLinkedList(Path("none.bin"), false));
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(*h.Paints, 2);
    EXPECT_FALSE(c.SaveLinkedList(Path("no/such/folder/x.bin")));
    EXPECT_FALSE(c.SaveLinkedListASC(Path("no/such/folder/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

// Failures after a successful open are reported too: a dump onto a full device, a load of
// a folder.
TEST_F(PolChartFile, FailuresAfterOpeningAreReported)
{
    c.MarkAt(1, 1, 1);
    // On Linux this device opens normally but refuses every write for lack of space; systems
    // without it skip the check.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(c.SaveLinkedListASC("/dev/full"));
    }
    std::filesystem::create_directory(Path("folder"));
    EXPECT_FALSE(c.LoadLinkedList(Path("folder"), true));
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 1);
    EXPECT_FALSE(c.LoadLinkedList(Path("folder"), false));
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
}

TEST_F(PolChartFile, RecordsOfNoItemKindAreLeftOut)
{
    const std::string fixture = Fixture();
    // The marker's kind, the selector tkEverything and kinds beyond the table are left
    // out; tkNotMoveTo, which an edit may give an item, is kept.
    const struct {
        uint8_t Kind;
        bool Kept;
    } cases[] = {{0, false}, {9, false}, {13, false}, {14, false}, {255, false}, {10, true}, {12, true}};
    for (const auto& t : cases) {
        // Two records, the mark and the text. Only the second is altered, so the mark shows that a
        // rejected record does not stop its neighbour from loading.
        std::string bytes = fixture.substr(0, 160);
        // The kind is byte 40 of a record, here of the one that starts at byte 80.
        bytes[80 + 40] = static_cast<char>(t.Kind);
        Put("kind.bin", bytes);
        TPolHolder f = MakePolChart(peVcl);
        EXPECT_EQ(f.Chart->LoadLinkedList(Path("kind.bin"), false), t.Kept) << int(t.Kind);
        int total = 0;
        for (size_t k = 0; k < C::kItemKinds; ++k)
            total += f.Chart->GetItemCount(static_cast<C::TpcItem>(k));
        // The sum includes the tkNone end marker: mark, altered item and marker make 3, or 2 when
        // the altered record is left out.
        EXPECT_EQ(total, t.Kept ? 3 : 2) << int(t.Kind);
        EXPECT_EQ(f.Chart->GetItemCount(C::tkMarkAt), 1) << int(t.Kind);
        if (t.Kept) {
            EXPECT_EQ(f.Chart->GetTypeOfLastItem(), t.Kind);
            // Kept bytes save back unchanged.
            ASSERT_TRUE(f.Chart->SaveLinkedList(Path("back.bin")));
            EXPECT_EQ(FileBytes(Path("back.bin")), bytes) << int(t.Kind);
            // The dump names only the item kinds.
            ASSERT_TRUE(f.Chart->SaveLinkedListASC(Path("back.txt")));
            const std::string dump = FileBytes(Path("back.txt"));
            // Only the altered item, second of two, has the marker at position 3 as its next, so
            // the search looks at its kind line alone.
            const bool named = dump.find("next: 00000003\r\n elemtype: ") != std::string::npos;
            EXPECT_EQ(named, t.Kind != C::tkNotMoveTo) << int(t.Kind);
        }
    }
}

TEST_F(PolChartFile, TrailingPartialRecordsAreDropped)
{
    const std::string fixture = Fixture();
    const struct {
        size_t Size;
        int Items;
        // True when Size is a multiple of 80, zero included. Otherwise the load reports failure
        // but keeps the complete records: 799 bytes give 9 items and 79 bytes left over.
        bool Whole;
    } cases[] = {{0, 0, true},
                 {1, 0, false},
                 {79, 0, false},
                 {80, 1, true},
                 {81, 1, false},
                 {159, 1, false},
                 {160, 2, true},
                 {799, 9, false},
                 {800, 10, true}};
    for (const auto& t : cases) {
        Put("cut.bin", fixture.substr(0, t.Size));
        TPolHolder f = MakePolChart(peVcl);
        EXPECT_EQ(f.Chart->LoadLinkedList(Path("cut.bin"), false), t.Whole) << t.Size;
        int n = 0;
        for (const TpcDrawCan* i = f.Chart->GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next)
            ++n;
        EXPECT_EQ(n, t.Items) << t.Size;
    }
}

TEST_F(PolChartFile, OverlongTextsReadAsFifteenCharacters)
{
    std::string bytes = Fixture().substr(80, 80);  // the text record
    // Byte 41 is the text's length and bytes 42 to 56 are its fifteen characters, so 200 claims
    // far more than the record can hold.
    bytes[41] = static_cast<char>(200);
    for (int k = 42; k < 57; ++k)
        bytes[static_cast<size_t>(k)] = static_cast<char>('A' + k - 42);
    Put("text.bin", bytes);
    ASSERT_TRUE(c.LoadLinkedList(Path("text.bin"), false));
    EXPECT_EQ(c.GetFirstItemLL()->TextStr(), "ABCDEFGHIJKLMNO");
    ASSERT_TRUE(c.SaveLinkedList(Path("back.bin")));
    // The length byte of 200 is written back as it was read; only reading the text limits it. The
    // first eight bytes are not compared: this record was second in the fixture and is now first.
    EXPECT_EQ(FileBytes(Path("back.bin")).substr(8), bytes.substr(8));
}

TEST_F(PolChartFile, TextDumpOfOneMove)
{
    c.MoveTo(1, 30);
    ASSERT_TRUE(c.SaveLinkedListASC(Path("one.txt")));
    // Self, prev and next are positions in the list, with 0 for no neighbour, not addresses, so
    // the dump can be compared as fixed text. Unlike the binary file, it also lists the end
    // marker.
    EXPECT_EQ(FileBytes(Path("one.txt")),
              "\r\n"
              "------ item 1 ------\r\n"
              "self: 00000001\r\n"
              "prev: 00000000\r\n"
              "next: 00000002\r\n"
              " elemtype: tkMoveTo\r\n"
              " startpnt: [1.0000/30.0000]\r\n"
              "    color: 00000000\r\n"
              " penstyle: 00\r\n"
              "linewidth: 1\r\n"
              " classnum: 0\r\n"
              "\r\n"
              "------ item 2 ------\r\n"
              "self: 00000002\r\n"
              "prev: 00000001\r\n"
              "next: 00000000\r\n"
              " elemtype: tkNone\r\n");
}

TEST_F(PolChartFile, TextDumpOfAnEmptyList)
{
    ASSERT_TRUE(c.SaveLinkedListASC(Path("empty.txt")));
    // The end marker alone still makes one entry, with no neighbour on either side, where the
    // binary save writes nothing.
    EXPECT_EQ(FileBytes(Path("empty.txt")),
              "\r\n------ item 1 ------\r\nself: 00000001\r\nprev: 00000000\r\nnext: 00000000\r\n"
              " elemtype: tkNone\r\n");
}

TEST_F(PolChartFile, TextDumpOfEveryKind)
{
    AddEveryKind(c);
    ASSERT_TRUE(c.SaveLinkedListASC(Path("every.txt")));
    // This expected text belongs to the same list as every_kind.bin, so a change in AddEveryKind
    // means renewing both files.
    EXPECT_EQ(FileBytes(Path("every.txt")), FileBytes(kData + "every_kind.txt"));
}

}  // namespace
}  // namespace orv::test
