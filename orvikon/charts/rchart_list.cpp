// The chart's display list: the twelve adders, access to single items, removal, the
// walkers that transform, recolour, classify and search items, and the class flags.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// As a filter, 255 matches items of whatever class number. MarkAllItems and MarkItemsInWindow
// refuse it as a number to assign, so marking cannot put the wildcard on an item.
constexpr uint8_t kEveryClass = 255;
constexpr size_t kMaxItemText = 15;

// The test is not symmetric: Class is the filter and ItemClass the item's own number. Filter 255
// takes an item of class 3, but filter 3 does not take an item of class 255.
bool ClassSelects(uint8_t Class, uint8_t ItemClass)
{
    return Class == kEveryClass || Class == ItemClass;
}

}  // namespace

// Kind is a filter here, so it may be one of the values no stored item carries. tkNotMoveTo leaves
// out absolute moves only; an item of kind tkMoveRelPix still passes.
bool TCustomRChart::KindSelects(ItemType Kind, const TDrawCan& Item)
{
    switch (Kind) {
    case tkNone:
        return false;
    case tkEverything:
        return true;
    case tkNotMoveTo:
        return Item.ItemType != tkMoveTo;
    default:
        return Item.ItemType == Kind;
    }
}

// ---------------------------------------------------------------------------------------
// Adders: the end marker is filled in place with the current drawing state and a new one
// is linked behind it.

TCustomRChart::TDrawCan& TCustomRChart::NewItem(ItemType Kind, double X, double Y)
{
    // Only the fields common to the kinds are set here. The adder fills in the rest through the
    // returned reference and then calls ItemAdded.
    TDrawCan& item = list_->Append();
    item.ItemType = Kind;
    item.ClassNum = classDefault_;
    item.X1 = X;
    item.Y1 = Y;
    item.Color = dataColor_;
    item.PenStyle = penStyle_;
    item.DataTag = dataTag_;
    item.LineWidth = lineWidth_;
    return item;
}

// Second half of every adder, called last so that the item is complete before it is counted and
// the charts sharing the list are adjusted.
void TCustomRChart::ItemAdded(const TDrawCan& Item)
{
    list_->Counted(Item.ItemType);
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::MarkAt(double X, double Y, uint8_t MarkType)
{
    TDrawCan& item = NewItem(tkMarkAt, X, Y);
    item.MarkType = MarkType;
    ItemAdded(item);
}

void TCustomRChart::Text(double X, double Y, int32_t Size, const std::string& Txt)
{
    TDrawCan& item = NewItem(tkText, X, Y);
    item.Text = Txt.substr(0, kMaxItemText);
    item.TextSize = Size;
    ItemAdded(item);
}

void TCustomRChart::MoveTo(double X, double Y)
{
    ItemAdded(NewItem(tkMoveTo, X, Y));
}

void TCustomRChart::DrawTo(double X, double Y)
{
    ItemAdded(NewItem(tkLineto, X, Y));
}

void TCustomRChart::MoveToRelPix(int32_t DX, int32_t DY)
{
    // The pixel offsets go into X1 and Y1 like a world point, so code reading coordinates must
    // look at the kind first, as LLCalcExtents and FindMinMax do.
    ItemAdded(NewItem(tkMoveRelPix, DX, DY));
}

void TCustomRChart::DrawToRelPix(int32_t DX, int32_t DY)
{
    ItemAdded(NewItem(tkLineRelPix, DX, DY));
}

TCustomRChart::TDrawCan& TCustomRChart::NewItem(ItemType Kind, double X1, double Y1, double X2, double Y2)
{
    TDrawCan& item = NewItem(Kind, X1, Y1);
    item.X2 = X2;
    item.Y2 = Y2;
    if (Kind != tkLine) item.FillColor = fillColor_;  // a line has no fill
    return item;
}

void TCustomRChart::Line(double X1, double Y1, double X2, double Y2)
{
    ItemAdded(NewItem(tkLine, X1, Y1, X2, Y2));
}

void TCustomRChart::Rectangle(double X1, double Y1, double X2, double Y2)
{
    TDrawCan& item = NewItem(tkRect, X1, Y1, X2, Y2);
    // The setting is copied into the item, so a later change of FillTransparent affects only items
    // added after it.
    item.Transparent = FillTransparent;
    ItemAdded(item);
}

void TCustomRChart::RectFrame(double X1, double Y1, double X2, double Y2, TRFrameStyle FrameStyle, TColor ShadowCol,
                              TColor HiliteCol)
{
    TDrawCan& item = NewItem(tkRectFrame, X1, Y1, X2, Y2);
    item.LineWidth = 1;  // a frame is always one pixel wide
    item.FrameType = FrameStyle;
    item.ShadowCol = ShadowCol;
    item.HiliteCol = HiliteCol;
    ItemAdded(item);
}

void TCustomRChart::Bar3D(double X1, double Y1, double X2, double Y2, int32_t Depth, int32_t Angle)
{
    TDrawCan& item = NewItem(tk3DBar, X1, Y1, X2, Y2);
    item.Depth = Depth;
    // An angle outside the range is moved to the nearer limit: 200 is stored as 180 and -10 as 0.
    item.Angle = std::clamp(Angle, 0, 180);
    ItemAdded(item);
}

// X2 and Y2 hold the half axes, not a second corner, which is why the extents treat this kind on
// its own.
void TCustomRChart::Ellipse(double X, double Y, double HalfAxisX, double HalfAxisY)
{
    TDrawCan& item = NewItem(tkEllipse, X, Y, HalfAxisX, HalfAxisY);
    item.Transparent = FillTransparent;
    ItemAdded(item);
}

void TCustomRChart::Arrow(double X1, double Y1, double X2, double Y2, int32_t HeadSize)
{
    TDrawCan& item = NewItem(tkArrow, X1, Y1, X2, Y2);
    item.HeadSize = HeadSize;
    item.ArrowTransparent = FillTransparent;
    ItemAdded(item);
}

// ---------------------------------------------------------------------------------------
// Access and removal.

TCustomRChart::ItemType TCustomRChart::GetTypeOfLastItem() const
{
    return list_->Empty() ? tkNone : list_->Last()->ItemType;
}

void TCustomRChart::SetItemParams(TDrawCan* Item, const TDrawCan& Params)
{
    // The filter kinds and unknown kinds are no item; the end marker must stay one.
    if (Params.ItemType == tkNone || Params.ItemType == tkEverything || Params.ItemType == tkNotMoveTo ||
        Params.ItemType >= kItemKinds)
        return;
    // A null Next identifies the end marker, which must not be turned into an item because the
    // walkers stop at it.
    if (Item == nullptr || Item->Next == nullptr) return;
    // The old kind has to leave the count before the assignment overwrites it. Turning a line into
    // a rectangle thus lowers one count and raises the other.
    list_->Uncounted(Item->ItemType);
    // The assignment copies the links of Params too. The item's own neighbours are kept aside and
    // put back, or the chain would continue wherever Params came from.
    TDrawCan* next = Item->Next;
    TDrawCan* prev = Item->Prev;
    *Item = Params;
    Item->Next = next;
    Item->Prev = prev;
    list_->Counted(Item->ItemType);
    AdjustCanInfoOfSharedCharts();
}

// Does no membership check: callers pass an item known to be on the list, either tested with Holds
// or taken from a list that is not empty.
void TCustomRChart::Unlink(TDrawCan* Item)
{
    list_->Remove(Item);
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::RemoveItem(TDrawCan* Item)
{
    if (list_->Holds(Item)) Unlink(Item);
}

void TCustomRChart::RemoveFirstItem()
{
    if (!list_->Empty()) Unlink(list_->First());
}

void TCustomRChart::RemoveLastItem()
{
    if (!list_->Empty()) Unlink(list_->Last());
}

// Class is compared literally, so 255 removes just the items numbered 255 and does not clear the
// list. Returns how many items went.
int32_t TCustomRChart::RemoveItemsByClass(uint8_t Class)
{
    int32_t removed = 0;
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone;) {
        // Read before the removal, since i must not be followed once it has left the list.
        TDrawCan* next = i->Next;
        if (i->ClassNum == Class) {
            list_->Remove(i);
            ++removed;
        }
        i = next;
    }
    // The sharing charts are adjusted once for the whole sweep, and not at all if nothing matched.
    if (removed > 0) AdjustCanInfoOfSharedCharts();
    return removed;
}

// ---------------------------------------------------------------------------------------
// Walkers.

void TCustomRChart::ScaleItem(TDrawCan* Item, double FactorX, double OffsetX, double FactorY, double OffsetY)
{
    if (Item == nullptr || Item->ItemType == tkNone) return;
    // The factor applies before the offset: with factor 2 and offset 1, an X1 of 3 becomes 7.
    Item->X1 = FactorX * Item->X1 + OffsetX;
    Item->Y1 = FactorY * Item->Y1 + OffsetY;
    // The ellipse's half axes are transformed like a point, offset included.
    if (HasSecondPoint(Item->ItemType) || Item->ItemType == tkEllipse) {
        Item->X2 = FactorX * Item->X2 + OffsetX;
        Item->Y2 = FactorY * Item->Y2 + OffsetY;
    }
}

void TCustomRChart::ScaleAllItems(double FactorX, double OffsetX, double FactorY, double OffsetY)
{
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next)
        ScaleItem(i, FactorX, OffsetX, FactorY, OffsetY);
}

void TCustomRChart::ScaleSelectedItems(double FactorX, double OffsetX, double FactorY, double OffsetY, uint8_t Class)
{
    // Class 255 is no wildcard here.
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next)
        if (i->ClassNum == Class) ScaleItem(i, FactorX, OffsetX, FactorY, OffsetY);
}

// Changes the pen colour alone; fill, shadow and highlight colours stay. It does not repaint.
void TCustomRChart::NewColorOfClassItems(TColor Color, uint8_t Class)
{
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next)
        if (ClassSelects(Class, i->ClassNum)) i->Color = Color;
}

// Shared search behind both public variants, which differ only in the distance they pass in.
// Squared distances are enough for comparing, so one root is taken at the end.
template <class Distance>
TCustomRChart::TDrawCan* TCustomRChart::FindNearest(ItemType Kind, uint8_t Class, double& Dist,
                                                    Distance SquaredDistance) const
{
    double best = RcMaxDouble;
    TDrawCan* found = nullptr;
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next) {
        if (!KindSelects(Kind, *i) || !ClassSelects(Class, i->ClassNum)) continue;
        // Strictly nearer: of equally near items the first wins.
        const double d = SquaredDistance(*i);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    // Without a match the result is null and Dist is the root of RcMaxDouble, so callers should
    // test the pointer.
    Dist = std::sqrt(best);
    return found;
}

// Distance is measured in world units to X1, Y1 only. For a line from (0, 0) to (10, 0), a search
// at (10, 0) reports 10, not 0.
TCustomRChart::TDrawCan* TCustomRChart::FindNearestItemReal(double X, double Y, ItemType Kind, uint8_t Class,
                                                            double& Dist) const
{
    return FindNearest(Kind, Class, Dist, [X, Y](const TDrawCan& Item) {
        const double dx = Item.X1 - X, dy = Item.Y1 - Y;
        return dx * dx + dy * dy;
    });
}

// X and Y are world coordinates, but Dist comes back in pixels: an item 3 pixels across and 4 down
// from the point gives 5. The result therefore depends on the current ranges and axis scales.
TCustomRChart::TDrawCan* TCustomRChart::FindNearestItemScreen(double X, double Y, ItemType Kind, uint8_t Class,
                                                              double& Dist) const
{
    int32_t rx, ry;
    R2M(X, Y, rx, ry);
    return FindNearest(Kind, Class, Dist, [this, rx, ry](const TDrawCan& Item) {
        int32_t px, py;
        R2M(Item.X1, Item.Y1, px, py);
        // In double: pixel differences reach 2^32, their squares overflow 64 bits.
        const double dx = static_cast<double>(px) - rx, dy = static_cast<double>(py) - ry;
        return dx * dx + dy * dy;
    });
}

void TCustomRChart::MarkAllItems(ItemType Kind, uint8_t Class)
{
    if (Class == kEveryClass || Kind == tkNone) return;
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next)
        if (KindSelects(Kind, *i)) i->ClassNum = Class;
}

// The corners may come in either order, and an item exactly on the border is marked, whereas
// FindMinMax leaves the border out. Only X1, Y1 is tested, so a line starting outside the window
// is not marked even if it ends inside. Returns the number marked.
int32_t TCustomRChart::MarkItemsInWindow(double X1, double Y1, double X2, double Y2, ItemType Kind, uint8_t Class)
{
    if (Class == kEveryClass) return 0;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    if (Kind == tkNone) return 0;
    int32_t marked = 0;
    for (TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next) {
        if (!KindSelects(Kind, *i)) continue;
        if (X1 <= i->X1 && i->X1 <= X2 && Y1 <= i->Y1 && i->Y1 <= Y2) {
            i->ClassNum = Class;
            ++marked;
        }
    }
    return marked;
}

// Start may be null or the end marker; both count as no items and end up as -1..1 on each axis.
void TCustomRChart::LLCalcExtents(const TDrawCan* Start, double Margin, double& LoX, double& LoY, double& HiX,
                                  double& HiY) const
{
    // The bounds start inside out, so the first point replaces both the low and the high ones.
    LoX = LoY = RcMaxDouble;
    HiX = HiY = -RcMaxDouble;
    bool found = false;
    auto lower = [&](double X, double Y) {
        LoX = std::min(LoX, X);
        LoY = std::min(LoY, Y);
    };
    auto raise = [&](double X, double Y) {
        HiX = std::max(HiX, X);
        HiY = std::max(HiY, Y);
    };
    for (const TDrawCan* i = Start; i != nullptr && i->ItemType != tkNone; i = i->Next) {
        // Only items with a world point count as found, so pixel offsets alone give no extents.
        if (i->ItemType == tkMoveRelPix || i->ItemType == tkLineRelPix) continue;
        found = true;
        if (i->ItemType == tkEllipse) {
            lower(i->X1 - i->X2, i->Y1 - i->Y2);
            raise(i->X1 + i->X2, i->Y1 + i->Y2);
            continue;
        }
        lower(i->X1, i->Y1);
        raise(i->X1, i->Y1);
        if (HasSecondPoint(i->ItemType)) {
            // The second point may lie on either side of the first, so it is tested against both
            // bounds.
            lower(i->X2, i->Y2);
            raise(i->X2, i->Y2);
        }
    }
    if (!found) {
        LoX = LoY = HiX = HiY = 0;
    } else {
        // Margin percent of the width on each side, in log space on a logarithmic axis
        // whose extents allow it.
        auto widen = [Margin](double& Lo, double& Hi, bool Log) {
            // With a margin of 10, 1..100 becomes about 0.63..158, the same ratio on each side.
            // Bounds that are not positive have no logarithm and take the linear branch.
            if (Log && Lo > 0 && Hi > 0) {
                const double r = std::log(Hi / Lo);
                const double lo = Lo;
                Hi = lo * std::exp((Margin / 100 + 1) * r);
                Lo = lo * std::exp(-r * Margin / 100);
            } else {
                // Taken before either bound moves, so both sides grow equally: 0..200 with a
                // margin of 10 becomes -20..220.
                const double d = (Hi - Lo) * Margin / 100;
                Lo -= d;
                Hi += d;
            }
        };
        widen(LoX, HiX, logScaleX_);
        widen(LoY, HiY, logScaleY_);
    }
    // A percentage of no width adds nothing, so a single point at 5 is opened to 4..6 here.
    // ForceRange, which AutoRange feeds with these values, keeps the old axis when the bounds
    // coincide.
    if (LoX == HiX) {
        LoX -= 1;
        HiX += 1;
    }
    if (LoY == HiY) {
        LoY -= 1;
        HiY += 1;
    }
}

// Class is a plain index here, so 255 switches that one class and not all of them. The chart is
// repainted only if the flag really changes.
void TCustomRChart::SetClassVisib(uint8_t Class, bool Visible)
{
    if (classVisible_[Class] == Visible) return;
    classVisible_[Class] = Visible;
    Paint();
}

}  // namespace orv
