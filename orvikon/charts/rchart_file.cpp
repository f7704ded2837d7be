// The chart's display-list files: the binary file of 80-byte records, loading it in place
// of or behind the list, and the text dump. The records' link fields hold item numbers
// (the first item is 1, none is 0) and every byte an item's kind does not use is zero, so
// a list always gives the same file.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "orvikon/charts/listrecord_p.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

using listrecord::Get;
using listrecord::Put;
using TRecord = listrecord::TRecord;
using C = TCustomRChart;

// Offsets within one record. Several share a byte because no kind uses both: byte 41 is the mark
// type or the text length, byte 68 a flag, a depth or a head size, byte 72 a shadow colour, an
// angle or the arrow's flag. Pack and Unpack both go by these numbers, so changing one makes
// existing files read wrongly.
constexpr size_t kKind = 40, kVariant = 41, kText = 41, kTextSize = 60, kX2 = 48, kY2 = 56, kFill = 64, kFlag = 68,
                 kShadow = 72, kHilite = 76, kDepth = 68, kAngle = 72, kHead = 68, kArrowFlag = 72;
// The length byte at 41 is followed by the characters at 42 to 56, which leaves the text size at
// 60 untouched.
constexpr size_t kMaxText = 15;

// Pack and Unpack both ask this, so a kind is written and read with the same fields. A kind added
// here also gets a second point through HasX2.
bool HasFill(uint8_t Kind)
{
    return Kind == C::tkRect || Kind == C::tkRectFrame || Kind == C::tk3DBar || Kind == C::tkEllipse ||
           Kind == C::tkArrow;
}

// Every filled kind has a second point too; tkLine is the one kind with a second point and no
// fill.
bool HasX2(uint8_t Kind)
{
    return Kind == C::tkLine || HasFill(Kind);
}

// Self is the item's own number, from which the links are worked out: item 3 with neighbours on
// both sides stores 4 at byte 0 and 2 at byte 4. This holds only while items are numbered one by
// one in list order.
TRecord Pack(const C::TDrawCan& Item, uint32_t Self)
{
    TRecord r{};
    Put(r, 0, Item.Next != nullptr ? Self + 1 : uint32_t{0});
    Put(r, 4, Item.Prev != nullptr ? Self - 1 : uint32_t{0});
    Put(r, 8, Item.X1);
    Put(r, 16, Item.Y1);
    Put(r, 24, Item.Color);
    r[28] = Item.PenStyle;
    Put(r, 32, Item.DataTag);
    r[36] = Item.LineWidth;
    r[37] = Item.ClassNum;
    const uint8_t kind = Item.ItemType;
    r[kKind] = kind;
    if (kind == C::tkMarkAt) r[kVariant] = Item.MarkType;
    if (kind == C::tkText) {
        // A longer text is cut, so 20 characters are stored as 15 with length 15, a record that
        // Loadable still accepts.
        const size_t n = std::min(Item.Text.size(), kMaxText);
        r[kText] = static_cast<uint8_t>(n);
        std::copy_n(Item.Text.begin(), n, r.begin() + kText + 1);
        Put(r, kTextSize, Item.TextSize);
    }
    if (HasX2(kind)) {
        Put(r, kX2, Item.X2);
        Put(r, kY2, Item.Y2);
    }
    if (HasFill(kind)) Put(r, kFill, Item.FillColor);
    // These cases reuse bytes 68 to 79 in different ways, and the switch in Unpack must mirror
    // them. A kind without a case leaves them zero.
    switch (kind) {
    case C::tkRect:
    case C::tkEllipse:
        r[kFlag] = Item.Transparent ? 1 : 0;
        break;
    case C::tkRectFrame:
        r[kFlag] = Item.FrameType;
        Put(r, kShadow, Item.ShadowCol);
        Put(r, kHilite, Item.HiliteCol);
        break;
    case C::tk3DBar:
        Put(r, kDepth, Item.Depth);
        Put(r, kAngle, Item.Angle);
        break;
    case C::tkArrow:
        Put(r, kHead, Item.HeadSize);
        r[kArrowFlag] = Item.ArrowTransparent ? 1 : 0;
        break;
    default:
        break;
    }
    return r;
}

// Whether the list can take the record: a kind of the count table other than the end
// marker's, and a text that fits its field.
bool Loadable(const TRecord& R)
{
    const uint8_t kind = R[kKind];
    if (kind == C::tkNone || kind >= C::kItemKinds) return false;
    // The length byte can hold up to 255, and Unpack copies that many characters from byte 42:
    // more than 15 would take in bytes outside the text field, more than 38 would run off the
    // 80-byte record.
    return kind != C::tkText || R[kText] <= kMaxText;
}

// The record's fields into a fresh item; the fields its kind does not use stay zero.
void Unpack(const TRecord& R, C::TDrawCan& Item)
{
    // The link numbers at bytes 0 and 4 are not used here, so an item's neighbours do not come
    // from this function.
    Item.X1 = Get<double>(R, 8);
    Item.Y1 = Get<double>(R, 16);
    Item.Color = Get<TColor>(R, 24);
    Item.PenStyle = static_cast<TPenStyle>(R[28]);
    Item.DataTag = Get<int32_t>(R, 32);
    Item.LineWidth = R[36];
    Item.ClassNum = R[37];
    const uint8_t kind = R[kKind];
    Item.ItemType = static_cast<C::ItemType>(kind);
    if (kind == C::tkMarkAt) Item.MarkType = R[kVariant];
    if (kind == C::tkText) {
        // Relies on Loadable having refused lengths above 15.
        Item.Text.assign(reinterpret_cast<const char*>(R.data() + kText + 1), R[kText]);
        Item.TextSize = Get<int32_t>(R, kTextSize);
    }
    if (HasX2(kind)) {
        Item.X2 = Get<double>(R, kX2);
        Item.Y2 = Get<double>(R, kY2);
    }
    if (HasFill(kind)) Item.FillColor = Get<TColor>(R, kFill);
    switch (kind) {
    case C::tkRect:
    case C::tkEllipse:
        // Any nonzero byte counts as true, but Pack writes 1, so a flag read as 2 is saved again
        // as 1.
        Item.Transparent = R[kFlag] != 0;
        break;
    case C::tkRectFrame:
        Item.FrameType = static_cast<TRFrameStyle>(R[kFlag]);
        Item.ShadowCol = Get<TColor>(R, kShadow);
        Item.HiliteCol = Get<TColor>(R, kHilite);
        break;
    case C::tk3DBar:
        Item.Depth = Get<int32_t>(R, kDepth);
        Item.Angle = Get<int32_t>(R, kAngle);
        break;
    case C::tkArrow:
        Item.HeadSize = Get<int32_t>(R, kHead);
        Item.ArrowTransparent = R[kArrowFlag] != 0;
        break;
    default:
        break;
    }
}

// The dump's name of a kind; empty for the filters and kinds beyond the table.
std::string_view KindName(uint8_t Kind)
{
    // Indexed by the kind's number, so the order must follow the item kinds. The empty places keep
    // tkMoveRelPix at 12.
    static constexpr std::array<std::string_view, C::kItemKinds> names = {"tkNone",
                                                                          "tkMarkAt",
                                                                          "tkLine",
                                                                          "tkLineTo",
                                                                          "tkRect",
                                                                          "tkRectFrame",
                                                                          "tk3DBar",
                                                                          "tkText",
                                                                          "tkMoveTo",
                                                                          "tkEllipse",
                                                                          "",
                                                                          "",
                                                                          "tkMoveRelPix",
                                                                          "tkLineRelPix",
                                                                          "tkArrow"};
    return Kind < names.size() ? names[Kind] : std::string_view{};
}

// Indexed by the frame style's number.
constexpr std::array<std::string_view, 4> kFrameNames = {"rbLowered", "rbRaised", "rbEmbossed", "rbEngraved"};

}  // namespace

bool TCustomRChart::SaveLinkedList(const std::string& FileName) const
{
    return listrecord::SaveItems(FileName, list_->First(), Pack);
}

bool TCustomRChart::LoadLinkedList(const std::string& FileName, bool Append)
{
    // The old items go before the file is opened, so a failed load does not bring them back.
    if (!Append) list_->Clear();
    const bool whole = listrecord::ReadItems(FileName, *list_, Loadable, Unpack);
    // Done even when whole is false, because the list may have changed already.
    AdjustCanInfoOfSharedCharts();
    Paint();
    return whole;
}

bool TCustomRChart::SaveLinkedListASC(const std::string& FileName) const
{
    using listrecord::DumpBool;
    using listrecord::DumpHex8;
    using listrecord::DumpPoint;
    // Binary mode keeps the CR LF pairs as written; text mode on Windows would turn each into CR
    // CR LF.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto line = [&out](const std::string& Text) { out << Text << "\r\n"; };
    uint32_t n = 1;
    const TDrawCan* i = list_->First();
    // The end marker stops the walk, so an empty list skips the loop. Afterwards i is the marker
    // and n its number: 4 after three items.
    for (; i->ItemType != tkNone; i = i->Next, ++n) {
        out << listrecord::DumpItemHead(n, i->Prev != nullptr, i->Next != nullptr);
        const uint8_t kind = i->ItemType;
        const std::string_view name = KindName(kind);
        // Labels are padded to nine characters so that the colons line up.
        if (!name.empty()) line(" elemtype: " + std::string(name));
        out << listrecord::DumpCommonLines(i->X1, i->Y1, i->Color, i->PenStyle, i->LineWidth, i->ClassNum);
        const std::string second = DumpPoint(i->X2, i->Y2);
        const std::string fill = "fillcolor: " + DumpHex8(i->FillColor);
        switch (kind) {
        case tkMarkAt:
            line(" marktype: " + std::to_string(i->MarkType));
            break;
        case tkLine:
            line(" endpoint: " + second);
            break;
        case tkRect:
            line("   corner: " + second);
            line(fill);
            line("  transp.: " + DumpBool(i->Transparent));
            break;
        case tkRectFrame:
            line("   corner: " + second);
            line(fill);
            // A style read from a file is not range-checked, so one beyond the four names gets no
            // line.
            if (i->FrameType < kFrameNames.size()) line("frametype: " + std::string(kFrameNames[i->FrameType]));
            line("shadowcol: " + DumpHex8(i->ShadowCol));
            line("hilitecol: " + DumpHex8(i->HiliteCol));
            break;
        case tk3DBar:
            line(" endpoint: " + second);
            line(fill);
            line("    depth: " + std::to_string(i->Depth));
            line("    angle: " + std::to_string(i->Angle));
            break;
        case tkText:
            line("     text: '" + i->Text + "'");
            line("     size: " + std::to_string(i->TextSize));
            break;
        case tkEllipse:
            // An ellipse keeps its half-axes in X2 and Y2, not a second point.
            line(" halfaxes: " + Str(i->X2, 0, 4) + " " + Str(i->Y2, 0, 4));
            line(fill);
            line("  transp.: " + DumpBool(i->Transparent));
            break;
        case tkArrow:
            line("    arrow: " + second);
            line(fill);
            line("  transp.: " + DumpBool(i->ArrowTransparent));
            line(" headsize: " + std::to_string(i->HeadSize));
            break;
        default:
            break;
        }
    }
    out << listrecord::DumpEndBlock(n, i->Prev != nullptr);
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the test
    // that follows.
    out.close();
    return !out.fail();
}

}  // namespace orv
