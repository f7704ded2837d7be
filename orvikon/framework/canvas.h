// The edition-neutral canvas and bitmap interfaces that every visual control draws through.
// Conventions of both editions: a line leaves out its end pixel; rectangles and ellipses
// leave out their right column and bottom row; text is placed by the top-left corner of
// its cell; a new bitmap is white.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "orvikon/framework/graphics.h"

namespace orv {

class TBitmap;
class TCanvasStateGuard;
class TPrinter;

// The controls bring every coordinate they compute (in 64 bits) into +-30000 before they
// draw it, so that no arithmetic of a canvas overflows.
inline constexpr int32_t PixelCoordLimit = 30000;
constexpr int32_t ClampPixel(int64_t v)
{
    return static_cast<int32_t>(v < -PixelCoordLimit ? -PixelCoordLimit : (v > PixelCoordLimit ? PixelCoordLimit : v));
}

// What a canvas draws on; a control picks the printer form of a drawing by it.
enum TDeviceKind : uint8_t { dkBitmap, dkPrinter, dkMetafile };

// Indices of GetDeviceCaps.
inline constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, ASPECTX = 40, ASPECTY = 42, LOGPIXELSX = 88,
                     LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
                     PHYSICALOFFSETY = 113;

// Mapping modes: MM_TEXT maps a logical unit to a device pixel; MM_ISOTROPIC scales by the
// window and viewport extents with equal units on both axes.
inline constexpr int32_t MM_TEXT = 1, MM_ISOTROPIC = 7;

// What a device tells of itself beyond its pixels. Zero sizes stand for the surface's.
struct TDeviceCaps {
    int32_t LogPixelsX = 96;
    int32_t LogPixelsY = 96;
    int32_t PhysicalWidth = 0;
    int32_t PhysicalHeight = 0;
    int32_t PhysicalOffsetX = 0;
    int32_t PhysicalOffsetY = 0;
    friend bool operator==(const TDeviceCaps&, const TDeviceCaps&) = default;
};

// GetDeviceCaps of a device with Caps whose surface is Width x Height pixels: what every
// canvas answers, and a printer before it has a page.
int32_t DeviceCapsOf(const TDeviceCaps& Caps, int32_t Width, int32_t Height, int Index);

// A view of 32-bit pixels (0x__RRGGBB; the top byte is ignored on reading), row by row.
struct TPixelSurface {
    uint32_t* Bits = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    intptr_t Stride = 0;  // pixels from one row to the next
    uint32_t* Row(int32_t y) const { return Bits + y * Stride; }
};

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    const TFont& Font() const { return font_; }
    void SetPen(const TPen& value) { pen_.Assign(value); }
    void SetBrush(const TBrush& value) { brush_.Assign(value); }
    void SetFont(const TFont& value) { font_.Assign(value); }

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode value) { copyMode_ = value; }

    // The area drawing reaches, in device pixels: the whole surface unless narrowed. The
    // clip rectangle is not mapped: it is given and answered in device pixels whatever the
    // mapping, as a device's clip region is.
    TRect ClipRect() const;
    void SetClipRect(const TRect& value);
    void ResetClipRect();

    // Lines: the end pixel is left out and the pen moves to the end.
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void LineTo(int32_t x, int32_t y) = 0;
    // Through every point; the pen position does not change.
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // Closed, filled by the alternate rule and outlined with the pen.
    virtual void Polygon(std::span<const TPoint> points) = 0;

    // Shapes take corners in any order; the right column and bottom row are outside.
    virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    virtual void FillRect(const TRect& r) = 0;
    // A one-pixel frame in the brush colour.
    virtual void FrameRect(const TRect& r) = 0;
    virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Arcs run counter-clockwise from the ray towards (x3, y3) to the ray towards (x4, y4).
    virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                     int32_t y4) = 0;
    virtual void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                     int32_t y4) = 0;
    virtual void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                       int32_t y4) = 0;
    virtual void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) = 0;

    // Text is Windows-1252. The cell is filled with the brush unless the brush is clear;
    // TextOut moves the pen to the top-right of the cell.
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    // Fills r (unless the brush is clear) and writes the text clipped to r.
    virtual void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) = 0;
    virtual TSize TextExtent(const std::string& text) = 0;
    int32_t TextWidth(const std::string& text) { return TextExtent(text).cx; }
    // The cell height (ascent + descent), the same for every text of a font.
    int32_t TextHeight(const std::string& text) { return TextExtent(text).cy; }

    // Pixels outside the surface or the clip rectangle read as clNone; writes there are
    // ignored.
    virtual TColor Pixel(int32_t x, int32_t y) = 0;
    virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;

    virtual void Draw(int32_t x, int32_t y, const TBitmap& bitmap) = 0;
    // Nearest-neighbour scaling onto r.
    virtual void StretchDraw(const TRect& r, const TBitmap& bitmap) = 0;
    // Copies (and scales, nearest neighbour) source's srcRect onto dest with CopyMode; dest
    // is mapped, srcRect is in the source's pixels.
    virtual void CopyRect(const TRect& dest, TCanvas& source, const TRect& srcRect) = 0;

    // The pixels behind the canvas; an empty surface when it has none.
    virtual TPixelSurface Surface() const = 0;

    TDeviceKind DeviceKind() const { return deviceKind_; }

    // The device's capabilities by GetDeviceCaps index: resolution, sizes in pixels and
    // millimetres, the physical page and its offset, the aspect (36 and 36). 0 for others.
    virtual int32_t GetDeviceCaps(int Index) const;
    const TDeviceCaps& DeviceCaps() const { return deviceCaps_; }

    // The mapping of logical coordinates to device pixels (MM_TEXT unless set). The VCL
    // bitmap and printer canvases draw every coordinate, pen width, font height and bitmap
    // size through it and keep the pen position logical; the CLX canvas draws in pixels.
    // Setting the extents is ignored in MM_TEXT; in MM_ISOTROPIC the viewport extent is
    // narrowed on one axis so that a unit is as long on both, its signs kept. Extents of 0
    // are refused.
    int32_t MapMode() const { return mapMode_; }
    virtual void SetMapMode(int32_t value);
    TSize WindowExt() const { return windowExt_; }
    virtual void SetWindowExt(int32_t cx, int32_t cy);
    TSize ViewportExt() const { return viewportExt_; }
    virtual void SetViewportExt(int32_t cx, int32_t cy);
    TPoint WindowOrg() const { return windowOrg_; }
    virtual void SetWindowOrg(int32_t x, int32_t y);
    TPoint ViewportOrg() const { return viewportOrg_; }
    virtual void SetViewportOrg(int32_t x, int32_t y);
    // Logical point to device pixel and back, rounded half away from zero.
    TPoint LPtoDP(TPoint p) const;
    TPoint DPtoLP(TPoint p) const;
    // A logical length along x (pen widths) or y (font heights) in device pixels, and a
    // device length back in logical units (text extents).
    int32_t LengthToDeviceX(int32_t length) const;
    int32_t LengthToDeviceY(int32_t length) const;
    int32_t LengthToLogicalX(int32_t length) const;
    int32_t LengthToLogicalY(int32_t length) const;
    // Whether the mapping is the identity.
    bool IdentityMapping() const;

protected:
    // The device's pixels that drawing can reach: the surface's, or what a canvas without
    // pixels records (a metafile's picture).
    virtual TRect DeviceArea() const;
    // For the owner of the device: a printer's pages, a metafile's canvas.
    void SetDeviceKind(TDeviceKind value) { deviceKind_ = value; }
    void SetDeviceCaps(const TDeviceCaps& value) { deviceCaps_ = value; }

    // The pen moved by MoveTo; dash patterns restart there.
    TPoint penPos_;
    bool clipSet_ = false;
    TRect clipRect_;

private:
    friend class TCanvasStateGuard;
    friend class TPrinter;

    TPen pen_;
    TBrush brush_;
    TFont font_;
    TCopyMode copyMode_ = cmSrcCopy;
    TDeviceKind deviceKind_ = dkBitmap;
    TDeviceCaps deviceCaps_;
    int32_t mapMode_ = MM_TEXT;
    TSize windowExt_{1, 1};
    TSize viewportExt_{1, 1};
    TPoint windowOrg_;
    TPoint viewportOrg_;
};

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A picture in memory with its own canvas.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    virtual ~TBitmap() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // A resize keeps the overlapping pixels; new pixels are white.
    virtual void SetSize(int32_t width, int32_t height) = 0;
    void SetWidth(int32_t value) { SetSize(value, Height()); }
    void SetHeight(int32_t value) { SetSize(Width(), value); }
    virtual TPixelFormat PixelFormat() const = 0;
    virtual void SetPixelFormat(TPixelFormat value) = 0;
    virtual TCanvas& Canvas() = 0;

    // Raise EInvalidGraphic when the file cannot be read or written; a failed load leaves
    // the bitmap as it was.
    virtual void LoadFromFile(const std::string& fileName) = 0;
    virtual void SaveToFile(const std::string& fileName) const = 0;

    virtual TPixelSurface Surface() const = 0;

    // Takes over the size, pixels and pixel format of another bitmap of either edition.
    void Assign(const TBitmap& source);
};

}  // namespace orv
