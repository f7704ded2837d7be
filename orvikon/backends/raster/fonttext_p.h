// Text of the raster canvas through FreeType and fontconfig: monochrome glyphs as an
// unsmoothed screen font draws them, advances summed without kerning, Windows-1252 text.
#pragma once

#include <span>
#include <string>

#include "orvikon/backends/raster/raster_p.h"
#include "orvikon/framework/graphics.h"

namespace orv::raster {

// Width (sum of advances) and cell height (ascent + descent) of one line of text.
TSize MeasureText(const TFont& font, const std::string& text);
// Draws text with the top-left of its cell at (x, y) in the given pixel.
void RenderText(TRasterizer& raster, const TFont& font, int64_t x, int64_t y, const std::string& text, uint32_t pixel);
// The Unicode character of a Windows-1252 byte; fonts named "Symbol" map their letters to
// the Greek alphabet as that font does.
char32_t CharFromCp1252(unsigned char c, bool symbolFont);

// The free family that stands in for a font name ("Arial" -> "Liberation Sans"); other
// names are returned as they are.
std::string SubstituteFamily(const std::string& name);

// The TrueType data of the tests' fixed-cell font (kTestFontName): em 1000 units, ascent
// 800, descent 200, every advance 600; printable characters are solid boxes from x = 100
// to 500 and from the baseline up to 700, the space is empty. At em sizes that are multiples
// of 10 pixels every edge and advance is a whole pixel, so both editions give the same
// pixels; at other sizes the box edges fall between pixels and the editions may round them
// apart (the advances are whole at multiples of 5).
std::span<const unsigned char> TestFontData();

}  // namespace orv::raster
