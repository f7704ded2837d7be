// Chartpass: what the drawing passes of the 2D chart and the polar chart share. TChartPass
// keeps the canvas attributes as the pass last set them (an attribute is set only when it
// changes) and joins runs of line items into polylines of at most 200 points whose batches
// share their joining points. The free functions draw what both charts draw alike:
// the shadow bands, the frame lines of a framed rectangle and a text label.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

class TChartPass {
public:
    static constexpr size_t kPolylineBatch = 200;

    // ScreenSizedText: font sizes keep their screen height under the canvas's resolution
    // (a printer's canvas in the VCL edition).
    TChartPass(TCanvas& Canvas, TPoint Start, bool ScreenSizedText)
        : Canvas(Canvas), Path(Start), ScreenSizedText(ScreenSizedText)
    {
    }

    TCanvas& Canvas;
    // Where the next polyline begins: the last move or the end of the last batch.
    TPoint Path;
    bool ScreenSizedText;
    int32_t PenWidth = 1;
    TColor PenColor = clBlack;
    TPenStyle PenStyle = psSolid;
    TColor BrushColor = clWhite;
    TColor FontColor = clBlack;

    // Starts a pass: the pen width, the pen at Path, then pen, brush and font in Color
    // with the cache to match.
    void Start(int32_t Width, TColor Color, const TFont& Font);
    void SetPenWidth(int32_t Value);
    void SetPen(TColor Color, TPenStyle Style);
    // Sets both whatever the cache says.
    void ForcePen(TColor Color, TPenStyle Style);
    void SetBrushColor(TColor Color);
    void SetFontColor(TColor Color);
    void SetFontSize(int32_t Size);

    // Appends P to the polyline that starts at Path; a full batch is drawn and the next
    // one begins at its last point.
    void AddPolylinePoint(TPoint P);
    // Draws the buffered polyline, moves the pen to its last point and starts the next
    // path there.
    void FlushPolyline();
    bool PolylinePending() const { return count_ != 0; }

private:
    std::array<TPoint, kPolylineBatch> buffer_{};
    size_t count_ = 0;
};

// On each axis the larger coordinate grows by one pixel (the first when they are equal),
// so that rectangles and ellipses, which leave out their right column and bottom row,
// cover both corner pixels.
void Widen(TPoint& P1, TPoint& P2);

// The pixel (DX, DY) away from Pen, rounded half to even; offsets of any size (a file may
// hold any) saturate at the pixel clamp, NaN counts as 0.
TPoint RelativePixel(TPoint Pen, double DX, double DY);

// Solid pen of width 1 in copy mode, pen and brush in the given colours.
void PlainPenAndBrush(TCanvas& Canvas, TColor PenColor, TColor BrushColor);

// The shadow of a W x H chart s pixels wide: the two corners it leaves free in Back, then
// the bands below and right of the face in Shadow. A flying shadow is cut square at its
// outer ends; a box shadow reaches the face's corners and is outlined in black.
void DrawShadowBands(TCanvas& Canvas, int32_t W, int32_t H, int32_t S, bool Flying, TColor Shadow, TColor Back);

// The frame lines of a framed rectangle with columns x1..x2 and rows y2..y1 (y1 the
// bottom). Beveled: left and top edges in First, right and bottom in Second; otherwise
// two closed outlines one pixel apart, the first in First.
void DrawFrameLines(TChartPass& S, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool Beveled, TColor First,
                    TColor Second, TPenStyle Style);

// A text label's look; Mode is the ordinal of tlOff, tlsimple, tlBox, tlUnderline, tlShadow.
struct TLabelLook {
    uint8_t Mode;
    TColor Bkg;
    TColor Border;
    TColor Shadow;
    int32_t ShadowDx;
    int32_t ShadowDy;
    bool Transparent;
    TAlignment Alignment;
    const std::string& Caption;
};

// Draws a label anchored at (X, Y) in the canvas's font: the caption's lines (split at
// line feeds) above the anchor, in a box 4 pixels wider each side. The anchor is not
// clamped; a box wholly outside the drawable range is left out.
void DrawChartLabel(TCanvas& Canvas, int64_t X, int64_t Y, const TLabelLook& Look);

}  // namespace orv
