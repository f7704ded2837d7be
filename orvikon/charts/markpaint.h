// Markpaint: the mark painter that the 2D chart, the polar chart and the 3D point display
// share. It draws one data mark centred on a point of any canvas: the 48 geometric types
// 0..47, and every code 48..255 as the character of that code. The controls'
// DrawMarkOnCanvas methods forward here; ClampPixelCoords is the clamp their renderers
// apply to each pixel point before drawing it.
#pragma once

#include <array>
#include <cstdint>

#include "orvikon/framework/canvas.h"

namespace orv {

// Codes from here up are drawn as the character of that code.
inline constexpr uint8_t kFirstCharMark = 48;

// 7x7 glyphs, glyph g = 1..25 at index g - 1, seven row bytes top to bottom. Row r
// (1..7) lies on line Y - 4 + r; bit k (0..6) is column X + 3 - k, so bit 0 is the
// rightmost column and bit 7 is unused. Only glyphs 1..6, 18 and 25 are drawn, by the
// mark types of the same numbers; the others are bitmap forms of types 7..24.
using TMarkGlyph = std::array<uint8_t, 7>;
inline constexpr std::array<TMarkGlyph, 25> MarkGlyphTable = {{
    {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00},  //  1 plus, arms 1
    {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00},  //  2 plus, arms 2
    {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08},  //  3 plus, arms 3
    {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00},  //  4 diagonal cross, arms 1
    {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00},  //  5 diagonal cross, arms 2
    {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41},  //  6 diagonal cross, arms 3
    {0x00, 0x00, 0x1C, 0x1C, 0x1C, 0x00, 0x00},  //  7
    {0x00, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x00},  //  8
    {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},  //  9
    {0x00, 0x00, 0x1C, 0x14, 0x1C, 0x00, 0x00},  // 10
    {0x00, 0x3E, 0x22, 0x22, 0x22, 0x3E, 0x00},  // 11
    {0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F},  // 12
    {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00},  // 13
    {0x00, 0x08, 0x1C, 0x3E, 0x1C, 0x08, 0x00},  // 14
    {0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08},  // 15
    {0x00, 0x1C, 0x22, 0x22, 0x22, 0x1C, 0x00},  // 16
    {0x1C, 0x22, 0x41, 0x41, 0x41, 0x22, 0x1C},  // 17
    {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55},  // 18 checkerboard
    {0x08, 0x14, 0x22, 0x41, 0x22, 0x14, 0x08},  // 19
    {0x00, 0x08, 0x14, 0x22, 0x00, 0x00, 0x00},  // 20
    {0x08, 0x14, 0x22, 0x41, 0x00, 0x00, 0x00},  // 21
    {0x00, 0x22, 0x14, 0x08, 0x00, 0x00, 0x00},  // 22
    {0x41, 0x22, 0x14, 0x08, 0x00, 0x00, 0x00},  // 23
    {0x1C, 0x3E, 0x7F, 0x7F, 0x7F, 0x3E, 0x1C},  // 24
    {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63},  // 25 bold diagonal cross
}};

// Draws mark markType centred on (x, y) of canvas. The pen (colour, width, style) and, for
// character marks, the font and the brush are the caller's; the painter keeps the pen and
// the font, restores the brush colour after types 0..47, and leaves the brush solid after
// the filled and open shapes. Line types leave the pen position at the end of their last
// stroke. On a printer's canvas (its device kind dkPrinter), types 1..6, 18 and 25 are drawn as lines (18 as one dot
// per cell) instead of pixel glyphs. The point is not clamped.
void DrawMark(TCanvas& canvas, uint8_t markType, int32_t x, int32_t y);

// Sets the pixels of glyph 1..25 of MarkGlyphTable around (x, y) in the pen colour; other
// numbers draw nothing.
void DrawMarkGlyph(TCanvas& canvas, uint8_t glyph, int32_t x, int32_t y);

// Clamps each coordinate of a pixel point into -30000..30000.
void ClampPixelCoords(int32_t& x, int32_t& y);

}  // namespace orv
