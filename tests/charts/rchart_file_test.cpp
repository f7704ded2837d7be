// The 2D chart's display-list files: every kind saved byte for byte against a fixture made
// from the record layout by tests/data/rchart/make_list_fixture.py, loads that replace or
// append (also into a shared list), a save that keeps the old file when it fails, hostile
// files, and the text dump line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/charts/rchart_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;

const std::string kData = ORV_TEST_DATA_DIR "/rchart/";

class RChartFile : public TempDirTest {
protected:
    RChartFile() : TempDirTest("orv_rchart_file_") {}

    // The list of the fixture script, in the same order and style.
    static void AddEveryKind(C& c)
    {
        c.SetDataColor(0x00112233);
        c.SetPenStyle(psDash);
        c.SetLineWidth(2);
        c.SetClassDefault(7);
        c.SetDataTag(0x01020304);
        c.SetFillColor(0x00C0FFEE);
        c.MarkAt(1.5, -2, 17);
        c.Text(2.25, 3, 10, "abc");
        c.MoveTo(0.5, 1);
        c.DrawTo(0.75, 2);
        c.MoveToRelPix(-3, 4);
        c.DrawToRelPix(5, -6);
        c.Line(1, 10, 2, 20);
        c.FillTransparent = true;
        c.Rectangle(0.1, 0, 0.9, 350);
        c.RectFrame(1, 5, 3, 15, rbEngraved, 0x808080, 0xFFFFFF);
        c.Bar3D(1, 2, 3, 4, 12, 45);
        c.FillTransparent = false;
        c.Ellipse(5, 6, 1.5, 2.5);
        c.FillTransparent = true;
        c.Arrow(0, 0, -1, 8, 9);
    }

    static std::string Fixture() { return FileBytes(kData + "every_kind.bin"); }

    static std::vector<const C::TDrawCan*> Items(const C& Chart)
    {
        std::vector<const C::TDrawCan*> v;
        for (const C::TDrawCan* i = Chart.GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next)
            v.push_back(i);
        return v;
    }

    static int CountSum(const C& Chart)
    {
        int total = 0;
        for (size_t k = 1; k < C::kItemKinds; ++k)
            total += Chart.GetItemCount(static_cast<C::ItemType>(k));
        return total;
    }

    TChartHolder h = MakeChart(ceVcl);
    C& c = *h.Chart;
};

const C::ItemType kFixtureKinds[] = {C::tkMarkAt,
                                     C::tkText,
                                     C::tkMoveTo,
                                     C::tkLineto,
                                     C::tkMoveRelPix,
                                     C::tkLineRelPix,
                                     C::tkLine,
                                     C::tkRect,
                                     C::tkRectFrame,
                                     C::tk3DBar,
                                     C::tkEllipse,
                                     C::tkArrow};

TEST_F(RChartFile, EveryKindSavesAsTheLayoutSays)
{
    AddEveryKind(c);
    ASSERT_TRUE(c.SaveLinkedList(Path("list.bin")));
    const std::string fixture = Fixture();
    ASSERT_EQ(fixture.size(), 960u);
    EXPECT_EQ(FileBytes(Path("list.bin")), fixture);
    // Nothing else is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(RChartFile, AnEmptyListIsAnEmptyFile)
{
    ASSERT_TRUE(c.SaveLinkedList(Path("empty.bin")));
    EXPECT_TRUE(std::filesystem::exists(Path("empty.bin")));
    EXPECT_EQ(FileBytes(Path("empty.bin")), "");
    c.MarkAt(1, 1, 1);
    *h.Paints = 0;
    EXPECT_TRUE(c.LoadLinkedList(Path("empty.bin"), false));
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(CountSum(c), 0);
    EXPECT_EQ(*h.Paints, 1);
}

TEST_F(RChartFile, ReplacingLoadInTheOtherEdition)
{
    TChartHolder clx = MakeChart(ceClx);
    C& q = *clx.Chart;
    q.MoveTo(9, 9);
    q.ShowGraf();
    *clx.Paints = 0;
    ASSERT_TRUE(q.LoadLinkedList(kData + "every_kind.bin", false));
    EXPECT_EQ(*clx.Paints, 1);
    // The mark is on the first loaded item: the loaded items count as not yet shown.
    EXPECT_EQ(q.DrawnUpTo(), q.GetFirstItemLL());
    const std::vector<const C::TDrawCan*> items = Items(q);
    ASSERT_EQ(items.size(), std::size(kFixtureKinds));
    const C::TDrawCan* prev = nullptr;
    for (size_t n = 0; n < items.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(items[n]->ItemType, kFixtureKinds[n]);
        EXPECT_EQ(items[n]->Prev, prev);
        EXPECT_EQ(items[n]->Color, 0x00112233);
        EXPECT_EQ(items[n]->PenStyle, psDash);
        EXPECT_EQ(items[n]->ClassNum, 7);
        EXPECT_EQ(items[n]->DataTag, 0x01020304);
        EXPECT_EQ(items[n]->LineWidth, kFixtureKinds[n] == C::tkRectFrame ? 1 : 2);
        prev = items[n];
    }
    for (C::ItemType k : kFixtureKinds)
        EXPECT_EQ(q.GetItemCount(k), 1) << int(k);
    EXPECT_EQ(q.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(items[0]->MarkType, 17);
    EXPECT_EQ(items[0]->Y1, -2);
    EXPECT_EQ(items[1]->Text, "abc");
    EXPECT_EQ(items[1]->TextSize, 10);
    EXPECT_EQ(items[4]->X1, -3);
    EXPECT_EQ(items[6]->Y2, 20);
    EXPECT_EQ(items[6]->FillColor, 0);  // a line has no fill
    EXPECT_TRUE(items[7]->Transparent);
    EXPECT_EQ(items[7]->X2, 0.9);
    EXPECT_EQ(items[8]->FrameType, rbEngraved);
    EXPECT_EQ(items[8]->ShadowCol, 0x808080);
    EXPECT_EQ(items[8]->HiliteCol, 0xFFFFFF);
    EXPECT_EQ(items[9]->Depth, 12);
    EXPECT_EQ(items[9]->Angle, 45);
    EXPECT_EQ(items[9]->FillColor, 0x00C0FFEE);
    EXPECT_FALSE(items[10]->Transparent);
    EXPECT_EQ(items[10]->X2, 1.5);
    EXPECT_EQ(items[11]->HeadSize, 9);
    EXPECT_TRUE(items[11]->ArrowTransparent);
    EXPECT_EQ(items[11]->X2, -1);
    // And it saves back to the same bytes.
    ASSERT_TRUE(q.SaveLinkedList(Path("again.bin")));
    EXPECT_EQ(FileBytes(Path("again.bin")), Fixture());
}

TEST_F(RChartFile, AppendingLoadsAddBehind)
{
    c.Ellipse(3, 3, 1, 1);
    c.ShowGraf();
    const C::TDrawCan* mark = c.DrawnUpTo();
    ASSERT_TRUE(c.LoadLinkedList(kData + "every_kind.bin", true));
    ASSERT_TRUE(c.LoadLinkedList(kData + "every_kind.bin", true));
    EXPECT_EQ(c.GetItemCount(C::tkEllipse), 3);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 2);
    EXPECT_EQ(c.GetItemCount(C::tkArrow), 2);
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(CountSum(c), 25);
    EXPECT_EQ(c.GetFirstItemLL()->X1, 3);
    // The mark stays where the show left it: on the first appended item.
    EXPECT_EQ(c.DrawnUpTo(), mark);
    EXPECT_EQ(mark->ItemType, C::tkMarkAt);
    const std::vector<const C::TDrawCan*> items = Items(c);
    ASSERT_EQ(items.size(), 25u);
    for (size_t n = 0; n < 24; ++n)
        EXPECT_EQ(items[1 + n]->ItemType, kFixtureKinds[n % 12]) << n;
    ASSERT_TRUE(c.SaveLinkedList(Path("three.bin")));
    const std::string three = FileBytes(Path("three.bin")), fixture = Fixture();
    ASSERT_EQ(three.size(), 25u * 80);
    for (size_t n = 0; n < 24; ++n)
        EXPECT_EQ(three.substr((n + 1) * 80 + 8, 72), fixture.substr(n % 12 * 80 + 8, 72)) << n;
}

TEST_F(RChartFile, ALoadReachesTheChartsSharingTheList)
{
    TChartHolder user = MakeChart(ceVcl);
    user.Chart->SetUseDataOf(&c);
    c.Line(0, 0, 1, 1);
    ASSERT_TRUE(user.Chart->LoadLinkedList(kData + "every_kind.bin", false));
    EXPECT_EQ(c.GetFirstItemLL(), user.Chart->GetFirstItemLL());
    EXPECT_EQ(c.GetItemCount(C::tkLine), 1);
    EXPECT_EQ(c.GetItemCount(C::tkText), 1);
    EXPECT_EQ(c.DrawnUpTo(), c.GetFirstItemLL());
    EXPECT_EQ(Items(c).size(), 12u);
}

TEST_F(RChartFile, MissingFiles)
{
    c.MarkAt(1, 1, 1);
    *h.Paints = 0;
    EXPECT_FALSE(c.LoadLinkedList(Path("none.bin"), true));
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 1);
    EXPECT_FALSE(c.LoadLinkedList(Path("none.bin"), false));
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(*h.Paints, 2);
    EXPECT_FALSE(c.SaveLinkedList(Path("no/such/folder/x.bin")));
    EXPECT_FALSE(c.SaveLinkedListASC(Path("no/such/folder/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("no")));
}

TEST_F(RChartFile, AFailedSaveKeepsTheOldFile)
{
    Put("list.bin", Fixture());
    // The new file cannot be made: something else has the name it would be written under.
    std::filesystem::create_directory(Path("list.bin.tmp~"));
    c.MoveTo(1, 1);
    EXPECT_FALSE(c.SaveLinkedList(Path("list.bin")));
    EXPECT_EQ(FileBytes(Path("list.bin")), Fixture());
    std::filesystem::remove(Path("list.bin.tmp~"));
    // A save that works replaces it.
    ASSERT_TRUE(c.SaveLinkedList(Path("list.bin")));
    EXPECT_EQ(FileBytes(Path("list.bin")).size(), 80u);
    // Saving over a folder fails and leaves the folder.
    std::filesystem::create_directory(Path("folder"));
    EXPECT_FALSE(c.SaveLinkedList(Path("folder")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
    EXPECT_FALSE(std::filesystem::exists(Path("folder.tmp~")));
}

TEST_F(RChartFile, TrailingPartialRecordsAreDropped)
{
    const std::string fixture = Fixture();
    const struct {
        size_t Size;
        size_t Items;
        bool Whole;
    } cases[] = {
        {0, 0, true},
        {1, 0, false},
        {79, 0, false},
        {80, 1, true},
        {81, 1, false},
        {160, 2, true},
        {170, 2, false},
        {959, 11, false},
        {960, 12, true},
    };
    for (const auto& t : cases) {
        Put("cut.bin", fixture.substr(0, t.Size));
        TChartHolder f = MakeChart(ceVcl);
        EXPECT_EQ(f.Chart->LoadLinkedList(Path("cut.bin"), false), t.Whole) << t.Size;
        EXPECT_EQ(Items(*f.Chart).size(), t.Items) << t.Size;
        EXPECT_EQ(CountSum(*f.Chart), static_cast<int>(t.Items)) << t.Size;
    }
}

TEST_F(RChartFile, RecordsTheListCannotTakeAreLeftOut)
{
    const std::string fixture = Fixture();
    // Record 2 (the text) changed at one byte: the end marker's kind and kinds beyond the
    // count table, and texts longer than their field, are left out; the filter kinds are
    // counted like any other.
    const struct {
        size_t At;
        uint8_t Value;
        bool Kept;
    } cases[] = {
        {40, 0, false},
        {40, 15, false},
        {40, 200, false},
        {40, 255, false},
        {40, 10, true},
        {40, 11, true},
        {40, 14, true},
        {41, 15, true},
        {41, 16, false},
        {41, 255, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.At << " " << int(t.Value));
        std::string bytes = fixture.substr(0, 240);
        bytes[80 + t.At] = static_cast<char>(t.Value);
        Put("hostile.bin", bytes);
        TChartHolder f = MakeChart(ceVcl);
        EXPECT_EQ(f.Chart->LoadLinkedList(Path("hostile.bin"), false), t.Kept);
        EXPECT_EQ(Items(*f.Chart).size(), t.Kept ? 3u : 2u);
        EXPECT_EQ(CountSum(*f.Chart), t.Kept ? 3 : 2);
        EXPECT_EQ(f.Chart->GetItemCount(C::tkMarkAt), 1);
        EXPECT_EQ(f.Chart->GetItemCount(C::tkMoveTo), 1);
        if (t.Kept && t.At == 40) {
            EXPECT_EQ(f.Chart->GetItemCount(static_cast<C::ItemType>(t.Value)), 1);
        }
    }
}

// Values no adder makes but a file may hold: pen styles, widths, a mark type and a frame
// type past their tables, coordinates that are not finite, 3D bar and arrow sizes at the
// ends of their range. The list loads, draws in both editions and into a metafile, and
// saves back byte for byte.
TEST_F(RChartFile, HostileValuesLoadDrawAndSaveBackUnchanged)
{
    std::string bytes = Fixture();
    auto put = [&](size_t Record, size_t At, const auto& Value) {
        std::memcpy(&bytes[Record * 80 + At], &Value, sizeof Value);
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    for (size_t r = 0; r < 12; ++r) {
        bytes[r * 80 + 28] = static_cast<char>(0xFF);  // pen style
        bytes[r * 80 + 36] = static_cast<char>(0xFF);  // line width
    }
    bytes[0 * 80 + 41] = static_cast<char>(0xFF);  // mark type
    put(2, 8, kNaN);                               // MoveTo x
    put(4, 8, kInf);                               // MoveToRelPix dx
    put(5, 16, -kNaN);                             // DrawToRelPix dy
    put(7, 48, -kInf);                             // Rectangle x2
    bytes[8 * 80 + 68] = static_cast<char>(0xFF);  // frame type
    put(9, 68, kMax);                              // bar depth
    put(9, 72, kMin);                              // bar angle
    put(11, 68, kMax);                             // arrow head size
    Put("hostile.bin", bytes);
    for (TChartEdition e : {ceVcl, ceClx}) {
        SCOPED_TRACE(e == ceVcl ? "Vcl" : "Clx");
        TChartHolder f = MakeChart(e);
        C& chart = *f.Chart;
        chart.SetAutoRedraw(false);
        chart.SetBounds(0, 0, 240, 160);
        chart.SetRange(0, 0, 10, 10);
        ASSERT_TRUE(chart.LoadLinkedList(Path("hostile.bin"), false));
        ASSERT_EQ(Items(chart).size(), 12u);
        std::unique_ptr<TBitmap> picture = chart.WidgetSet().NewBitmap();
        chart.CopyToBitmap(picture.get(), false);
        EXPECT_EQ(picture->Width(), 240);
        EXPECT_EQ(picture->Height(), 160);
        if (e == ceVcl) {
            EXPECT_TRUE(static_cast<TVclChart&>(chart).CopyToWMF(Path("hostile")));
        }
        ASSERT_TRUE(chart.SaveLinkedList(Path("back.bin")));
        EXPECT_EQ(FileBytes(Path("back.bin")), bytes);
    }
}

TEST_F(RChartFile, BytesNoFieldUsesReadAsZero)
{
    // Every byte of the rectangle's record that its kind does not use set to 0xAA: the
    // item reads the same, and it saves with zeros there again.
    const std::string fixture = Fixture();
    std::string rect = fixture.substr(7 * 80, 80);
    for (size_t k : {0, 1, 2, 3, 4, 5, 6, 7, 29, 30, 31, 38, 39, 41, 42, 47, 69, 70, 71, 72, 79})
        rect[k] = static_cast<char>(0xAA);
    Put("rect.bin", rect);
    ASSERT_TRUE(c.LoadLinkedList(Path("rect.bin"), false));
    ASSERT_TRUE(c.SaveLinkedList(Path("back.bin")));
    std::string want = fixture.substr(7 * 80, 80);
    // A lone item: the end marker (2) follows it and nothing comes before it.
    want.replace(0, 8, std::string("\x02\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(FileBytes(Path("back.bin")), want);
}

// The dump of every kind, worked out line by line from the layout of a block.
TEST_F(RChartFile, TextDumpOfEveryKind)
{
    AddEveryKind(c);
    ASSERT_TRUE(c.SaveLinkedListASC(Path("every.txt")));
    auto head = [](int N, const std::string& Kind) {
        auto hex = [](int V) {
            char b[9];
            std::snprintf(b, sizeof b, "%08X", V);
            return std::string(b);
        };
        return "\r\n------ item " + std::to_string(N) + " ------\r\nself: " + hex(N) + "\r\nprev: " + hex(N - 1) +
               "\r\nnext: " + hex(N == 13 ? 0 : N + 1) + "\r\n elemtype: " + Kind + "\r\n";
    };
    auto common = [](const std::string& Start, int Width = 2) {
        return " startpnt: " + Start +
               "\r\n    color: 00112233\r\n penstyle: 01\r\nlinewidth: " + std::to_string(Width) +
               "\r\n classnum: 7\r\n";
    };
    const std::string fill = "fillcolor: 00C0FFEE\r\n";
    const std::string want = head(1, "tkMarkAt") + common("[1.5000/-2.0000]") + " marktype: 17\r\n" +  //
                             head(2, "tkText") + common("[2.2500/3.0000]") + "     text: 'abc'\r\n     size: 10\r\n" +
                             head(3, "tkMoveTo") + common("[0.5000/1.0000]") +       //
                             head(4, "tkLineTo") + common("[0.7500/2.0000]") +       //
                             head(5, "tkMoveRelPix") + common("[-3.0000/4.0000]") +  //
                             head(6, "tkLineRelPix") + common("[5.0000/-6.0000]") +  //
                             head(7, "tkLine") + common("[1.0000/10.0000]") + " endpoint: [2.0000/20.0000]\r\n" +
                             head(8, "tkRect") + common("[0.1000/0.0000]") + "   corner: [0.9000/350.0000]\r\n" + fill +
                             "  transp.: TRUE\r\n" +  //
                             head(9, "tkRectFrame") + common("[1.0000/5.0000]", 1) + "   corner: [3.0000/15.0000]\r\n" +
                             fill + "frametype: rbEngraved\r\nshadowcol: 00808080\r\nhilitecol: 00FFFFFF\r\n" +  //
                             head(10, "tk3DBar") + common("[1.0000/2.0000]") + " endpoint: [3.0000/4.0000]\r\n" + fill +
                             "    depth: 12\r\n    angle: 45\r\n" +  //
                             head(11, "tkEllipse") + common("[5.0000/6.0000]") + " halfaxes: 1.5000 2.5000\r\n" + fill +
                             "  transp.: FALSE\r\n" +  //
                             head(12, "tkArrow") + common("[0.0000/0.0000]") + "    arrow: [-1.0000/8.0000]\r\n" +
                             fill + "  transp.: TRUE\r\n headsize: 9\r\n" +  //
                             head(13, "tkNone");
    EXPECT_EQ(FileBytes(Path("every.txt")), want);
}

TEST_F(RChartFile, TextDumpOfAnEmptyList)
{
    ASSERT_TRUE(c.SaveLinkedListASC(Path("empty.txt")));
    EXPECT_EQ(FileBytes(Path("empty.txt")),
              "\r\n------ item 1 ------\r\nself: 00000001\r\nprev: 00000000\r\nnext: 00000000\r\n"
              " elemtype: tkNone\r\n");
}

TEST_F(RChartFile, TextDumpOfOddBytes)
{
    // A frame of style 7 has no frame-type line; the filter kinds have no name and no
    // lines of their own.
    std::string bytes = Fixture().substr(8 * 80, 80);
    bytes[68] = 7;
    std::string filter = Fixture().substr(2 * 80, 80);
    filter[40] = C::tkNotMoveTo;
    Put("odd.bin", bytes + filter);
    ASSERT_TRUE(c.LoadLinkedList(Path("odd.bin"), false));
    ASSERT_TRUE(c.SaveLinkedListASC(Path("odd.txt")));
    EXPECT_EQ(FileBytes(Path("odd.txt")),
              "\r\n------ item 1 ------\r\nself: 00000001\r\nprev: 00000000\r\nnext: 00000002\r\n"
              " elemtype: tkRectFrame\r\n startpnt: [1.0000/5.0000]\r\n    color: 00112233\r\n"
              " penstyle: 01\r\nlinewidth: 1\r\n classnum: 7\r\n   corner: [3.0000/15.0000]\r\n"
              "fillcolor: 00C0FFEE\r\nshadowcol: 00808080\r\nhilitecol: 00FFFFFF\r\n"
              "\r\n------ item 2 ------\r\nself: 00000002\r\nprev: 00000001\r\nnext: 00000003\r\n"
              " startpnt: [0.5000/1.0000]\r\n    color: 00112233\r\n penstyle: 01\r\nlinewidth: 2\r\n"
              " classnum: 7\r\n"
              "\r\n------ item 3 ------\r\nself: 00000003\r\nprev: 00000002\r\nnext: 00000000\r\n"
              " elemtype: tkNone\r\n");
}

}  // namespace
}  // namespace orv::test
