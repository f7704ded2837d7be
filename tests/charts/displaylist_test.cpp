// The charts' item list on a small item record of its own: the end marker, constant-time
// append at stable addresses, removal with the drawn-up-to mark, counts and clearing.
#include "orvikon/charts/displaylist.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::test {
namespace {

struct TItem {
    TItem* Next = nullptr;
    TItem* Prev = nullptr;
    uint8_t ItemType = 0;
    int Value = 0;
};
using TList = TItemList<TItem, 4>;

// The values of the items from the first up to the end marker, checking the links.
std::vector<int> Values(const TList& L)
{
    std::vector<int> v;
    EXPECT_EQ(L.First()->Prev, nullptr);
    for (TItem* i = L.First(); i != L.End(); i = i->Next) {
        EXPECT_EQ(i->Next->Prev, i);
        v.push_back(i->Value);
    }
    EXPECT_EQ(L.End()->Next, nullptr);
    EXPECT_EQ(L.End()->ItemType, 0);
    return v;
}

TItem& Add(TList& L, uint8_t Kind, int Value)
{
    TItem& i = L.Append();
    i.ItemType = Kind;
    i.Value = Value;
    L.Counted(Kind);
    return i;
}

TEST(ItemList, ANewListIsALoneEndMarker)
{
    TList l;
    EXPECT_TRUE(l.Empty());
    EXPECT_EQ(l.First(), l.End());
    EXPECT_EQ(l.DrawnUpTo(), l.End());
    EXPECT_EQ(l.Last(), nullptr);
    EXPECT_EQ(l.Count(0), 1);
    EXPECT_EQ(l.Count(1), 0);
    EXPECT_EQ(l.Count(4), 0);  // beyond the kinds
}

TEST(ItemList, AppendFillsTheEndMarkerAndKeepsAddresses)
{
    TList l;
    TItem* marker = l.End();
    TItem& a = Add(l, 1, 10);
    EXPECT_EQ(&a, marker);  // the old end marker became the item
    TItem& b = Add(l, 2, 20);
    Add(l, 1, 30);
    EXPECT_EQ(Values(l), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(l.First(), &a);
    EXPECT_EQ(a.Next, &b);
    EXPECT_EQ(l.Count(1), 2);
    EXPECT_EQ(l.Count(2), 1);
    EXPECT_EQ(l.End()->Value, 0);  // the new end marker is cleared
}

TEST(ItemList, RemovalRelinksAndMovesTheDrawnMark)
{
    struct TCase {
        int Remove;  // index of the item removed
        int Drawn;   // index of the drawn-up-to mark before (3: the end marker)
        std::vector<int> Left;
        int DrawnValueAfter;  // 0: the end marker
    } cases[] = {
        {0, 3, {20, 30}, 0},
        {1, 3, {10, 30}, 0},
        {2, 3, {10, 20}, 0},
        {1, 1, {10, 30}, 30},
        {2, 2, {10, 20}, 0},
        {0, 0, {20, 30}, 20},
    };
    for (const TCase& c : cases) {
        TList l;
        TItem* items[4] = {&Add(l, 1, 10), &Add(l, 2, 20), &Add(l, 3, 30), nullptr};
        items[3] = l.End();
        l.SetDrawnUpTo(items[c.Drawn]);
        uint8_t kind = items[c.Remove]->ItemType;
        l.Remove(items[c.Remove]);
        EXPECT_EQ(Values(l), c.Left) << c.Remove;
        EXPECT_EQ(l.DrawnUpTo()->Value, c.DrawnValueAfter) << c.Remove;
        EXPECT_EQ(l.Count(kind), 0) << c.Remove;
        EXPECT_TRUE(l.Holds(l.First()));
        EXPECT_FALSE(l.Holds(l.End()));
    }
}

TEST(ItemList, ClearLeavesAnEmptyList)
{
    TList l;
    for (int i = 0; i < 100; ++i)
        Add(l, 3, i);
    l.Clear();
    EXPECT_TRUE(l.Empty());
    EXPECT_EQ(l.Count(3), 0);
    EXPECT_EQ(l.Count(0), 1);
    EXPECT_EQ(l.DrawnUpTo(), l.End());
}

}  // namespace
}  // namespace orv::test
