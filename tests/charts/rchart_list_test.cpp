// The chart's display list: what each adder stamps into its item, counts, access, removal
// and the walkers, with expected records and values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/charts/rchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;
using TDrawCan = C::TDrawCan;

// Every field but the links.
void ExpectSameRecord(const TDrawCan& A, const TDrawCan& B, const std::string& Where)
{
    // Non-fatal checks let one run report all differing fields, each tagged with the case name.
    // Next and Prev stay out because a hand-built record belongs to no list.
    EXPECT_EQ(A.ItemType, B.ItemType) << Where;
    EXPECT_EQ(A.X1, B.X1) << Where;
    EXPECT_EQ(A.Y1, B.Y1) << Where;
    EXPECT_EQ(A.Color, B.Color) << Where;
    EXPECT_EQ(A.PenStyle, B.PenStyle) << Where;
    EXPECT_EQ(A.DataTag, B.DataTag) << Where;
    EXPECT_EQ(A.LineWidth, B.LineWidth) << Where;
    EXPECT_EQ(A.ClassNum, B.ClassNum) << Where;
    EXPECT_EQ(A.MarkType, B.MarkType) << Where;
    EXPECT_EQ(A.Text, B.Text) << Where;
    EXPECT_EQ(A.TextSize, B.TextSize) << Where;
    EXPECT_EQ(A.X2, B.X2) << Where;
    EXPECT_EQ(A.Y2, B.Y2) << Where;
    EXPECT_EQ(A.FillColor, B.FillColor) << Where;
    EXPECT_EQ(A.Transparent, B.Transparent) << Where;
    EXPECT_EQ(A.FrameType, B.FrameType) << Where;
    EXPECT_EQ(A.ShadowCol, B.ShadowCol) << Where;
    EXPECT_EQ(A.HiliteCol, B.HiliteCol) << Where;
    EXPECT_EQ(A.Depth, B.Depth) << Where;
    EXPECT_EQ(A.Angle, B.Angle) << Where;
    EXPECT_EQ(A.HeadSize, B.HeadSize) << Where;
    EXPECT_EQ(A.ArrowTransparent, B.ArrowTransparent) << Where;
}

// A record with the common part a chart in the drawing state below stamps.
TDrawCan Stamped(C::ItemType Kind, double X1, double Y1)
{
    // Fields not set here keep the defaults of TDrawCan. A comparison with this record therefore
    // also shows that an adder left the fields foreign to its kind alone. The values must match
    // the drawing state set in SetUp and on the fresh charts of the adder test.
    TDrawCan r;
    r.ItemType = Kind;
    r.X1 = X1;
    r.Y1 = Y1;
    r.Color = 0x123456;
    r.PenStyle = psDashDot;
    r.DataTag = -77;
    r.LineWidth = 3;
    r.ClassNum = 7;
    return r;
}

// Supplies a chart whose drawing state is already set to recognisable values, so a stamped field
// can be told from a default one. Items added by a test get class 7 until it calls
// SetClassDefault.
class ChartList : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.SetDataColor(0x123456);
        chart.SetFillColor(0x00FF00);
        chart.SetPenStyle(psDashDot);
        chart.SetLineWidth(3);
        chart.SetClassDefault(7);
        chart.SetClassDefault(255);  // refused: no adder makes class 255
        chart.SetDataTag(-77);
        chart.FillTransparent = true;
    }
    // The items from the first to the end marker.
    std::vector<TDrawCan*> Items() const
    {
        // The walk relies on the list ending in a tkNone marker, which is left out of the result.
        // The pointers refer to the live items in the order they were added: later in-place
        // changes show through them, but a removed item must not be used again.
        std::vector<TDrawCan*> v;
        for (TDrawCan* i = chart.GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next)
            v.push_back(i);
        return v;
    }
    TVclChart chart{nullptr};
};

// Each case pairs one adder call with the record it must leave. Want starts from the common stamp
// and sets only what that kind adds, so the differences between the kinds are visible in the
// table.
TEST_F(ChartList, EachAdderStampsTheDrawingState)
{
    struct TCase {
        const char* Name;
        std::function<void(C&)> Add;
        std::function<TDrawCan()> Want;
    } cases[] = {
        {"MarkAt",
         [](C& c) { c.MarkAt(1, 2, 5); },
         [] {
             TDrawCan r = Stamped(C::tkMarkAt, 1, 2);
             r.MarkType = 5;
             return r;
         }},
        {"Text cut to 15",
         [](C& c) { c.Text(3, 4, -12, "abcdefghijklmnopqrst"); },
         [] {
             // The string has 20 letters; a to o are the 15 that stay. The negative size is stored
             // as given.
             TDrawCan r = Stamped(C::tkText, 3, 4);
             r.Text = "abcdefghijklmno";
             r.TextSize = -12;
             return r;
         }},
        // Windows-1252 bytes, one a character: the first 15 of 17 are kept.
        {"Text of 8-bit characters cut to 15 bytes",
         [](C& c) { c.Text(3, 4, 8, "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8\xEA\xE0\xE2\xE7\xF1\xF8\xA7\xB0"); },
         [] {
             TDrawCan r = Stamped(C::tkText, 3, 4);
             r.Text = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8\xEA\xE0\xE2\xE7\xF1\xF8";
             r.TextSize = 8;
             return r;
         }},
        {"MoveTo", [](C& c) { c.MoveTo(-1, 1e300); }, [] { return Stamped(C::tkMoveTo, -1, 1e300); }},
        {"DrawTo", [](C& c) { c.DrawTo(5, 6); }, [] { return Stamped(C::tkLineto, 5, 6); }},
        {"MoveToRelPix", [](C& c) { c.MoveToRelPix(-3, 4); }, [] { return Stamped(C::tkMoveRelPix, -3, 4); }},
        {"DrawToRelPix", [](C& c) { c.DrawToRelPix(7, -8); }, [] { return Stamped(C::tkLineRelPix, 7, -8); }},
        {"Line has no fill",
         [](C& c) { c.Line(1, 2, 3, 4); },
         [] {
             // The chart has a fill colour and FillTransparent set, but neither reaches the record
             // of a line.
             TDrawCan r = Stamped(C::tkLine, 1, 2);
             r.X2 = 3;
             r.Y2 = 4;
             return r;
         }},
        {"Rectangle",
         [](C& c) { c.Rectangle(1, 2, 3, 4); },
         [] {
             TDrawCan r = Stamped(C::tkRect, 1, 2);
             r.X2 = 3;
             r.Y2 = 4;
             r.FillColor = 0x00FF00;
             r.Transparent = true;
             return r;
         }},
        {"RectFrame one pixel wide",
         [](C& c) { c.RectFrame(1, 2, 3, 4, rbEngraved, 0x111111, 0x222222); },
         [] {
             // The frame overrides the chart's line width of 3 with 1. It takes the fill colour
             // but not the FillTransparent setting.
             TDrawCan r = Stamped(C::tkRectFrame, 1, 2);
             r.LineWidth = 1;
             r.X2 = 3;
             r.Y2 = 4;
             r.FillColor = 0x00FF00;
             r.FrameType = rbEngraved;
             r.ShadowCol = 0x111111;
             r.HiliteCol = 0x222222;
             return r;
         }},
        {"Bar3D angle above 180",
         [](C& c) { c.Bar3D(1, 2, 3, 4, 9, 200); },
         [] {
             // The angle 200 is limited to 180.
             TDrawCan r = Stamped(C::tk3DBar, 1, 2);
             r.X2 = 3;
             r.Y2 = 4;
             r.FillColor = 0x00FF00;
             r.Depth = 9;
             r.Angle = 180;
             return r;
         }},
        {"Bar3D angle below 0",
         [](C& c) { c.Bar3D(1, 2, 3, 4, -9, -5); },
         [] {
             // The angle -5 ends at the record's default, so Want does not set it. The depth has
             // no such limit: -9 is stored with its sign.
             TDrawCan r = Stamped(C::tk3DBar, 1, 2);
             r.X2 = 3;
             r.Y2 = 4;
             r.FillColor = 0x00FF00;
             r.Depth = -9;
             return r;
         }},
        {"Ellipse",
         [](C& c) { c.Ellipse(1, 2, 0.5, 0.25); },
         [] {
             // X2 and Y2 hold the half axes here, not a second corner.
             TDrawCan r = Stamped(C::tkEllipse, 1, 2);
             r.X2 = 0.5;
             r.Y2 = 0.25;
             r.FillColor = 0x00FF00;
             r.Transparent = true;
             return r;
         }},
        {"Arrow",
         [](C& c) { c.Arrow(1, 2, 3, 4, 12); },
         [] {
             // For an arrow the chart's FillTransparent goes into ArrowTransparent, and
             // Transparent keeps its default.
             TDrawCan r = Stamped(C::tkArrow, 1, 2);
             r.X2 = 3;
             r.Y2 = 4;
             r.FillColor = 0x00FF00;
             r.HeadSize = 12;
             r.ArrowTransparent = true;
             return r;
         }},
    };
    for (const TCase& c : cases) {
        // A new chart for each case makes the added item both the first and the last one. Its
        // drawing state repeats that of SetUp, since the fixture's chart is not used here.
        TVclChart fresh(nullptr);
        fresh.SetDataColor(0x123456);
        fresh.SetFillColor(0x00FF00);
        fresh.SetPenStyle(psDashDot);
        fresh.SetLineWidth(3);
        fresh.SetClassDefault(7);
        fresh.SetDataTag(-77);
        fresh.FillTransparent = true;
        c.Add(fresh);
        const TDrawCan want = c.Want();
        TDrawCan* item = fresh.GetFirstItemLL();
        ExpectSameRecord(*item, want, c.Name);
        EXPECT_EQ(fresh.GetLastItemLL(), item) << c.Name;
        // The end marker follows the item and closes the chain with a null Next. It is a real list
        // node, which is why the count of tkNone below is 1 and not 0.
        EXPECT_EQ(item->Next->ItemType, C::tkNone) << c.Name;
        EXPECT_EQ(item->Next->Next, nullptr) << c.Name;
        EXPECT_EQ(fresh.GetItemCount(want.ItemType), 1) << c.Name;
        EXPECT_EQ(fresh.GetItemCount(C::tkNone), 1) << c.Name;
        EXPECT_EQ(fresh.GetTypeOfFirstItem(), want.ItemType) << c.Name;
        EXPECT_EQ(fresh.GetTypeOfLastItem(), want.ItemType) << c.Name;
    }
}

// The two ends answer differently on an empty list: the first item is the end marker and can be
// dereferenced, while the last item is null. The type queries give tkNone for both.
TEST_F(ChartList, AnEmptyListAnswersNone)
{
    EXPECT_EQ(chart.GetFirstItemLL()->ItemType, C::tkNone);
    EXPECT_EQ(chart.GetLastItemLL(), nullptr);
    EXPECT_EQ(chart.GetTypeOfFirstItem(), C::tkNone);
    EXPECT_EQ(chart.GetTypeOfLastItem(), C::tkNone);
    for (int k = 1; k < 15; ++k)
        EXPECT_EQ(chart.GetItemCount(C::ItemType(k)), 0) << k;
    // A value outside the item kinds is accepted as a question and counts 0.
    EXPECT_EQ(chart.GetItemCount(C::ItemType(200)), 0);
    chart.RemoveFirstItem();
    chart.RemoveLastItem();
    chart.RemoveItem(chart.GetFirstItemLL());  // the end marker is not removed
    EXPECT_EQ(chart.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(chart.GetFirstItemLL()->ItemType, C::tkNone);
}

// An item is changed by copying its record, editing the copy and writing it back. The item keeps
// its address and place, and the counts per kind must follow when the kind changes.
TEST_F(ChartList, SetItemParamsRewritesInPlace)
{
    chart.MarkAt(1, 1, 2);
    chart.DrawTo(2, 2);
    chart.MarkAt(3, 3, 2);
    TDrawCan* middle = Items()[1];
    TDrawCan params = chart.GetItemParams(middle);
    EXPECT_EQ(params.Next, middle->Next);  // the copy has the links too

    // Filter kinds, unknown kinds and the end marker are refused.
    for (uint8_t kind : {0, 10, 11, 15, 200}) {
        TDrawCan bad = params;
        bad.ItemType = C::ItemType(kind);
        // The value 99 is a witness: if a refused record were written even in part, X1 would no
        // longer be 2.
        bad.X1 = 99;
        chart.SetItemParams(middle, bad);
        EXPECT_EQ(middle->X1, 2) << int(kind);
    }
    TDrawCan ok = params;
    ok.ItemType = C::tkText;
    ok.Text = "moved";
    ok.Next = ok.Prev = nullptr;  // links come from the item
    // Three steps on from the first of three items is the end marker. Overwriting it with a text
    // record would leave the list without its end, so the marker count must still be 1.
    chart.SetItemParams(chart.GetFirstItemLL()->Next->Next->Next, ok);
    EXPECT_EQ(chart.GetItemCount(C::tkNone), 1);

    chart.SetItemParams(middle, ok);
    EXPECT_EQ(Items()[1], middle);
    EXPECT_EQ(middle->Text, "moved");
    EXPECT_EQ(middle->Prev, Items()[0]);
    EXPECT_EQ(middle->Next, Items()[2]);
    // The rewrite turned the only line item into a text, so one count drops from 1 to 0 and the
    // other rises from 0 to 1. The marks on either side are unaffected.
    EXPECT_EQ(chart.GetItemCount(C::tkLineto), 0);
    EXPECT_EQ(chart.GetItemCount(C::tkText), 1);
    EXPECT_EQ(chart.GetItemCount(C::tkMarkAt), 2);
}

TEST_F(ChartList, RemovalsByPlaceAndClass)
{
    chart.MarkAt(0, 0, 1);  // class 7
    chart.SetClassDefault(3);
    chart.DrawTo(1, 1);
    chart.DrawTo(2, 2);
    chart.SetClassDefault(7);
    chart.MarkAt(3, 3, 1);
    TDrawCan every = chart.GetItemParams(Items()[3]);
    // SetClassDefault refuses 255, so an item of that class can only be made here by rewriting its
    // record.
    every.ClassNum = 255;
    chart.SetItemParams(Items()[3], every);

    EXPECT_EQ(chart.RemoveItemsByClass(9), 0);
    EXPECT_EQ(chart.RemoveItemsByClass(255), 1);  // only class 255 itself
    EXPECT_EQ(Items().size(), 3u);
    // The two items of class 3 are neighbours, so the walk has to go on correctly from an item it
    // has just removed.
    EXPECT_EQ(chart.RemoveItemsByClass(3), 2);
    EXPECT_EQ(chart.GetItemCount(C::tkLineto), 0);
    ASSERT_EQ(Items().size(), 1u);

    TVclChart other(nullptr);
    other.MarkAt(5, 5, 1);
    chart.RemoveItem(other.GetFirstItemLL());  // not in this list
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(other.GetItemCount(C::tkMarkAt), 1);

    // The list is now mark, line, arrow. Removing the first and then the last leaves the line
    // alone, which must then answer as both ends.
    chart.Line(0, 0, 1, 1);
    chart.Arrow(0, 0, 1, 1, 5);
    chart.RemoveFirstItem();
    EXPECT_EQ(chart.GetTypeOfFirstItem(), C::tkLine);
    chart.RemoveLastItem();
    EXPECT_EQ(chart.GetTypeOfLastItem(), C::tkLine);
    // The line was second before; as the new head it must not point back to the removed mark.
    EXPECT_EQ(chart.GetFirstItemLL()->Prev, nullptr);
    // Removing the only item brings the list back to its empty state, with the end marker first.
    chart.RemoveItem(chart.GetFirstItemLL());
    EXPECT_EQ(chart.GetTypeOfFirstItem(), C::tkNone);
    EXPECT_EQ(chart.GetItemCount(C::tkMarkAt) + chart.GetItemCount(C::tkLine) + chart.GetItemCount(C::tkArrow), 0);
}

// The arguments are factor and offset for x, then factor and offset for y, and a coordinate
// becomes value * factor + offset. With 2, 1, 1, 0 an x of 1 becomes 3 and a y of 1 stays 1.
TEST_F(ChartList, ScalingTransformsPointsAndHalfAxes)
{
    chart.Line(0, 0, 1, 1);
    chart.Ellipse(0, 0, 1, 1);
    chart.DrawToRelPix(3, 4);
    chart.SetClassDefault(2);
    chart.MarkAt(1, 1, 0);
    chart.ScaleAllItems(2, 1, 1, 0);
    std::vector<TDrawCan*> v = Items();
    EXPECT_EQ(v[0]->X1, 1);
    EXPECT_EQ(v[0]->Y1, 0);
    EXPECT_EQ(v[0]->X2, 3);
    EXPECT_EQ(v[0]->Y2, 1);
    EXPECT_EQ(v[1]->X1, 1);
    EXPECT_EQ(v[1]->Y1, 0);
    // The half axis gets the offset as well as the factor: 1 * 2 + 1 = 3.
    EXPECT_EQ(v[1]->X2, 3);
    EXPECT_EQ(v[1]->Y2, 1);
    EXPECT_EQ(v[2]->X1, 7);  // pixel offsets like world coordinates
    EXPECT_EQ(v[2]->Y1, 4);
    // Selected: class 2 only; 255 is no wildcard here.
    chart.ScaleSelectedItems(10, 0, 10, 0, 255);
    // The first scaling had moved the mark from x 1 to 3. It stays there because its class is 2,
    // not 255.
    EXPECT_EQ(v[3]->X1, 3);
    chart.ScaleSelectedItems(10, 0, -1, 0, 2);
    EXPECT_EQ(v[3]->X1, 30);
    // A factor of -1 mirrors the y of 1 to -1, while x goes from 3 to 30.
    EXPECT_EQ(v[3]->Y1, -1);
    EXPECT_EQ(v[0]->X1, 1);
    chart.ScaleItem(v[3], 1, 1, 1, 1);
    EXPECT_EQ(v[3]->X1, 31);
    EXPECT_EQ(v[3]->X2, 0);  // a mark has no second point
}

TEST_F(ChartList, RecolouringAndMarkingByClassAndKind)
{
    chart.MoveTo(0, 0);  // class 7
    chart.DrawTo(1, 1);  // class 7
    chart.MarkAt(2, 2, 1);
    chart.SetClassDefault(4);
    chart.MarkAt(3, 3, 1);
    // The calls below change items in place and remove none, so these pointers stay valid through
    // the whole test.
    std::vector<TDrawCan*> v = Items();

    chart.NewColorOfClassItems(0xAA, 4);
    EXPECT_EQ(v[3]->Color, 0xAA);
    EXPECT_EQ(v[0]->Color, 0x123456);
    // Here 255 selects items of any class, unlike in RemoveItemsByClass and ScaleSelectedItems,
    // where it matches only itself.
    chart.NewColorOfClassItems(0xBB, 255);
    for (TDrawCan* i : v)
        EXPECT_EQ(i->Color, 0xBB);

    // This kind selects everything except tkMoveTo, so the first item keeps class 7 while the line
    // and both marks become 9.
    chart.MarkAllItems(C::tkNotMoveTo, 9);
    EXPECT_EQ(v[0]->ClassNum, 7);
    EXPECT_EQ(v[1]->ClassNum, 9);
    EXPECT_EQ(v[3]->ClassNum, 9);
    chart.MarkAllItems(C::tkMoveTo, 255);  // refused
    chart.MarkAllItems(C::tkNone, 1);      // selects nothing
    EXPECT_EQ(v[0]->ClassNum, 7);

    // Window 0..2 by 0..2 with the corners given the wrong way round; bounds included.
    EXPECT_EQ(chart.MarkItemsInWindow(2, 2, 0, 0, C::tkEverything, 3), 3);
    EXPECT_EQ(v[0]->ClassNum, 3);
    EXPECT_EQ(v[2]->ClassNum, 3);
    // The mark at (3, 3) lies outside the window and keeps the 9 from before; the items at (0, 0),
    // (1, 1) and (2, 2) are the three counted.
    EXPECT_EQ(v[3]->ClassNum, 9);
    // Class 255 cannot be assigned, so nothing is marked and the count is 0 although all items lie
    // inside.
    EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 9, 9, C::tkEverything, 255), 0);
    EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 9, 9, C::tkNone, 1), 0);
    EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 9, 9, C::tkMarkAt, 1), 2);
}

TEST_F(ChartList, NearestItemsInWorldAndPixels)
{
    chart.MarkAt(1, 0, 1);   // class 7
    chart.MarkAt(-1, 0, 1);  // as near as the first
    chart.SetClassDefault(2);
    chart.DrawTo(0.5, 0.5);
    std::vector<TDrawCan*> v = Items();
    double dist = 0;
    // Both marks are at distance 1; on a tie the item added first wins.
    EXPECT_EQ(chart.FindNearestItemReal(0, 0, C::tkMarkAt, 255, dist), v[0]);
    EXPECT_EQ(dist, 1);
    EXPECT_EQ(chart.FindNearestItemReal(0, 0, C::tkEverything, 255, dist), v[2]);
    EXPECT_DOUBLE_EQ(dist, std::sqrt(0.5));
    // Class 7 leaves out the nearer line item of class 2, so the search falls back to the marks.
    EXPECT_EQ(chart.FindNearestItemReal(0, 0, C::tkEverything, 7, dist), v[0]);
    EXPECT_EQ(chart.FindNearestItemReal(0, 0, C::tkNone, 255, dist), nullptr);
    // Without a match the distance is not left alone: it becomes the root of the huge square the
    // search starts from. A caller has to test the pointer, not the distance.
    EXPECT_EQ(dist, std::sqrt(1.7e308));
    EXPECT_EQ(chart.FindNearestItemReal(0, 0, C::tkText, 255, dist), nullptr);

    // In pixels (180 per unit in x, 112 in y): (0.5, 0.5) lies 90, 56 pixels off.
    EXPECT_EQ(chart.FindNearestItemScreen(0, 0, C::tkLineto, 255, dist), v[2]);
    EXPECT_DOUBLE_EQ(dist, std::sqrt(90.0 * 90 + 56 * 56));
    // Squeezing x makes the line item nearer than the marks one unit away in x.
    chart.ForceRange(-1000, 0, 1000, 1, false, false);
    // At 180 pixels for 2000 units, one unit is 0.09 pixels, so both marks round to the column of
    // the query point and their distance is 0. The line item is still 56 pixels away in y. The
    // first mark wins the tie.
    EXPECT_EQ(chart.FindNearestItemScreen(0, 0, C::tkEverything, 255, dist), v[0]);
    EXPECT_EQ(dist, 0);
}

TEST_F(ChartList, NearestOnScreenAcrossTheWholePixelRange)
{
    // From -1e300 (pixel -2147483647) the item at 1e300 lies 2^32 - 2 pixels off, whose
    // square passes 64 bits; the item at 0 (pixel 50) is the nearer one.
    chart.MarkAt(1e300, 0, 1);
    chart.MarkAt(0, 0, 1);
    double dist = 0;
    EXPECT_EQ(chart.FindNearestItemScreen(-1e300, 0, C::tkMarkAt, 255, dist), Items()[1]);
    // Both points have the same y, so the distance is the x difference alone: from -2147483647 to
    // 50, which is 2147483697 and already more than a signed 32-bit value holds.
    EXPECT_DOUBLE_EQ(dist, 2147483647.0 + 50);
}

TEST_F(ChartList, ExtentsWithMargins)
{
    struct TCase {
        const char* Name;
        std::function<void(C&)> Fill;
        double Margin;
        bool LogX;
        double LoX, LoY, HiX, HiY;
    } cases[] = {
        {"empty", [](C&) {}, 10, false, -1, -1, 1, 1},
        {"one mark, zero width", [](C& c) { c.MarkAt(2, 3, 0); }, 10, false, 1, 2, 3, 4},
        {"pixel offsets alone", [](C& c) { c.DrawToRelPix(5, 5); }, 10, false, -1, -1, 1, 1},
        {"second points and ellipses",
         [](C& c) {
             // The ellipse covers x 10 - 2 to 10 + 2 and y 1 - 3 to 1 + 3, giving the bounds 12,
             // -2 and 4. The line supplies the left bound 0, and the mark lies inside.
             c.Line(0, 0, 4, 2);
             c.Ellipse(10, 1, 2, 3);
             c.MarkAt(1, 1, 0);
         },
         0,
         false,
         0,
         -2,
         12,
         4},
        {"linear margin", [](C& c) { c.Rectangle(0, 0, 10, 20); }, 10, false, -1, -2, 11, 22},
        {"log margin in log space", [](C& c) { c.Line(1, 0, 100, 10); }, 50, true, 0.1, -5, 1000, 15},
        {"log margin falls back where a point is at 0",
         [](C& c) { c.Line(0, 0, 100, 10); },
         10,
         true,
         -10,
         -1,
         110,
         11},
    };
    for (const TCase& c : cases) {
        TVclChart fresh(nullptr);
        // The range is made positive before the log scale is switched on, because a log axis
        // refuses a bound of zero.
        fresh.ForceRange(1, 1, 10, 10, false, false);
        fresh.SetLogScaleX(c.LogX);
        c.Fill(fresh);
        double loX, loY, hiX, hiY;
        // The margin is a percentage of the extent, added on each side: 10 % of 0..10 gives
        // -1..11. On a log axis it is taken in decades, so 50 % of the two decades 1..100 is one
        // decade each way, 0.1..1000. An extent of no width is widened by 1 on each side instead.
        fresh.LLCalcExtents(fresh.GetFirstItemLL(), c.Margin, loX, loY, hiX, hiY);
        EXPECT_NEAR(loX, c.LoX, 1e-12) << c.Name;
        EXPECT_NEAR(loY, c.LoY, 1e-12) << c.Name;
        // The upper x bound has a wider tolerance because the log case reaches 1000 through
        // logarithms and back, where rounding errors grow with the value.
        EXPECT_NEAR(hiX, c.HiX, 1e-9) << c.Name;
        EXPECT_NEAR(hiY, c.HiY, 1e-12) << c.Name;
    }
}

// The walk begins at the item passed in, so the mark at (-50, -50) before it does not count. With
// a margin of 0 the bounds are exactly those of the other two marks.
TEST_F(ChartList, ExtentsFromALaterItem)
{
    chart.MarkAt(-50, -50, 0);
    chart.MarkAt(1, 2, 0);
    chart.MarkAt(3, 5, 0);
    double loX, loY, hiX, hiY;
    chart.LLCalcExtents(chart.GetFirstItemLL()->Next, 0, loX, loY, hiX, hiY);
    EXPECT_EQ(loX, 1);
    EXPECT_EQ(loY, 2);
    EXPECT_EQ(hiX, 3);
    EXPECT_EQ(hiY, 5);
}

}  // namespace
}  // namespace orv::test
