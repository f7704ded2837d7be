// Geometry and the drawing-state objects of the class library: points and rectangles, the
// pen, the brush and the font that every canvas carries. Setting one attribute never
// changes another; each object fires OnChange after a change of its value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/framework/colors.h"
#include "orvikon/framework/persistent.h"
#include "orvikon/framework/sets.h"
#include "orvikon/rtl/exception.h"

namespace orv {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are outside the rectangle, as everywhere in the class library.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int64_t Width() const { return int64_t{Right} - Left; }
    int64_t Height() const { return int64_t{Bottom} - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr TPoint Point(int32_t x, int32_t y)
{
    return {x, y};
}
inline constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {left, top, right, bottom};
}
// The rectangle with its corners ordered (left <= right, top <= bottom).
TRect NormalizedRect(const TRect& r);
// The common part of two rectangles; empty (all zero) when they do not meet.
TRect IntersectRect(const TRect& a, const TRect& b);

// Raised when a picture file cannot be read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// The most pixels a picture file may hold.
inline constexpr int64_t MaxPicturePixels = int64_t{1} << 26;

// A picture file whose header gives more pixels than its reader was allowed to take;
// nothing of it was decoded.
class EPictureTooLarge : public EInvalidGraphic {
public:
    EPictureTooLarge(const std::string& Message, int64_t AWidth, int64_t AHeight)
        : EInvalidGraphic(Message), Width(AWidth), Height(AHeight)
    {
    }
    int64_t Width;
    int64_t Height;
};

// The picture files the editions decode.
enum TPictureFileKind : uint8_t { pkBMP, pkJPEG };

// Pen styles; the ordinals are stored in files and must not change.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The sixteen binary raster operations of a pen, in their fixed order.
enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSet<TFontStyle>;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// Value names of the enumerations, in ordinal order, as form files store them.
inline constexpr std::array<std::string_view, 7> TPenStyleNames = {
    "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
inline constexpr std::array<std::string_view, 16> TPenModeNames = {"pmBlack",
                                                                   "pmWhite",
                                                                   "pmNop",
                                                                   "pmNot",
                                                                   "pmCopy",
                                                                   "pmNotCopy",
                                                                   "pmMergePenNot",
                                                                   "pmMaskPenNot",
                                                                   "pmMergeNotPen",
                                                                   "pmMaskNotPen",
                                                                   "pmMerge",
                                                                   "pmNotMerge",
                                                                   "pmMask",
                                                                   "pmNotMask",
                                                                   "pmXor",
                                                                   "pmNotXor"};
inline constexpr std::array<std::string_view, 8> TBrushStyleNames = {
    "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
inline constexpr std::array<std::string_view, 4> TFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
inline constexpr std::array<std::string_view, 3> TFontPitchNames = {"fpDefault", "fpVariable", "fpFixed"};

// Copy modes of CopyRect and Draw: the ternary raster-operation codes of the class
// library (pattern = brush, source, destination).
using TCopyMode = int32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;

// Base of the drawing-state objects: OnChange fires after each change of value.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange) OnChange(this);
    }
    template <typename T>
    void Update(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        Changed();
    }
};

class TPen : public TGraphicsObject {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    void Assign(const TPersistent& Source) override;
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Widths below 1 draw as one pixel; the stored value is kept as given.
    int32_t Width() const { return width_; }
    void SetWidth(int32_t value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode value);
    void Assign(const TPen& source);

private:
    TColor color_ = clBlack;
    int32_t width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    void Assign(const TPersistent& Source) override;
    TColor Color() const { return color_; }
    // Keeps the style: a clear brush stays clear.
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle value);
    void Assign(const TBrush& source);

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// Name of the small fixed-cell font of the tests, which both editions can select.
inline constexpr const char* kTestFontName = "Orvikon Test";

// Height is in pixels, negative for the character height without internal leading (the
// usual form), positive for the cell height; Size is in points at PixelsPerInch:
// Height = -Size x PixelsPerInch / 72, rounded half away from zero.
class TFont : public TGraphicsObject {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    void Assign(const TPersistent& Source) override;
    const std::string& Name() const { return name_; }
    void SetName(const std::string& value);
    int32_t Size() const;
    void SetSize(int32_t value);
    int32_t Height() const { return height_; }
    void SetHeight(int32_t value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    // Changing the resolution keeps Height, so Size follows.
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int32_t value);
    void Assign(const TFont& source);

private:
    std::string name_ = "MS Sans Serif";
    int32_t height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontPitch pitch_ = fpDefault;
    int32_t pixelsPerInch_ = 96;
};

}  // namespace orv
