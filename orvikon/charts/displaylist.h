// TItemList: the doubly linked display list that the charts keep their drawing items in. It
// always ends in one end marker (an item of kind 0), is appended to in constant time by
// filling the end marker in place and allocating a fresh one, keeps a drawn-up-to mark and
// a count per kind, and never moves an item, so a host may hold item addresses. The item
// record is the chart's own; it needs the links Next and Prev and the kind field ItemType.
//
//   TItemList<TMyItem, 15> list;
//   TMyItem& item = list.Append();        // the old end marker, now before a new one
//   item.ItemType = kMyLine;              // set its fields, then
//   list.Counted(item.ItemType);          // count it
//   for (TMyItem* i = list.First(); i->ItemType != 0; i = i->Next) ...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orv {

template <class TItem, size_t KindCount>
class TItemList {
public:
    TItemList() { Reset(); }
    TItemList(const TItemList&) = delete;
    TItemList& operator=(const TItemList&) = delete;
    ~TItemList() { FreeAll(); }

    TItem* First() const { return first_; }
    TItem* End() const { return end_; }
    // The first item not yet shown: the end marker or an item appended since.
    TItem* DrawnUpTo() const { return drawn_; }
    void SetDrawnUpTo(TItem* Item) { drawn_ = Item; }
    bool Empty() const { return first_ == end_; }
    // The item before the end marker, nullptr when empty.
    TItem* Last() const { return end_->Prev; }

    // The count of a kind (the end marker's kind counts 1); 0 outside the kinds.
    int32_t Count(size_t Kind) const { return Kind < KindCount ? counts_[Kind] : 0; }
    void Counted(size_t Kind) { ++counts_[Kind]; }
    void Uncounted(size_t Kind) { --counts_[Kind]; }

    // Turns the end marker into a new item (its fields as they were: all zero) behind
    // which a new zero end marker is linked; the caller sets the fields and counts it.
    TItem& Append()
    {
        auto next = std::make_unique<TItem>();
        TItem* filled = end_;
        filled->Next = next.release();
        filled->Next->Prev = filled;
        end_ = filled->Next;
        return *filled;
    }

    // Unlinks and frees Item (not the end marker), uncounting its kind; the drawn-up-to
    // mark moves on to its successor.
    void Remove(TItem* Item)
    {
        Uncounted(Item->ItemType);
        if (drawn_ == Item) drawn_ = Item->Next;
        if (Item == first_) {
            first_ = Item->Next;
            first_->Prev = nullptr;
        } else {
            Item->Prev->Next = Item->Next;
            Item->Next->Prev = Item->Prev;
        }
        std::unique_ptr<TItem> gone(Item);
    }

    // Whether Item is one of the list's items before the end marker (a walk).
    bool Holds(const TItem* Item) const
    {
        for (const TItem* i = first_; i != end_; i = i->Next)
            if (i == Item) return true;
        return false;
    }

    // Frees every item and starts again with a lone end marker.
    void Clear()
    {
        FreeAll();
        Reset();
    }

private:
    void Reset()
    {
        first_ = end_ = drawn_ = std::make_unique<TItem>().release();
        counts_.fill(0);
        counts_[0] = 1;
    }
    void FreeAll()
    {
        for (TItem* i = first_; i != nullptr;) {
            std::unique_ptr<TItem> gone(i);
            i = i->Next;
        }
        first_ = end_ = drawn_ = nullptr;
    }

    TItem* first_ = nullptr;
    TItem* end_ = nullptr;
    TItem* drawn_ = nullptr;
    std::array<int32_t, KindCount> counts_{};
};

}  // namespace orv
