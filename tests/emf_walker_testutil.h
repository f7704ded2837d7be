// An enhanced-metafile record walker for the tests: it reads a file's records one by one and
// checks its frame (sizes, alignment, the header's counts, EOF last, object handles), and
// the little-endian field readers it uses.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace orvtest::emf {

using Bytes = std::vector<uint8_t>;

// Record types and stock objects as the format numbers them.
enum : uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetPixel = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetRop2 = 20,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kIntersectClip = 30,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kSelectClipRegion = 75,
    kStretchDIBits = 81,
    kCreateFont = 82,
    kTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
};
constexpr uint32_t kStockObject = 0x80000000u;

inline uint32_t U32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t I32(const Bytes& b, size_t at)
{
    return static_cast<int32_t>(U32(b, at));
}
inline uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct TRecordAt {
    uint32_t Type;
    size_t At;
    uint32_t Size;
    // The record's 32-bit field number i (0 is the type, 1 the size).
    uint32_t Field(const Bytes& b, size_t i) const { return U32(b, At + 4 * i); }
};

// Walks a file record by record and checks its frame: sizes, alignment, the header's
// counts, the EOF record last and the object handles. Problems are listed, not thrown.
struct TWalk {
    std::vector<TRecordAt> Records;
    std::vector<std::string> Problems;
    uint32_t Handles = 0;

    explicit TWalk(const Bytes& b)
    {
        if (b.size() < 88 || U32(b, 0) != kHeader) {
            Problems.push_back("no header");
            return;
        }
        if (U32(b, 40) != 0x464D4520) Problems.push_back("signature");
        Handles = U16(b, 56);
        size_t at = 0;
        while (at < b.size()) {
            if (b.size() - at < 8) {
                Problems.push_back("a record's head is cut off at " + std::to_string(at));
                return;
            }
            const uint32_t type = U32(b, at), size = U32(b, at + 4);
            if (size < 8 || size % 4 != 0 || size > b.size() - at) {
                Problems.push_back("bad size " + std::to_string(size) + " at " + std::to_string(at));
                return;
            }
            Records.push_back({type, at, size});
            at += size;
        }
        if (U32(b, 48) != b.size()) Problems.push_back("nBytes");
        if (U32(b, 52) != Records.size()) Problems.push_back("nRecords");
        if (Records.back().Type != kEof) Problems.push_back("the last record is not EOF");
        for (size_t i = 1; i + 1 < Records.size(); ++i)
            if (Records[i].Type == kHeader || Records[i].Type == kEof)
                Problems.push_back("header or EOF inside, record " + std::to_string(i));
        CheckHandles(b);
    }

    void CheckHandles(const Bytes& b)
    {
        std::set<uint32_t> live;
        for (const TRecordAt& r : Records) {
            const uint32_t h = r.Size >= 12 ? r.Field(b, 2) : 0;
            switch (r.Type) {
            case kCreatePen:
            case kCreateBrush:
            case kCreateFont:
                if (h == 0 || h >= Handles) Problems.push_back("handle " + std::to_string(h) + " beyond nHandles");
                if (!live.insert(h).second) Problems.push_back("handle " + std::to_string(h) + " created twice");
                break;
            case kSelectObject:
                if ((h & kStockObject) == 0 && live.count(h) == 0)
                    Problems.push_back("selects dead handle " + std::to_string(h));
                break;
            case kDeleteObject:
                if (live.erase(h) == 0) Problems.push_back("deletes dead handle " + std::to_string(h));
                break;
            default:
                break;
            }
        }
    }

    std::vector<uint32_t> Types() const
    {
        std::vector<uint32_t> t;
        for (const TRecordAt& r : Records)
            t.push_back(r.Type);
        return t;
    }
    // The records between the header and EOF of one type.
    std::vector<TRecordAt> OfType(uint32_t type) const
    {
        std::vector<TRecordAt> out;
        for (const TRecordAt& r : Records)
            if (r.Type == type) out.push_back(r);
        return out;
    }
};

inline std::string Problems(const TWalk& w)
{
    std::string s;
    for (const std::string& p : w.Problems)
        s += p + "; ";
    return s;
}

}  // namespace orvtest::emf
