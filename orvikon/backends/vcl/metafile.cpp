/*
 * Records drawing as an enhanced metafile in memory. A drawing method first has the recorder write
 * the state the player lacks (clip, pen, brush, font, modes), then appends its own record; mapping
 * changes are recorded as they are made and passed on to the base canvas. The recorder keeps a
 * model of the playing device, so unchanged state is not written twice. EndRecording closes the
 * stream, fills in the header whose space was reserved at the start, hands the bytes to the target
 * if there is one, and begins a fresh recorder. The finished metafile can then be saved or put on
 * a clipboard.
 */
#include "orvikon/backends/vcl/metafile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "orvikon/backends/raster/fonttext_p.h"
#include "orvikon/backends/raster/raster_p.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"

namespace orv::vcl {

namespace {

// Record types of the enhanced-metafile format.
enum TRecordType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETROP2 = 20,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    // The 16 forms store a point in 4 bytes instead of 8; WritePoly chooses between the two.
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x00010000;
// Must equal the length of the header Finish builds: 88 base bytes, 12 for the pixel format and 8
// for the micrometres. That header is copied over space reserved with this constant.
constexpr uint32_t kHeaderSize = 108;  // with the pixel-format fields and szlMicrometers
constexpr uint32_t TRANSPARENT = 1, OPAQUE = 2;
constexpr uint32_t RGN_COPY = 5;
constexpr uint32_t GM_COMPATIBLE = 1;
constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;
constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr int32_t kFaceNameLength = 32;  // UTF-16 units with the terminating zero
// The LogFontPanose tail after LOGFONTW: full name, style, five 32-bit fields, the
// vendor's code, the culture, PANOSE and padding, all left zero.
constexpr size_t kPanoseTailSize = 128 + 64 + 4 * 6 + 10 + 2;

// R2_ codes of the pen modes, in TPenMode's order.
constexpr std::array<uint32_t, 16> kRop2 = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};

uint32_t ColorRef(TColor color)
{
    // The file holds plain colour values, so a system colour is resolved while recording, not on
    // the machine that plays the picture.
    return static_cast<uint32_t>(raster::VclColorToRGB(color));
}

// x * 2540 / ppi (pixels to 0.01 mm), rounded half up; x >= 0.
int32_t HundredthsMm(int64_t x, int32_t ppi)
{
    // 96 pixels at 96 ppi give (243840 + 48) / 96 = 2540, one inch. The sum is 64-bit and the
    // result capped at INT32_MAX; ppi must be at least 1.
    return static_cast<int32_t>(std::min<int64_t>((x * 2540 + ppi / 2) / ppi, INT32_MAX));
}

// Little-endian words of one file; every record is a whole number of 32-bit words.
class TRecordWriter {
public:
    // Writes the type and a zero size that End patches once the length is known. Only one start is
    // remembered, so a record must be ended before the next begins.
    void Begin(uint32_t type)
    {
        start_ = bytes_.size();
        U32(type);
        U32(0);
    }
    void End()
    {
        // Padding comes before the size is patched, because the size includes it: 8 bytes of type
        // and size plus 5 of data are filled up to 16, and 16 is stored.
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
        Patch(start_ + 4, static_cast<uint32_t>(bytes_.size() - start_));
        ++records_;
    }
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v)
    {
        // Shifts instead of a memory copy give little-endian output whatever the host's byte
        // order.
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        uint32_t bits = 0;
        // Copies the bit pattern, not the numeric value; going through U32 then gives it the
        // file's byte order.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void Rect(const TRect& r)
    {
        I32(r.Left);
        I32(r.Top);
        I32(r.Right);
        I32(r.Bottom);
    }
    void Patch(size_t at, uint32_t v)
    {
        // Overwrites four bytes already written and never grows the buffer, so at + 4 must not
        // exceed its size.
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
    // A record of 32-bit fields only.
    template <typename... Fields>
    void Record(uint32_t type, Fields... fields)
    {
        // The fold writes the fields in argument order. Negative values keep their
        // two's-complement pattern: -1 goes out as FFFFFFFF.
        Begin(type);
        (U32(static_cast<uint32_t>(fields)), ...);
        End();
    }

    size_t Size() const { return bytes_.size(); }
    uint32_t Records() const { return records_; }
    // Moves the buffer out, so Size() must be read before this call, and the writer is finished
    // afterwards.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    // Offset of the current record's type; its size field lies 4 bytes further.
    size_t start_ = 0;
    uint32_t records_ = 0;
};

// This and the next two structs hold just the values that go into the create records. Two equal
// ones mean the object the player has selected can stay, which is what the Sync methods test.
struct TLogPen {
    uint32_t Style;
    int32_t Width;
    uint32_t Color;
    friend bool operator==(const TLogPen&, const TLogPen&) = default;
};

struct TLogBrush {
    uint32_t Style;
    uint32_t Color;
    uint32_t Hatch;
    friend bool operator==(const TLogBrush&, const TLogBrush&) = default;
};

struct TLogFont {
    int32_t Height;
    int32_t Weight;
    uint8_t Italic, Underline, StrikeOut, PitchAndFamily;
    std::array<char16_t, kFaceNameLength> FaceName;
    friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

// A negative width is recorded as 0, which GDI draws one pixel wide whatever the mapping.
TLogPen LogPenOf(const TPen& pen)
{
    // The pen styles' ordinals are the PS_ codes.
    return {pen.Style(), std::max(0, pen.Width()), ColorRef(pen.Color())};
}

TLogBrush LogBrushOf(const TBrush& brush)
{
    const TBrushStyle s = brush.Style();
    if (s == bsSolid) return {BS_SOLID, ColorRef(brush.Color()), 0};
    // Colour and hatch are zeroed so that clear brushes of different colours compare equal and
    // cause no new object.
    if (s == bsClear) return {BS_NULL, 0, 0};
    // bsHorizontal .. bsDiagCross are HS_HORIZONTAL .. HS_DIAGCROSS.
    return {BS_HATCHED, ColorRef(brush.Color()), static_cast<uint32_t>(s - bsHorizontal)};
}

// Compares without regard to case; WriteText uses the answer to choose how character codes map to
// UTF-16.
bool IsSymbolFont(const TFont& font)
{
    std::string name = font.Name();
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return LowerCaseChar(c); });
    return name == "symbol";
}

TLogFont LogFontOf(const TFont& font)
{
    // Zeroing the whole struct matters: equality covers all 32 units of FaceName, including those
    // after a short name.
    TLogFont f{};
    f.Height = font.Height();
    f.Weight = font.Style().Contains(fsBold) ? 700 : 400;
    f.Italic = font.Style().Contains(fsItalic);
    f.Underline = font.Style().Contains(fsUnderline);
    f.StrikeOut = font.Style().Contains(fsStrikeOut);
    constexpr std::array<uint8_t, 3> kPitch = {0, 2, 1};  // DEFAULT_, VARIABLE_, FIXED_PITCH
    f.PitchAndFamily = kPitch[font.Pitch()];
    const std::string& name = font.Name();
    // At most 31 characters are taken, so the last unit remains the terminating zero.
    const size_t n = std::min<size_t>(name.size(), kFaceNameLength - 1);
    for (size_t i = 0; i < n; ++i)
        f.FaceName[i] = static_cast<char16_t>(raster::CharFromCp1252(static_cast<unsigned char>(name[i]), false));
    return f;
}

// The device pixels a logical rectangle's corners reach, inclusive as the records' bounds
// are.
TRect InclusiveBox(const orv::TCanvas& canvas, std::span<const TPoint> points)
{
    // Starts inverted so that the first point sets all four sides. With no points it would stay
    // inverted, so callers pass at least one.
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (TPoint p : points) {
        const TPoint d = canvas.LPtoDP(p);
        box = {std::min(box.Left, d.X), std::min(box.Top, d.Y), std::max(box.Right, d.X), std::max(box.Bottom, d.Y)};
    }
    return box;
}

TRect InclusiveBox(const orv::TCanvas& canvas, const TRect& r)
{
    const TRect n = NormalizedRect(r);
    const TPoint corners[2] = {{n.Left, n.Top}, {n.Right, n.Bottom}};
    TRect box = InclusiveBox(canvas, corners);
    // Right and bottom edges of a rectangle are exclusive but record bounds are inclusive: with no
    // scaling, a 10 by 10 rectangle at the origin gives 0, 0, 9, 9. The test keeps a box without
    // extent from turning inverted.
    if (box.Right > box.Left) --box.Right;
    if (box.Bottom > box.Top) --box.Bottom;
    return box;
}

bool FitsInt16(std::span<const TPoint> points)
{
    return std::all_of(points.begin(), points.end(), [](TPoint p) {
        return p.X >= INT16_MIN && p.X <= INT16_MAX && p.Y >= INT16_MIN && p.Y <= INT16_MAX;
    });
}

}  // namespace

// The file being written and the state of the device context that plays it: the selected
// objects, the handle table, the modes, the current position and the clip rectangle. State
// records are written only when a primitive needs a state the player does not have.
class TMetafileCanvas::TRecorder {
public:
    // What a primitive draws with.
    enum TUse : uint8_t { uLine, uShape, uFill, uText, uImage, uPixel };

    TRecorder(TMetafileCanvas& canvas, int32_t width, int32_t height) : canvas_(canvas), width_(width), height_(height)
    {
        // Reserves the header's 108 bytes, 8 from Begin and 100 zeros, so that Finish can
        // overwrite them without moving the body. End counts the header as a record, hence the
        // minus one in BodyRecords.
        out_.Begin(EMR_HEADER);
        out_.Zeros(kHeaderSize - 8);
        out_.End();
    }

    TRecordWriter& Out() { return out_; }
    uint32_t BodyRecords() const { return out_.Records() - 1; }

    // Brings the player's state to what the canvas draws `use` with.
    void Prepare(TUse use)
    {
        // The clip comes first for each use because it applies to every primitive. uPixel needs
        // nothing more, as its record carries its own colour.
        SyncClip();
        const TBrush& brush = canvas_.Brush();
        switch (use) {
        case uLine:
            SyncPen();
            SyncRop2();
            // Dash gaps show the brush unless it is clear.
            SyncBackground(brush.Style() != bsClear);
            break;
        case uShape:
            SyncPen();
            SyncBrush();
            SyncRop2();
            // A hatch leaves the pixels between its lines alone.
            SyncBackground(brush.Style() == bsSolid);
            break;
        case uFill:
            // The pen's mode is not synchronised here: the pattern copy names its own raster
            // operation.
            SyncBrush();
            SyncBackground(brush.Style() == bsSolid);
            break;
        case uText:
            SyncFont();
            SyncTextColor();
            // The text's cell is filled with the brush unless it is clear.
            SyncBackground(brush.Style() != bsClear);
            break;
        case uImage:
            // Raster operations with a pattern take the brush.
            SyncBrush();
            break;
        case uPixel:
            break;
        }
    }

    // Moves the player's current position to the canvas's pen.
    void SyncPosition()
    {
        // An unset position_ equals no point, so the first line of a recording writes its start,
        // even at (0, 0).
        if (position_ == canvas_.penPos_) return;
        out_.Record(EMR_MOVETOEX, canvas_.penPos_.X, canvas_.penPos_.Y);
        position_ = canvas_.penPos_;
    }
    // Writes no record. It notes where a primitive such as LINETO has left the player's position.
    void SetPosition(TPoint p) { position_ = p; }

    std::vector<uint8_t> Finish()
    {
        // Written before the totals are taken, since the header's byte and record counts include
        // it. Type, size and three fields make the 20 bytes that the last field repeats.
        out_.Record(EMR_EOF, 0, 16, 20);  // no palette; its offset; this record's size
        const TScreen& screen = Screen();
        const int32_t ppi = std::max(1, screen.PixelsPerInch());
        const int32_t w = std::max(0, width_), h = std::max(0, height_);
        // Both rectangles are inclusive: a width of 97 pixels gives a right bound of 96, and at 96
        // ppi a right frame edge of 2540.
        const TRect bounds{0, 0, w - 1, h - 1};
        const TRect frame{0, 0, HundredthsMm(std::max(0, w - 1), ppi), HundredthsMm(std::max(0, h - 1), ppi)};
        const int32_t devW = screen.Width(), devH = screen.Height();
        // Both totals are read before Take() empties the writer.
        const auto bytes = static_cast<uint32_t>(out_.Size());
        const uint32_t records = out_.Records();
        std::vector<uint8_t> file = out_.Take();

        TRecordWriter header;
        header.Begin(EMR_HEADER);
        header.Rect(bounds);
        header.Rect(frame);
        header.U32(kSignature);
        header.U32(kVersion);
        header.U32(bytes);
        header.U32(records);
        // topHandle_ is the highest handle issued so far, so reused handles do not enlarge the
        // table.
        header.U16(static_cast<uint16_t>(topHandle_ + 1));  // entry 0 is reserved
        header.U16(0);
        header.U32(0);  // no description
        header.U32(0);
        header.U32(0);  // no palette
        header.I32(devW);
        header.I32(devH);
        // Multiplying ppi by 100 turns hundredths of a millimetre into whole ones: 1920 pixels at
        // 96 ppi give 508.
        header.I32(HundredthsMm(devW, ppi * 100));  // millimetres
        header.I32(HundredthsMm(devH, ppi * 100));
        header.U32(0);  // no pixel format, no OpenGL
        header.U32(0);
        header.U32(0);
        // A hundredth of a millimetre is 10 micrometres, hence the factor on the pixels: 1920 at
        // 96 ppi give 508000.
        header.I32(HundredthsMm(int64_t{devW} * 10, ppi));  // micrometres
        header.I32(HundredthsMm(int64_t{devH} * 10, ppi));
        header.End();
        const std::vector<uint8_t> head = header.Take();
        std::copy(head.begin(), head.end(), file.begin());
        return file;
    }

private:
    // A handle from the free list (the lowest freed one first), else the next new one.
    uint32_t NewHandle()
    {
        // The increment comes first, so handles start at 1 and never take the reserved entry 0.
        if (free_.empty()) return ++topHandle_;
        const auto lowest = std::min_element(free_.begin(), free_.end());
        const uint32_t h = *lowest;
        free_.erase(lowest);
        return h;
    }

    // Creates the object (write(handle) writes its record), selects it and deletes the
    // one it replaces.
    template <typename Write>
    void Replace(std::optional<uint32_t>& selected, const Write& write)
    {
        // The new object is selected before the old one is deleted, so the player never deletes an
        // object in use. The old handle is freed last and cannot be handed to its own replacement;
        // three pens in a row get 1, 2 and 1 again.
        const uint32_t h = NewHandle();
        write(h);
        out_.Record(EMR_SELECTOBJECT, h);
        if (selected) {
            out_.Record(EMR_DELETEOBJECT, *selected);
            free_.push_back(*selected);
        }
        selected = h;
    }

    void SyncPen()
    {
        const TLogPen pen = LogPenOf(canvas_.Pen());
        if (pen_ == pen) return;
        // The 0 after the width is the y part of the record's width point, which GDI ignores.
        Replace(penHandle_, [&](uint32_t h) { out_.Record(EMR_CREATEPEN, h, pen.Style, pen.Width, 0, pen.Color); });
        pen_ = pen;
    }

    void SyncBrush()
    {
        const TLogBrush brush = LogBrushOf(canvas_.Brush());
        if (brush_ == brush) return;
        Replace(brushHandle_,
                [&](uint32_t h) { out_.Record(EMR_CREATEBRUSHINDIRECT, h, brush.Style, brush.Color, brush.Hatch); });
        brush_ = brush;
    }

    void SyncFont()
    {
        const TLogFont font = LogFontOf(canvas_.Font());
        if (font_ == font) return;
        Replace(fontHandle_, [&](uint32_t h) {
            out_.Begin(EMR_EXTCREATEFONTINDIRECTW);
            out_.U32(h);
            out_.I32(font.Height);
            out_.Zeros(12);  // width, escapement, orientation
            out_.I32(font.Weight);
            // The order is that of LOGFONTW's byte fields; the three zeros leave output precision,
            // clip precision and quality at their defaults.
            for (uint8_t b : {font.Italic,
                              font.Underline,
                              font.StrikeOut,
                              DEFAULT_CHARSET,
                              uint8_t{0},
                              uint8_t{0},
                              uint8_t{0},
                              font.PitchAndFamily})
                out_.U8(b);
            for (char16_t c : font.FaceName)
                out_.U16(c);
            // Completes a fixed layout: 8 bytes of type and size, 4 of handle, 92 of LOGFONTW and
            // 228 of tail make 332.
            out_.Zeros(kPanoseTailSize);
            out_.End();
        });
        font_ = font;
    }

    void SyncRop2()
    {
        const uint32_t rop = kRop2[canvas_.Pen().Mode()];
        if (rop2_ == rop) return;
        out_.Record(EMR_SETROP2, rop);
        rop2_ = rop;
    }

    void SyncBackground(bool opaque)
    {
        const uint32_t mode = opaque ? OPAQUE : TRANSPARENT;
        if (bkMode_ != mode) {
            out_.Record(EMR_SETBKMODE, mode);
            bkMode_ = mode;
        }
        // A transparent background does not use the colour, so it is left alone and bkColor_ still
        // tells what the player has.
        if (!opaque) return;
        const uint32_t color = ColorRef(canvas_.Brush().Color());
        if (bkColor_ == color) return;
        out_.Record(EMR_SETBKCOLOR, color);
        bkColor_ = color;
    }

    void SyncTextColor()
    {
        const uint32_t color = ColorRef(canvas_.Font().Color());
        if (textColor_ == color) return;
        out_.Record(EMR_SETTEXTCOLOR, color);
        textColor_ = color;
    }

    // The canvas keeps its clip rectangle in device pixels; the record takes logical
    // coordinates, converted by the mapping the player has now. A clip can only narrow,
    // so a changed one starts again from the whole picture.
    void SyncClip()
    {
        const std::optional<TRect> wanted =
            canvas_.clipSet_ ? std::optional<TRect>(canvas_.clipRect_) : std::optional<TRect>();
        // The comparison is in device pixels, so a change of mapping alone does not rewrite the
        // clip.
        if (wanted == clip_) return;
        if (clip_) out_.Record(EMR_EXTSELECTCLIPRGN, 0, RGN_COPY);  // no region: the default clip
        if (wanted) {
            const TPoint a = canvas_.DPtoLP({wanted->Left, wanted->Top});
            const TPoint b = canvas_.DPtoLP({wanted->Right, wanted->Bottom});
            out_.Begin(EMR_INTERSECTCLIPRECT);
            // A mapping that flips an axis swaps the converted corners, so they are put back in
            // order.
            out_.Rect(NormalizedRect({a.X, a.Y, b.X, b.Y}));
            out_.End();
        }
        clip_ = wanted;
    }

    TMetafileCanvas& canvas_;
    int32_t width_;
    int32_t height_;
    TRecordWriter out_;
    uint32_t topHandle_ = 0;
    std::vector<uint32_t> free_;
    // These and the states below start unset rather than at a device's defaults, so the first
    // primitive that needs one writes it even if the canvas was never changed.
    std::optional<uint32_t> penHandle_, brushHandle_, fontHandle_;
    std::optional<TLogPen> pen_;
    std::optional<TLogBrush> brush_;
    std::optional<TLogFont> font_;
    std::optional<uint32_t> rop2_, bkMode_, bkColor_, textColor_;
    std::optional<TPoint> position_;
    std::optional<TRect> clip_;
};

// ---- TMetafile

TMetafile::TMetafile(int32_t Width, int32_t Height) : width_(std::max(0, Width)), height_(std::max(0, Height)) {}

// Discards the recorded picture even when the size stays the same.
void TMetafile::SetSize(int32_t Width, int32_t Height)
{
    width_ = std::max(0, Width);
    height_ = std::max(0, Height);
    bytes_.clear();
}

void TMetafile::SaveToFile(const std::string& FileName) const
{
    TFileStream file(FileName, fmCreate);
    // The bytes go out as recorded, with the frame computed from the screen's resolution; only
    // SaveToClipboard rescales it.
    file.WriteBuffer(bytes_.data(), static_cast<int64_t>(bytes_.size()));
}

void TMetafile::SaveToClipboard(TClipboard& Board, int32_t UnitsPerInch) const
{
    // The frame is changed in a copy, so the stored picture keeps its own.
    std::vector<uint8_t> bytes = bytes_;
    // The frame follows 8 bytes of type and size and 16 of bounds, so it starts at 24 and its
    // right side is at 32.
    constexpr size_t kFrameRight = 32, kFrameBottom = 36;  // rclFrame.right, .bottom
    // Without a complete header there is nothing to patch, and a UnitsPerInch below 1 cannot be
    // divided by; the bytes then go out unchanged.
    if (UnitsPerInch >= 1 && bytes.size() >= kHeaderSize) {
        auto put = [&](size_t at, int32_t v) {
            for (size_t i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        };
        // For a width of 101 and 50 units per inch, 100 units become 5080, two inches. The drawing
        // records stay as they are; only the stated physical size changes.
        put(kFrameRight, HundredthsMm(std::max(0, width_ - 1), UnitsPerInch));
        put(kFrameBottom, HundredthsMm(std::max(0, height_ - 1), UnitsPerInch));
    }
    Board.SetMetafile(bytes);
}

// ---- TMetafileCanvas

TMetafileCanvas::TMetafileCanvas(int32_t Width, int32_t Height)
    : width_(std::max(0, Width)), height_(std::max(0, Height))
{
    Start();
}

TMetafileCanvas::TMetafileCanvas(TMetafile& Target) : width_(Target.Width()), height_(Target.Height()), target_(&Target)
{
    Start();
}

TMetafileCanvas::~TMetafileCanvas()
{
    // Without body records or pending_ set, the target keeps the bytes it had. The target is held
    // by plain pointer and must outlive this canvas.
    if (target_ && (pending_ || rec_->BodyRecords() > 0)) EndRecording();
}

void TMetafileCanvas::Start()
{
    SetDeviceKind(dkMetafile);
    TDeviceCaps caps;
    // The screen serves as the reference device; WriteText reads this resolution back for the text
    // scale.
    caps.LogPixelsX = caps.LogPixelsY = Screen().PixelsPerInch();
    SetDeviceCaps(caps);
    rec_ = std::make_unique<TRecorder>(*this, width_, height_);
}

std::vector<uint8_t> TMetafileCanvas::EndRecording()
{
    // Finish empties the recorder's buffer, so the recorder is replaced before anything else is
    // drawn. The new one knows nothing of the player's state, so the next primitives write their
    // pen, brush and font again.
    std::vector<uint8_t> bytes = rec_->Finish();
    rec_ = std::make_unique<TRecorder>(*this, width_, height_);
    pending_ = false;
    if (target_) target_->bytes_ = bytes;
    return bytes;
}

int32_t TMetafileCanvas::GetDeviceCaps(int Index) const
{
    const TScreen& screen = Screen();
    const int32_t ppi = std::max(1, screen.PixelsPerInch());
    switch (Index) {
    case HORZRES:
        return screen.Width();
    case VERTRES:
        return screen.Height();
    case HORZSIZE:
        // Computed as the device fields in Finish are, so a caller sees the size the file will
        // state.
        return HundredthsMm(screen.Width(), ppi * 100);
    case VERTSIZE:
        return HundredthsMm(screen.Height(), ppi * 100);
    default:
        return orv::TCanvas::GetDeviceCaps(Index);
    }
}

void TMetafileCanvas::SetMapMode(int32_t value)
{
    if (value == MM_TEXT || value == MM_ISOTROPIC) rec_->Out().Record(EMR_SETMAPMODE, value);
    orv::TCanvas::SetMapMode(value);
}

void TMetafileCanvas::SetWindowExt(int32_t cx, int32_t cy)
{
    // GDI ignores extents in MM_TEXT and refuses zero ones, so such calls leave no record.
    // MapMode() is the mode set before this call, so the mode has to be chosen first.
    if (MapMode() != MM_TEXT && cx != 0 && cy != 0) rec_->Out().Record(EMR_SETWINDOWEXTEX, cx, cy);
    orv::TCanvas::SetWindowExt(cx, cy);
}

void TMetafileCanvas::SetViewportExt(int32_t cx, int32_t cy)
{
    // In MM_ISOTROPIC, GDI expects the window extent before the viewport extent. The records keep
    // the order of the calls, so that order is up to the caller.
    if (MapMode() != MM_TEXT && cx != 0 && cy != 0) rec_->Out().Record(EMR_SETVIEWPORTEXTEX, cx, cy);
    orv::TCanvas::SetViewportExt(cx, cy);
}

void TMetafileCanvas::SetWindowOrg(int32_t x, int32_t y)
{
    rec_->Out().Record(EMR_SETWINDOWORGEX, x, y);
    orv::TCanvas::SetWindowOrg(x, y);
}

void TMetafileCanvas::SetViewportOrg(int32_t x, int32_t y)
{
    rec_->Out().Record(EMR_SETVIEWPORTORGEX, x, y);
    orv::TCanvas::SetViewportOrg(x, y);
}

void TMetafileCanvas::LineTo(int32_t x, int32_t y)
{
    rec_->Prepare(TRecorder::uLine);
    // Writes a move only if the player is elsewhere: from the origin, lines to (10, 0) and then
    // (10, 10) make one move and two line records.
    rec_->SyncPosition();
    rec_->Out().Record(EMR_LINETO, x, y);
    penPos_ = {x, y};
    // LINETO moves the player's position as well, so both positions advance together.
    rec_->SetPosition(penPos_);
}

namespace {

// POLYLINE16/POLYGON16 when every point fits 16 bits, else the 32-bit records.
void WritePoly(TRecordWriter& out, const orv::TCanvas& canvas, uint32_t type16, uint32_t type32,
               std::span<const TPoint> points)
{
    // A single coordinate outside -32768 to 32767 puts the whole record in the 32-bit form; the
    // two cannot be mixed.
    const bool small = FitsInt16(points);
    out.Begin(small ? type16 : type32);
    out.Rect(InclusiveBox(canvas, points));
    out.U32(static_cast<uint32_t>(points.size()));
    for (TPoint p : points)
        if (small) {
            out.U16(static_cast<uint16_t>(p.X));
            out.U16(static_cast<uint16_t>(p.Y));
        } else {
            out.I32(p.X);
            out.I32(p.Y);
        }
    out.End();
}

// A rectangle filled with the selected brush, as a pattern copy without a source.
void WritePatternFill(TRecordWriter& out, const orv::TCanvas& canvas, const TRect& r)
{
    // Expects a normalized rectangle, as both callers pass. PATCOPY reads no source, so the source
    // fields only have to be present.
    out.Begin(EMR_BITBLT);
    out.Rect(InclusiveBox(canvas, r));
    out.I32(r.Left);
    out.I32(r.Top);
    out.I32(static_cast<int32_t>(r.Width()));
    out.I32(static_cast<int32_t>(r.Height()));
    out.U32(PATCOPY);
    out.Zeros(8);  // source origin
    for (float m : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        out.F32(m);    // the source's transform: identity
    // The last four of these words are offsets and sizes of a bitmap, zero for none. They bring
    // the record to its 100 bytes.
    out.Zeros(4 * 6);  // background colour, colour usage, no bitmap
    out.End();
}

}  // namespace

void TMetafileCanvas::Polyline(std::span<const TPoint> points)
{
    // Fewer than two points make no line, and returning here keeps an empty list away from
    // InclusiveBox. The current position is neither used nor moved, as with GDI's Polyline.
    if (points.size() < 2) return;
    rec_->Prepare(TRecorder::uLine);
    WritePoly(rec_->Out(), *this, EMR_POLYLINE16, EMR_POLYLINE, points);
}

void TMetafileCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.size() < 2) return;
    rec_->Prepare(TRecorder::uShape);
    WritePoly(rec_->Out(), *this, EMR_POLYGON16, EMR_POLYGON, points);
}

void TMetafileCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rec_->Prepare(TRecorder::uShape);
    rec_->Out().Record(EMR_RECTANGLE, x1, y1, x2, y2);
}

void TMetafileCanvas::FillRect(const TRect& r)
{
    const TRect n = NormalizedRect(r);
    // Returning before Prepare also avoids state records for a fill that paints nothing.
    if (n.IsEmpty() || Brush().Style() == bsClear) return;
    rec_->Prepare(TRecorder::uFill);
    WritePatternFill(rec_->Out(), *this, n);
}

void TMetafileCanvas::FrameRect(const TRect& r)
{
    const TRect n = NormalizedRect(r);
    if (n.IsEmpty() || Brush().Style() == bsClear) return;
    rec_->Prepare(TRecorder::uFill);
    // The four sides, one unit wide; the left and right ones between the others.
    const TRect sides[4] = {{n.Left, n.Top, n.Right, n.Top + 1},
                            {n.Left, n.Bottom - 1, n.Right, n.Bottom},
                            {n.Left, n.Top + 1, n.Left + 1, n.Bottom - 1},
                            {n.Right - 1, n.Top + 1, n.Right, n.Bottom - 1}};
    // At a height of 1 or 2 the left and right sides are empty and skipped. At height 1 the top
    // and bottom are the same row, which a pattern copy can paint twice without harm.
    for (const TRect& side : sides)
        if (!side.IsEmpty()) WritePatternFill(rec_->Out(), *this, side);
}

void TMetafileCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rec_->Prepare(TRecorder::uShape);
    rec_->Out().Record(EMR_ELLIPSE, x1, y1, x2, y2);
}

void TMetafileCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4)
{
    // An arc is an open outline and needs no brush object, while Pie and Chord are closed and
    // filled and so prepare as shapes.
    rec_->Prepare(TRecorder::uLine);
    rec_->Out().Record(EMR_ARC, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TMetafileCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4)
{
    rec_->Prepare(TRecorder::uShape);
    rec_->Out().Record(EMR_PIE, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TMetafileCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                            int32_t y4)
{
    rec_->Prepare(TRecorder::uShape);
    rec_->Out().Record(EMR_CHORD, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TMetafileCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    rec_->Prepare(TRecorder::uShape);
    rec_->Out().Record(EMR_ROUNDRECT, x1, y1, x2, y2, x3, y3);
}

TSize TMetafileCanvas::TextExtent(const std::string& text)
{
    // Uses the same measuring as the advances in WriteText, so layout done with this result fits
    // the recorded text.
    return raster::MeasureText(Font(), text);
}

namespace {

// EXTTEXTOUTW: the text as UTF-16 with each character's advance, the top-left of its cell
// at (x, y).
void WriteText(TRecordWriter& out, const orv::TCanvas& canvas, int32_t x, int32_t y, const std::string& text,
               uint32_t options, const TRect& rect, const TRect& cell)
{
    const bool symbol = IsSymbolFont(canvas.Font());
    const auto chars = static_cast<uint32_t>(text.size());
    // Type and size 8, bounds 16, mode 4, scales 8, position 8, count, string offset and options
    // 12, rectangle 16, advance offset 4: 76 bytes. A field added below would move it.
    constexpr uint32_t kStringAt = 76;  // after the fixed fields
    // The string is padded to a multiple of 4: three characters take 6 bytes, rounded to 8, so the
    // advances start at 84.
    const uint32_t dxAt = kStringAt + (chars * 2 + 3) / 4 * 4;
    // Page units to 0.01 mm: the reference device's pixel, scaled by the mapping.
    const double pixel = 2540.0 / std::max(1, canvas.DeviceCaps().LogPixelsX);
    // The window extents are divisors and must not be zero. At 96 ppi a pixel is about 26.46
    // units; a viewport of 200 over a window of 100 doubles that, and abs drops the sign of a
    // flipped axis.
    const TSize we = canvas.WindowExt(), ve = canvas.ViewportExt();
    out.Begin(EMR_EXTTEXTOUTW);
    out.Rect(InclusiveBox(canvas, cell));
    out.U32(GM_COMPATIBLE);
    out.F32(static_cast<float>(pixel * std::abs(double(ve.cx) / we.cx)));
    out.F32(static_cast<float>(pixel * std::abs(double(ve.cy) / we.cy)));
    out.I32(x);
    out.I32(y);
    out.U32(chars);
    out.U32(kStringAt);
    out.U32(options);
    out.Rect(rect);
    out.U32(dxAt);
    for (unsigned char c : text)
        out.U16(static_cast<uint16_t>(raster::CharFromCp1252(c, symbol)));
    // Supplies the padding counted in dxAt; without it an odd-length text would shift every
    // advance.
    if (chars % 2 != 0) out.U16(0);
    // Each character is measured alone, so the spacing follows this measurement even if the player
    // substitutes another font.
    for (char c : text)
        out.I32(raster::MeasureText(canvas.Font(), std::string(1, c)).cx);
    out.End();
}

// Narrows sums made in 64 bits: a cell that would pass INT32_MAX ends there instead of wrapping to
// a negative edge.
int32_t Clamped(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void TMetafileCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const TSize extent = TextExtent(text);
    if (!text.empty()) {
        rec_->Prepare(TRecorder::uText);
        const TRect cell{x, y, Clamped(int64_t{x} + extent.cx), Clamped(int64_t{y} + extent.cy)};
        // With no options the rectangle is unused; 0, 0, -1, -1 is an empty one.
        WriteText(rec_->Out(), *this, x, y, text, 0, {0, 0, -1, -1}, cell);
    }
    // The pen goes to the end of the text even if the text is empty. The recorder is not told,
    // because the text record leaves the player's position alone; a following LineTo then writes
    // the move.
    orv::TCanvas::MoveTo(Clamped(int64_t{x} + extent.cx), y);
}

void TMetafileCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    const TRect n = NormalizedRect(r);
    rec_->Prepare(TRecorder::uText);
    // Unlike TextOut, an empty text is recorded too, since the opaque option still fills the
    // rectangle.
    const uint32_t options = ETO_CLIPPED | (Brush().Style() != bsClear ? ETO_OPAQUE : 0);
    WriteText(rec_->Out(), *this, x, y, text, options, n, n);
}

void TMetafileCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    rec_->Prepare(TRecorder::uPixel);
    rec_->Out().Record(EMR_SETPIXELV, x, y, ColorRef(color));
}

void TMetafileCanvas::Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap)
{
    // The bitmap's pixel counts are taken as logical units, so a mapping scales the drawn picture.
    const TRect dest{x, y, Clamped(int64_t{x} + bitmap.Width()), Clamped(int64_t{y} + bitmap.Height())};
    StretchSurface(dest, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()});
}

void TMetafileCanvas::StretchDraw(const TRect& r, const orv::TBitmap& bitmap)
{
    StretchSurface(r, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()});
}

void TMetafileCanvas::CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect)
{
    StretchSurface(dest, source.Surface(), srcRect);
}

// STRETCHDIBITS of the source pixels that exist (the destination shrinks with them) as a
// 24-bit bottom-up DIB.
void TMetafileCanvas::StretchSurface(const TRect& dest, const TPixelSurface& source, const TRect& srcRect)
{
    // Corners given in reverse are put in order, so the picture is not mirrored.
    const TRect d = NormalizedRect(dest), s = NormalizedRect(srcRect);
    // A source without pixels has no Bits and records nothing.
    if (d.IsEmpty() || s.IsEmpty() || !source.Bits) return;
    const TRect part = IntersectRect(s, {0, 0, source.Width, source.Height});
    if (part.IsEmpty()) return;
    // Maps an offset in the source to the destination, rounding half up. For a source from -10 to
    // 10 drawn onto 0 to 40, the existing pixels begin at offset 10: (10 * 40 + 10) / 20 = 20, so
    // they cover 20 to 40.
    auto along = [](int32_t at, int64_t offset, int64_t destSize, int64_t srcSize) {
        return Clamped(at + (offset * destSize + srcSize / 2) / srcSize);
    };
    const TRect to{along(d.Left, part.Left - s.Left, d.Width(), s.Width()),
                   along(d.Top, part.Top - s.Top, d.Height(), s.Height()),
                   along(d.Left, part.Right - s.Left, d.Width(), s.Width()),
                   along(d.Top, part.Bottom - s.Top, d.Height(), s.Height())};
    // Strong shrinking can round the part away: 4 of 100 pixels drawn 10 wide map both edges to 0.
    // This is tested before Prepare, so no state is written for nothing.
    if (to.IsEmpty()) return;

    rec_->Prepare(TRecorder::uImage);
    const auto w = static_cast<uint32_t>(part.Width()), h = static_cast<uint32_t>(part.Height());
    // DIB rows are padded to 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    // The fixed fields up to the destination size take 80 bytes; the 40-byte info header follows
    // them and the pixels come after it.
    constexpr uint32_t kInfoAt = 80, kInfoSize = 40;
    TRecordWriter& out = rec_->Out();
    out.Begin(EMR_STRETCHDIBITS);
    out.Rect(InclusiveBox(*this, to));
    out.I32(to.Left);
    out.I32(to.Top);
    out.Zeros(8);  // the source is the whole DIB
    out.U32(w);
    out.U32(h);
    out.U32(kInfoAt);
    out.U32(kInfoSize);
    out.U32(kInfoAt + kInfoSize);
    out.U32(stride * h);
    out.U32(0);  // DIB_RGB_COLORS
    out.U32(static_cast<uint32_t>(CopyMode()));
    out.I32(static_cast<int32_t>(to.Width()));
    out.I32(static_cast<int32_t>(to.Height()));
    // BITMAPINFOHEADER: 24 bits, uncompressed, rows bottom-up.
    out.U32(kInfoSize);
    out.U32(w);
    out.U32(h);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(stride * h);
    out.Zeros(16);
    // A positive height in the header means the bottom row comes first, hence the downward loop.
    for (int32_t y = part.Bottom - 1; y >= part.Top; --y) {
        const uint32_t* row = source.Row(y);
        for (int32_t x = part.Left; x < part.Right; ++x) {
            const uint32_t p = row[x];
            // The pixel's low byte is blue, then green, then red, which is the order a 24-bit DIB
            // wants; the top byte is dropped.
            out.U8(static_cast<uint8_t>(p));
            out.U8(static_cast<uint8_t>(p >> 8));
            out.U8(static_cast<uint8_t>(p >> 16));
        }
        // Fills the row up to the stride, so the data matches the stride * h stated twice above.
        out.Zeros(stride - w * 3);
    }
    out.End();
}

}  // namespace orv::vcl
