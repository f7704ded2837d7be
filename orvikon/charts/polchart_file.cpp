// The polar chart's display-list files: the binary file of 80-byte records, loading it in
// place of or behind the list, and the text dump.
#include "orvikon/charts/polchart.h"

#include <fstream>

#include "orvikon/charts/listrecord_p.h"

namespace orv {

namespace {

using listrecord::Get;
using listrecord::Put;
using TRecord = listrecord::TRecord;
// PackRecord's array and the TRecord of the shared list code have to be one type; a differing size
// stops the build here.
static_assert(TpcDrawCan::kRecordSize == listrecord::kRecordSize);

// A record read from a file back into an item, its links left alone.
void UnpackRecord(const TRecord& R, TpcDrawCan& Item)
{
    // The offsets mirror those in PackRecord, and a change to one needs the same change in the
    // other. Bytes 0 to 7 hold the saved links and are skipped, since the list sets its own.
    Item.Rad1 = Get<double>(R, 8);
    Item.Phi1 = Get<double>(R, 16);
    Item.Color = Get<TColor>(R, 24);
    Item.PenStyle = R[28];
    // The spare bytes are carried along in both directions, so loading and saving again keeps
    // them.
    std::copy_n(R.begin() + 29, 3, Item.Spare29.begin());
    Item.DataTag = Get<int32_t>(R, 32);
    Item.LineWidth = R[36];
    Item.ClassNum = R[37];
    std::copy_n(R.begin() + 38, 2, Item.Spare38.begin());
    // The cast checks nothing itself; LoadLinkedList passes LoadableKind along as the test for
    // this byte.
    Item.ItemType = static_cast<TpcTypes::TpcItem>(R[40]);
    std::copy_n(R.begin() + TpcDrawCan::kVariantOffset, Item.Variant.size(), Item.Variant.begin());
}

// The kinds a loaded record may have: the item kinds and tkNotMoveTo, which an edit may
// give an item. The end marker's kind and tkEverything would break the list.
bool LoadableKind(uint8_t Kind)
{
    return Kind != TpcTypes::tkNone && Kind != TpcTypes::tkEverything && Kind < TpcTypes::kItemKinds;
}

std::string_view KindName(uint8_t Kind)
{
    // A kind's number is its index here, so the order has to follow the enumeration. A number past
    // the table gives an empty name.
    static constexpr std::array<std::string_view, TpcTypes::kItemKinds> names = {"tkNone",
                                                                                 "tkMarkAt",
                                                                                 "tkLine",
                                                                                 "tkLineTo",
                                                                                 "tkRect",
                                                                                 "tkRectFrame",
                                                                                 "tkText",
                                                                                 "tkMoveTo",
                                                                                 "tkPoleCircle",
                                                                                 "",
                                                                                 "",
                                                                                 "tkMoveRelPix",
                                                                                 "tkLineRelPix"};
    return Kind < names.size() ? names[Kind] : std::string_view{};
}

}  // namespace

std::array<uint8_t, TpcDrawCan::kRecordSize> TCustomPolChart::PackRecord(const TpcDrawCan& Item, uint32_t Self)
{
    // Zeroed first, so a byte that no line below sets is saved as 0.
    TRecord r{};
    // Links are saved as record numbers, not addresses, with 0 for no neighbour. An item with Self
    // 5 between two others gets 6 and 4.
    Put(r, 0, Item.Next != nullptr ? Self + 1 : uint32_t{0});
    Put(r, 4, Item.Prev != nullptr ? Self - 1 : uint32_t{0});
    Put(r, 8, Item.Rad1);
    Put(r, 16, Item.Phi1);
    Put(r, 24, Item.Color);
    r[28] = Item.PenStyle;
    std::copy(Item.Spare29.begin(), Item.Spare29.end(), r.begin() + 29);
    Put(r, 32, Item.DataTag);
    r[36] = Item.LineWidth;
    r[37] = Item.ClassNum;
    std::copy(Item.Spare38.begin(), Item.Spare38.end(), r.begin() + 38);
    r[40] = Item.ItemType;
    std::copy(Item.Variant.begin(), Item.Variant.end(), r.begin() + TpcDrawCan::kVariantOffset);
    return r;
}

bool TCustomPolChart::SaveLinkedList(const std::string& FileName) const
{
    return listrecord::SaveItems(FileName, list_.First(), PackRecord);
}

bool TCustomPolChart::LoadLinkedList(const std::string& FileName, bool Append)
{
    // The list is emptied before the file is read, so without Append the old items are gone even
    // when reading fails.
    if (!Append) list_.Clear();
    const bool whole = listrecord::ReadItems(
        FileName, list_, [](const TRecord& R) { return LoadableKind(R[40]); }, UnpackRecord);
    // Painted whatever the result, so the screen shows what the list now holds.
    Paint();
    return whole;
}

bool TCustomPolChart::SaveLinkedListASC(const std::string& FileName) const
{
    // Binary mode keeps the library from translating the line ends, which are written out as
    // "\r\n" below.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto line = [&out](const std::string& Text) { out << Text << "\r\n"; };
    // Items are numbered from 1. After the loop n is the end marker's number: 3 for a list of two
    // items, 1 for an empty one.
    uint32_t n = 1;
    const TpcDrawCan* i = list_.First();
    // The list ends in an item of kind tkNone, not in a null pointer. The loop stops on that item,
    // and the end block still needs its Prev.
    for (; i->ItemType != tkNone; i = i->Next, ++n) {
        out << listrecord::DumpItemHead(n, i->Prev != nullptr, i->Next != nullptr);
        const uint8_t kind = i->ItemType;
        // An item may carry tkNotMoveTo after an edit or a load; its type line is left out.
        if (kind != tkNotMoveTo) line(" elemtype: " + std::string(KindName(kind)));
        out << listrecord::DumpCommonLines(i->Rad1, i->Phi1, i->Color, i->PenStyle, i->LineWidth, i->ClassNum);
        // Which fields the variant bytes hold depends on the kind, so each case reads only its
        // own. Kinds with nothing beyond the common lines, such as tkMoveTo, take the default.
        switch (kind) {
        case tkLine:
            line(" endpoint: " + listrecord::DumpPoint(i->Rad2(), i->Phi2()));
            break;
        case tkRect:
            line("   corner: " + listrecord::DumpPoint(i->Rad2(), i->Phi2()));
            line("fillcolor: " + listrecord::DumpHex8(i->FillColor()));
            line("  transp.: " + listrecord::DumpBool(i->Transparent()));
            break;
        case tkRectFrame:
            line("   corner: " + listrecord::DumpPoint(i->Rad2(), i->Phi2()));
            line("fillcolor: " + listrecord::DumpHex8(i->FillColor()));
            // A loaded record can hold any byte here, so the index is tested and the line left out
            // when no name exists.
            if (i->FrameStyle() < TpcRFrameStyleNames.size())
                line("frametype: " + std::string(TpcRFrameStyleNames[i->FrameStyle()]));
            line("shadowcol: " + listrecord::DumpHex8(i->ShadowColor()));
            line("hilitecol: " + listrecord::DumpHex8(i->HiliteColor()));
            break;
        case tkPoleCircle:
            line("fillcolor: " + listrecord::DumpHex8(i->PoleFillColor()));
            line("  transp.: " + listrecord::DumpBool(i->PoleTransparent()));
            break;
        case tkText:
            line("     text: '" + i->TextStr() + "'");
            line("     size: " + std::to_string(i->TextSize()));
            break;
        case tkMarkAt:
            line(" marktype: " + std::to_string(i->MarkType()));
            break;
        default:
            break;
        }
    }
    out << listrecord::DumpEndBlock(n, i->Prev != nullptr);
    // Closing flushes the buffer, so a write error may show only now; the result has to be read
    // after it.
    out.close();
    return !out.fail();
}

}  // namespace orv
