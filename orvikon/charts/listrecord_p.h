// The records of the charts' display-list files: 80 bytes each, fields at fixed offsets in
// little-endian order, one record per item and no header. What the charts share of them:
// field access, reading a file's whole records, a save that replaces a file only once the
// new one is complete, and the number formats of the text dumps.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace orv::listrecord {

static_assert(std::endian::native == std::endian::little, "the records are stored in the host's byte order");

inline constexpr size_t kRecordSize = 80;
using TRecord = std::array<uint8_t, kRecordSize>;

template <class T>
void Put(TRecord& R, size_t Offset, const T& Value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(R.data() + Offset, &Value, sizeof Value);
}

template <class T>
T Get(const TRecord& R, size_t Offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    std::memcpy(&v, R.data() + Offset, sizeof v);
    return v;
}

// Hands every whole record of FileName to Take, in order. False when the file cannot be
// opened, a read fails, bytes that make no whole record trail, or Take refused a record
// (returned false; the reading goes on).
bool ReadRecords(const std::string& FileName, const std::function<bool(const TRecord&)>& Take);

// Writes the records Next gives (it returns false after the last) to a new file beside
// FileName and then puts it in FileName's place, so that a failed save leaves the old file
// as it was. False when the file cannot be written or renamed.
bool SaveRecords(const std::string& FileName, const std::function<bool(TRecord&)>& Next);

// Saves the items from First up to the end marker (kind 0), Pack(Item, N) making the
// record of item N (the first is 1); as SaveRecords.
template <class TItem, class TPack>
bool SaveItems(const std::string& FileName, const TItem* First, TPack Pack)
{
    uint32_t n = 1;
    const TItem* i = First;
    return SaveRecords(FileName, [&](TRecord& R) {
        if (i->ItemType == 0) return false;
        R = Pack(*i, n++);
        i = i->Next;
        return true;
    });
}

// Appends an item to List for each record that Accept takes, filled by Unpack and counted
// by its kind; as ReadRecords.
template <class TList, class TAccept, class TUnpack>
bool ReadItems(const std::string& FileName, TList& List, TAccept Accept, TUnpack Unpack)
{
    return ReadRecords(FileName, [&](const TRecord& R) {
        if (!Accept(R)) return false;
        auto& item = List.Append();
        Unpack(R, item);
        List.Counted(item.ItemType);
        return true;
    });
}

// The dumps' formats: "[x/y]" with four decimals, eight hexadecimal digits, TRUE or FALSE.
std::string DumpPoint(double X, double Y);
std::string DumpHex8(int32_t Value);
std::string DumpBool(bool Value);
// The lines that open an item's block in a dump, each ended by CR LF: an empty line, the
// item's number and its links as item numbers (the neighbours N - 1 and N + 1, or 0).
std::string DumpItemHead(uint32_t N, bool HasPrev, bool HasNext);
// The lines every item's block has after its kind: start point, colour, pen style, line
// width and class.
std::string DumpCommonLines(double X, double Y, int32_t Color, uint8_t PenStyle, uint8_t LineWidth, uint8_t ClassNum);
// The end marker's block: item N, the last item (N - 1) before it when there is one.
std::string DumpEndBlock(uint32_t N, bool HasPrev);

}  // namespace orv::listrecord
