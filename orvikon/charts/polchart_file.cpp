// The polar chart's display-list files: the binary file of 80-byte records, loading it in
// place of or behind the list, and the text dump.
#include "orvikon/charts/polchart.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr size_t kRec = TpcDrawCan::kRecordSize;
using TRecord = std::array<uint8_t, kRec>;

template <class T>
void PutAt(TRecord& R, size_t Offset, const T& Value)
{
    std::memcpy(R.data() + Offset, &Value, sizeof Value);
}

template <class T>
T GetAt(const TRecord& R, size_t Offset)
{
    T v;
    std::memcpy(&v, R.data() + Offset, sizeof v);
    return v;
}

// A record read from a file back into an item, its links left alone.
void UnpackRecord(const TRecord& R, TpcDrawCan& Item)
{
    Item.Rad1 = GetAt<double>(R, 8);
    Item.Phi1 = GetAt<double>(R, 16);
    Item.Color = GetAt<TColor>(R, 24);
    Item.PenStyle = R[28];
    std::copy_n(R.begin() + 29, 3, Item.Spare29.begin());
    Item.DataTag = GetAt<int32_t>(R, 32);
    Item.LineWidth = R[36];
    Item.ClassNum = R[37];
    std::copy_n(R.begin() + 38, 2, Item.Spare38.begin());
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

std::string Point(double Rad, double Phi)
{
    return "[" + Str(Rad, 0, 4) + "/" + Str(Phi, 0, 4) + "]";
}
std::string Hex8(int32_t V)
{
    return Hex(V, 8);
}
std::string TrueFalse(bool V)
{
    return V ? "TRUE" : "FALSE";
}

}  // namespace

std::array<uint8_t, TpcDrawCan::kRecordSize> TCustomPolChart::PackRecord(const TpcDrawCan& Item, uint32_t Self)
{
    TRecord r{};
    PutAt(r, 0, Item.Next != nullptr ? Self + 1 : uint32_t{0});
    PutAt(r, 4, Item.Prev != nullptr ? Self - 1 : uint32_t{0});
    PutAt(r, 8, Item.Rad1);
    PutAt(r, 16, Item.Phi1);
    PutAt(r, 24, Item.Color);
    r[28] = Item.PenStyle;
    std::copy(Item.Spare29.begin(), Item.Spare29.end(), r.begin() + 29);
    PutAt(r, 32, Item.DataTag);
    r[36] = Item.LineWidth;
    r[37] = Item.ClassNum;
    std::copy(Item.Spare38.begin(), Item.Spare38.end(), r.begin() + 38);
    r[40] = Item.ItemType;
    std::copy(Item.Variant.begin(), Item.Variant.end(), r.begin() + TpcDrawCan::kVariantOffset);
    return r;
}

bool TCustomPolChart::SaveLinkedList(const std::string& FileName) const
{
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    uint32_t n = 1;
    for (const TpcDrawCan* i = list_.First(); i->ItemType != tkNone; i = i->Next, ++n) {
        const TRecord r = PackRecord(*i, n);
        out.write(reinterpret_cast<const char*>(r.data()), kRec);
    }
    out.close();
    return !out.fail();
}

bool TCustomPolChart::LoadLinkedList(const std::string& FileName, bool Append)
{
    if (!Append) list_.Clear();
    bool whole = false;
    std::ifstream in(FileName, std::ios::binary);
    if (in) {
        whole = true;
        TRecord r;
        while (in.read(reinterpret_cast<char*>(r.data()), kRec)) {
            if (!LoadableKind(r[40])) {
                whole = false;
                continue;
            }
            TpcDrawCan& item = list_.Append();
            UnpackRecord(r, item);
            list_.Counted(item.ItemType);
        }
        // A trailing partial record is dropped; a failed read leaves what came before.
        if (in.gcount() != 0 || in.bad()) whole = false;
    }
    Paint();
    return whole;
}

bool TCustomPolChart::SaveLinkedListASC(const std::string& FileName) const
{
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto line = [&out](const std::string& Text) { out << Text << "\r\n"; };
    // The links as item numbers: the first item is 1, nil is 0.
    auto links = [&](uint32_t N, const TpcDrawCan& Item) {
        line("self: " + Hex8(static_cast<int32_t>(N)));
        line("prev: " + Hex8(Item.Prev != nullptr ? static_cast<int32_t>(N - 1) : 0));
        line("next: " + Hex8(Item.Next != nullptr ? static_cast<int32_t>(N + 1) : 0));
    };
    uint32_t n = 1;
    const TpcDrawCan* i = list_.First();
    for (; i->ItemType != tkNone; i = i->Next, ++n) {
        line("");
        line("------ item " + std::to_string(n) + " ------");
        links(n, *i);
        const uint8_t kind = i->ItemType;
        if (kind != tkNotMoveTo) line(" elemtype: " + std::string(KindName(kind)));
        line(" startpnt: " + Point(i->Rad1, i->Phi1));
        line("    color: " + Hex8(i->Color));
        line(" penstyle: " + Hex(i->PenStyle, 2));
        line("linewidth: " + std::to_string(i->LineWidth));
        line(" classnum: " + std::to_string(i->ClassNum));
        switch (kind) {
        case tkLine:
            line(" endpoint: " + Point(i->Rad2(), i->Phi2()));
            break;
        case tkRect:
            line("   corner: " + Point(i->Rad2(), i->Phi2()));
            line("fillcolor: " + Hex8(i->FillColor()));
            line("  transp.: " + TrueFalse(i->Transparent()));
            break;
        case tkRectFrame:
            line("   corner: " + Point(i->Rad2(), i->Phi2()));
            line("fillcolor: " + Hex8(i->FillColor()));
            if (i->FrameStyle() < TpcRFrameStyleNames.size())
                line("frametype: " + std::string(TpcRFrameStyleNames[i->FrameStyle()]));
            line("shadowcol: " + Hex8(i->ShadowColor()));
            line("hilitecol: " + Hex8(i->HiliteColor()));
            break;
        case tkPoleCircle:
            line("fillcolor: " + Hex8(i->PoleFillColor()));
            line("  transp.: " + TrueFalse(i->PoleTransparent()));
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
    line("");
    line("------ item " + std::to_string(n) + " ------");
    links(n, *i);
    line(" elemtype: tkNone");
    out.close();
    return !out.fail();
}

}  // namespace orv
