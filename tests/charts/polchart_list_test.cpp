// The polar chart's display list: what each adder records, the queries and edits, and
// random sequences of adders and removals checked against a plain model of the list.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/charts/polchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomPolChart;

// Uses the VCL edition for the list tests, with a fresh chart for each test.
class PolChartList : public ::testing::Test {
protected:
    // The holder must be declared before the reference: members are initialised in this order, and
    // c binds to the chart that h holds.
    TPolHolder h = MakePolChart(peVcl);
    C& c = *h.Chart;

    // Collects pointers to the live records from the first item up to, but not including, the end
    // marker, which is known by its kind tkNone. Later changes to an item show through these
    // pointers, but a removed item must not be reached through them, so the vector has to be
    // fetched again after removals.
    std::vector<const TpcDrawCan*> Items() const
    {
        std::vector<const TpcDrawCan*> v;
        for (const TpcDrawCan* i = c.GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next)
            v.push_back(i);
        return v;
    }
};

// An empty list still holds one record, the end marker. The first item is therefore never nil,
// while the last item is.
TEST_F(PolChartList, ANewListIsTheEndMarker)
{
    EXPECT_EQ(c.GetFirstItemLL()->ItemType, C::tkNone);
    EXPECT_EQ(c.GetFirstItemLL()->Prev, nullptr);
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(c.GetTypeOfFirstItem(), C::tkNone);
    EXPECT_EQ(c.GetTypeOfLastItem(), C::tkNone);
    // Removing from an empty list has no effect; above all it must not take the end marker away.
    c.RemoveFirstItem();
    c.RemoveLastItem();
    // The end marker is counted under its own kind, so an empty list gives 1 here and not 0.
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    // Values beyond the kinds count nothing.
    EXPECT_EQ(c.GetItemCount(static_cast<C::TpcItem>(13)), 0);
    EXPECT_EQ(c.GetItemCount(static_cast<C::TpcItem>(255)), 0);
}

// The last item of an empty list is nil; asking for its record gives an empty record of the
// end marker's kind, which SetItemParams refuses, instead of reading through nil.
TEST_F(PolChartList, TheRecordOfNoItemIsEmpty)
{
    // The colour is set first so that the Color of 0 below proves that the empty record does not
    // pick up the current style.
    c.SetDataColor(clRed);
    const TpcDrawCan none = c.GetItemParams(c.GetLastItemLL());
    EXPECT_EQ(none.ItemType, C::tkNone);
    EXPECT_EQ(none.Color, 0);
    EXPECT_EQ(none.Next, nullptr);
    // A real item is added so that there is something to damage: had the empty record been taken,
    // its kind would have become tkNone and its radius 0.
    c.MoveTo(1, 2);
    c.SetItemParams(c.GetFirstItemLL(), none);
    EXPECT_EQ(c.GetTypeOfFirstItem(), C::tkMoveTo);
    EXPECT_EQ(c.GetItemParams(c.GetLastItemLL()).Rad1, 1);
}

TEST_F(PolChartList, AddersRecordTheCurrentStyle)
{
    // Each style value differs from its start value, so an adder that leaves one out shows up in
    // the loop below.
    c.SetDataColor(clRed);
    c.SetPenStyle(psDot);
    c.SetLineWidth(3);
    c.SetClassDefault(9);
    c.SetDataTag(-77);
    c.SetFillColor(clBlue);
    c.FillTransparent = true;
    c.MarkAt(1, 2, 200);
    // The text has 20 letters, of which the record keeps the first 15.
    c.Text(3, 4, 12, "abcdefghijklmnopqrst");
    c.MoveTo(5, 6);
    c.DrawTo(7, 8);
    c.MoveToRelPix(-9, 10);
    c.DrawToRelPix(11, -12);
    c.Line(1, 2, 3, 4);
    c.Rectangle(5, 6, 7, 8);
    // The arguments go on with the frame style and then the shadow and highlight colours; the fill
    // colour comes from the current style, as it does for the rectangle.
    c.RectFrame(1, 10, 2, 20, C::rbEmbossed, clGreen, clYellow);
    c.PoleCircle(0.5);
    const std::vector<const TpcDrawCan*> v = Items();
    ASSERT_EQ(v.size(), 10u);
    const C::TpcItem kinds[] = {C::tkMarkAt,
                                C::tkText,
                                C::tkMoveTo,
                                C::tkLineto,
                                C::tkMoveRelPix,
                                C::tkLineRelPix,
                                C::tkLine,
                                C::tkRect,
                                C::tkRectFrame,
                                C::tkPoleCircle};
    // The common fields are checked in one loop, with the kinds in the order of the calls above,
    // so both lists must be changed together.
    for (size_t k = 0; k < v.size(); ++k) {
        EXPECT_EQ(v[k]->ItemType, kinds[k]) << k;
        EXPECT_EQ(v[k]->Color, clRed) << k;
        EXPECT_EQ(v[k]->PenStyle, psDot) << k;
        EXPECT_EQ(v[k]->ClassNum, 9) << k;
        EXPECT_EQ(v[k]->DataTag, -77) << k;
        // A frame is recorded with line width 1 whatever the current width is; the others take the
        // 3 set above.
        EXPECT_EQ(v[k]->LineWidth, kinds[k] == C::tkRectFrame ? 1 : 3) << k;
        EXPECT_EQ(c.GetItemCount(kinds[k]), 1) << k;
    }
    EXPECT_EQ(v[0]->MarkType(), 200);
    EXPECT_EQ(v[1]->TextStr(), "abcdefghijklmno");
    // The text is stored with its length in the first byte, so 15 here matches the 15 letters
    // kept.
    EXPECT_EQ(v[1]->Variant[0], 15);
    EXPECT_EQ(v[1]->TextSize(), 12);
    // The relative adders put their pixel offsets in the same two fields that hold radius and
    // angle for other kinds, negative values included.
    EXPECT_EQ(v[4]->Rad1, -9);
    EXPECT_EQ(v[4]->Phi1, 10);
    EXPECT_EQ(v[6]->Rad2(), 3);
    EXPECT_EQ(v[6]->Phi2(), 4);
    EXPECT_EQ(v[7]->FillColor(), clBlue);
    EXPECT_TRUE(v[7]->Transparent());
    EXPECT_EQ(v[8]->FillColor(), clBlue);
    EXPECT_EQ(v[8]->FrameStyle(), C::rbEmbossed);
    EXPECT_EQ(v[8]->ShadowColor(), clGreen);
    EXPECT_EQ(v[8]->HiliteColor(), clYellow);
    // The circle has no angle of its own, so its radius goes to Rad1 and Phi1 is 0. Its fill
    // colour and transparency are read through accessors other than those of the rectangle.
    EXPECT_EQ(v[9]->Rad1, 0.5);
    EXPECT_EQ(v[9]->Phi1, 0.0);
    EXPECT_EQ(v[9]->PoleFillColor(), clBlue);
    EXPECT_TRUE(v[9]->PoleTransparent());
    // Changing the style later leaves the items alone.
    c.SetDataColor(clLime);
    EXPECT_EQ(v[0]->Color, clRed);
    // Links: the first has no predecessor, the end marker follows the circle.
    EXPECT_EQ(v[0]->Prev, nullptr);
    // The end marker links back to the last item, which is how the end of the list can be followed
    // backward.
    EXPECT_EQ(v[9]->Next->Prev, v[9]);
    EXPECT_EQ(v[9]->Next->ItemType, C::tkNone);
    EXPECT_EQ(c.GetTypeOfFirstItem(), C::tkMarkAt);
    EXPECT_EQ(c.GetTypeOfLastItem(), C::tkPoleCircle);
}

TEST_F(PolChartList, NewRecordsAreZero)
{
    // A MoveTo has no use for the variant part, so any byte that is not zero would be left over
    // from elsewhere.
    c.MoveTo(1, 2);
    const TpcDrawCan& i = *c.GetFirstItemLL();
    for (uint8_t b : i.Variant)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(i.Spare29, (std::array<uint8_t, 3>{}));
    EXPECT_EQ(i.Spare38, (std::array<uint8_t, 2>{}));
}

// Writing a record back may change an item's kind. The counts per kind must follow, while the item
// keeps its place and its address.
TEST_F(PolChartList, SetItemParamsMovesTheCount)
{
    c.MarkAt(1, 1, 1);
    c.MarkAt(2, 2, 2);
    TpcDrawCan* second = c.GetLastItemLL();
    TpcDrawCan p = c.GetItemParams(second);
    p.ItemType = C::tkLine;
    p.SetRad2(9);
    // The links in the copy are cleared on purpose, to show that SetItemParams keeps the item's
    // own links; taking these would cut the list in two.
    p.Next = nullptr;
    p.Prev = nullptr;
    c.SetItemParams(second, p);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 1);
    EXPECT_EQ(c.GetItemCount(C::tkLine), 1);
    EXPECT_EQ(c.GetLastItemLL(), second);
    EXPECT_EQ(second->Prev, c.GetFirstItemLL());
    EXPECT_EQ(second->Rad2(), 9);
    // Refused: the end marker's kind, tkEverything, kinds beyond the table, the end marker.
    for (int kind : {0, 9, 13, 200}) {
        p.ItemType = static_cast<C::TpcItem>(kind);
        c.SetItemParams(second, p);
        EXPECT_EQ(second->ItemType, C::tkLine) << kind;
    }
    // The end marker must keep its kind even when the new kind is valid, because every walk
    // through the list stops at tkNone and would otherwise run on into the nil after it.
    p.ItemType = C::tkMarkAt;
    c.SetItemParams(second->Next, p);
    EXPECT_EQ(second->Next->ItemType, C::tkNone);
    // tkNotMoveTo is taken and counted.
    p.ItemType = C::tkNotMoveTo;
    // The item changes from tkLine to tkNotMoveTo, so the first count rises to 1 and the other
    // falls back to 0.
    c.SetItemParams(second, p);
    EXPECT_EQ(c.GetItemCount(C::tkNotMoveTo), 1);
    EXPECT_EQ(c.GetItemCount(C::tkLine), 0);
}

TEST_F(PolChartList, ClassOperations)
{
    c.MoveTo(1, 10);        // class 0
    c.MoveToRelPix(1, 50);  // class 0
    c.SetClassDefault(4);
    c.Line(1.5, 45, 9, 9);  // class 4
    c.MarkAt(2, 90, 3);     // class 4, on the window's corner
    c.MarkAt(3, 90, 3);     // class 4, outside
    // tkNotMoveTo selects everything except tkMoveTo. The relative move is a kind of its own and
    // is therefore marked, which leaves 0 for the first item alone.
    c.MarkAllItems(C::tkNotMoveTo, 3);
    std::vector<const TpcDrawCan*> v = Items();
    const int afterNotMoveTo[] = {0, 3, 3, 3, 3};
    for (size_t k = 0; k < v.size(); ++k)
        EXPECT_EQ(v[k]->ClassNum, afterNotMoveTo[k]) << k;
    // Two calls that must change nothing: 255 is not accepted as a new class, and tkNone selects
    // no items.
    c.MarkAllItems(C::tkLine, 255);
    c.MarkAllItems(C::tkNone, 8);
    EXPECT_EQ(v[2]->ClassNum, 3);
    // The window is put in order; bounds are inside; only the first point counts.
    EXPECT_EQ(c.MarkItemsInWindow(2, 90, 1, 0, C::tkEverything, 5), 4);
    const int afterWindow[] = {5, 5, 5, 5, 3};
    for (size_t k = 0; k < v.size(); ++k)
        EXPECT_EQ(v[k]->ClassNum, afterWindow[k]) << k;
    EXPECT_EQ(c.MarkItemsInWindow(0, 0, 9, 360, C::tkEverything, 255), 0);
    EXPECT_EQ(c.MarkItemsInWindow(0, 0, 9, 360, C::tkNone, 1), 0);
    // The wide window takes in both marks, which move to class 6. The first three items stay in
    // class 5.
    EXPECT_EQ(c.MarkItemsInWindow(0, 0, 9, 360, C::tkMarkAt, 6), 2);

    // The first mark is now in class 6, so it keeps its black while class 5 turns red.
    c.NewColorOfClassItems(clRed, 5);
    EXPECT_EQ(v[0]->Color, clRed);
    EXPECT_EQ(v[3]->Color, clBlack);
    // For recolouring, 255 stands for all classes, as the check over the whole list shows.
    c.NewColorOfClassItems(clBlue, 255);
    for (const TpcDrawCan* i : v)
        EXPECT_EQ(i->Color, clBlue);

    // 255 is an ordinary class for the removal.
    c.MarkAllItems(C::tkMoveRelPix, 254);
    TpcDrawCan params = c.GetItemParams(c.GetFirstItemLL());
    // The marking calls refuse 255, so the class is set through the item's record instead.
    params.ClassNum = 255;
    c.SetItemParams(c.GetFirstItemLL(), params);
    // Just the first item has class 255, so one item goes and not the whole list, unlike the
    // recolouring above. Class 6 then holds the two marks, and a second removal finds none.
    EXPECT_EQ(c.RemoveItemsByClass(255), 1);
    EXPECT_EQ(c.RemoveItemsByClass(6), 2);
    EXPECT_EQ(c.RemoveItemsByClass(6), 0);
    // The old vector still points at removed items, so it is fetched again before use.
    v = Items();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->ItemType, C::tkMoveRelPix);
    EXPECT_EQ(v[1]->ItemType, C::tkLine);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(c.GetItemCount(C::tkMoveTo), 0);
}

TEST_F(PolChartList, RemovalsKeepTheDrawnMark)
{
    // ShowGraf moves the drawn-up-to mark past the MoveTo, so the first item added afterwards, at
    // angle 10, is where the mark stands: the first item not yet drawn.
    c.MoveTo(1, 0);
    c.ShowGraf();
    c.DrawTo(1, 10);
    c.DrawTo(1, 20);
    EXPECT_EQ(c.DrawnUpTo()->Phi1, 10);
    c.RemoveLastItem();
    // This second removal takes the very item that the mark stands on. The mark must move on to
    // the end marker, whose back link then leads to the MoveTo.
    c.RemoveLastItem();
    EXPECT_EQ(c.DrawnUpTo()->ItemType, C::tkNone);
    EXPECT_EQ(c.DrawnUpTo()->Prev, c.GetFirstItemLL());
    c.RemoveLastItem();
    EXPECT_EQ(c.GetFirstItemLL()->ItemType, C::tkNone);
    EXPECT_EQ(c.GetFirstItemLL()->Prev, nullptr);
    // An item that is not in the list is left alone.
    TpcDrawCan stranger;
    stranger.ItemType = C::tkMarkAt;
    c.RemoveItem(&stranger);
    c.RemoveItem(nullptr);
    c.RemoveItem(c.GetFirstItemLL());  // the end marker
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
}

// Clearing resets the counts and puts the drawn-up-to mark on the end marker, which is then the
// first record again.
TEST_F(PolChartList, ClearGrafStartsAgain)
{
    c.MarkAt(1, 1, 1);
    c.PoleCircle(2);
    c.ClearGraf();
    EXPECT_EQ(c.GetLastItemLL(), nullptr);
    EXPECT_EQ(c.GetItemCount(C::tkMarkAt), 0);
    EXPECT_EQ(c.GetItemCount(C::tkPoleCircle), 0);
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    EXPECT_EQ(c.DrawnUpTo(), c.GetFirstItemLL());
}

// Random adders and removals against a vector of (kind, tag) in list order.
TEST_F(PolChartList, RandomSequencesKeepCountsAndLinks)
{
    // The fixed seed makes the sequence the same on each run, so a failing round can be repeated.
    std::mt19937 rng(20261227);
    for (int round = 0; round < 20; ++round) {
        c.ClearGraf();
        std::vector<std::pair<C::TpcItem, int32_t>> model;
        int32_t tag = 0;
        for (int step = 0; step < 300; ++step) {
            // Of the 14 operations, 0 to 9 add one item, 10 to 12 remove a single item, and 13
            // removes a class.
            const int op = static_cast<int>(rng() % 14);
            // The tag rises with every step, so it is unique within a round and identifies an item
            // even among others of its kind. Gaps from removal steps do no harm.
            c.SetDataTag(++tag);
            // Four classes keep a class removal likely to hit some items and spare others.
            c.SetClassDefault(static_cast<uint8_t>(rng() % 4));
            // Stays tkNone in the removal cases, which tells the code after the switch that
            // nothing was added.
            C::TpcItem kind = C::tkNone;
            switch (op) {
            case 0:
                kind = C::tkMarkAt, c.MarkAt(1, 2, 3);
                break;
            case 1:
                kind = C::tkText, c.Text(1, 2, 8, "t");
                break;
            case 2:
                kind = C::tkMoveTo, c.MoveTo(1, 2);
                break;
            case 3:
                kind = C::tkLineto, c.DrawTo(1, 2);
                break;
            case 4:
                kind = C::tkMoveRelPix, c.MoveToRelPix(1, 2);
                break;
            case 5:
                kind = C::tkLineRelPix, c.DrawToRelPix(1, 2);
                break;
            case 6:
                kind = C::tkLine, c.Line(1, 2, 3, 4);
                break;
            case 7:
                kind = C::tkRect, c.Rectangle(1, 2, 3, 4);
                break;
            case 8:
                kind = C::tkRectFrame, c.RectFrame(1, 2, 3, 4, C::rbRaised, 0, 0);
                break;
            case 9:
                kind = C::tkPoleCircle, c.PoleCircle(1);
                break;
            case 10:
                // On an empty list both the chart and the model have to stay as they are.
                c.RemoveFirstItem();
                if (!model.empty()) model.erase(model.begin());
                break;
            case 11:
                c.RemoveLastItem();
                if (!model.empty()) model.pop_back();
                break;
            case 12:
                if (!model.empty()) {
                    // The position is below the model's size, so the walk ends on a real item and
                    // cannot reach the end marker.
                    const size_t at = rng() % model.size();
                    TpcDrawCan* i = c.GetFirstItemLL();
                    for (size_t k = 0; k < at; ++k)
                        i = i->Next;
                    c.RemoveItem(i);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            default: {
                // The model does not store classes, so the survivors are read from the list before
                // the removal. Their number and order must then match what the chart leaves.
                const uint8_t cls = static_cast<uint8_t>(rng() % 4);
                std::vector<std::pair<C::TpcItem, int32_t>> kept;
                int32_t gone = 0;
                for (const TpcDrawCan* i = c.GetFirstItemLL(); i->ItemType != C::tkNone; i = i->Next)
                    if (i->ClassNum != cls)
                        kept.push_back({i->ItemType, i->DataTag});
                    else
                        ++gone;
                EXPECT_EQ(c.RemoveItemsByClass(cls), gone);
                model = kept;
                break;
            }
            }
            if (kind != C::tkNone) model.push_back({kind, tag});
            // Drawing at about one step in ten moves the drawn-up-to mark, so later removals meet
            // it at different places in the list.
            if (rng() % 10 == 0) c.ShowGraf();
        }
        // The walk forward, the links backward and the counts agree with the model.
        std::vector<std::pair<C::TpcItem, int32_t>> seen;
        // Starting from nil covers the empty list too: the end marker's back link and the last
        // item are then both expected to be nil.
        const TpcDrawCan* prev = nullptr;
        const TpcDrawCan* i = c.GetFirstItemLL();
        for (; i->ItemType != C::tkNone; i = i->Next) {
            EXPECT_EQ(i->Prev, prev);
            seen.push_back({i->ItemType, i->DataTag});
            prev = i;
        }
        EXPECT_EQ(i->Prev, prev);
        EXPECT_EQ(i->Next, nullptr);
        EXPECT_EQ(seen, model) << round;
        EXPECT_EQ(c.GetLastItemLL(), prev);
        // Kinds that no adder makes are expected at 0, and tkNone at 1 for the end marker.
        std::array<int32_t, C::kItemKinds> counts{};
        counts[C::tkNone] = 1;
        for (auto [k, t] : model)
            ++counts[k];
        for (size_t k = 0; k < C::kItemKinds; ++k)
            EXPECT_EQ(c.GetItemCount(static_cast<C::TpcItem>(k)), counts[k]) << k;
        // The drawn-up-to mark is an item of the list or the end marker.
        bool found = false;
        // The comparison comes before the test for the end, so the end marker itself can match. A
        // mark left on a removed item would not be met on this walk.
        for (const TpcDrawCan* j = c.GetFirstItemLL();; j = j->Next) {
            if (j == c.DrawnUpTo()) found = true;
            if (j->ItemType == C::tkNone) break;
        }
        EXPECT_TRUE(found) << round;
    }
}

}  // namespace
}  // namespace orv::test
