/*
 * Measures and draws single lines of Windows-1252 text with one-bit FreeType glyphs. Both text
 * routines ask the process-wide engine for a sized face, turn the bytes into Unicode characters
 * and take the glyphs from that face's cache, which renders a glyph on first use. The engine
 * resolves a font name through the substitute table and fontconfig, and remembers results by name,
 * by file and by pixel size. One FreeType face serves several pixel sizes, so a font must be
 * acquired before glyphs are loaded, and again after another font was in use.
 */
#include "orvikon/backends/raster/fonttext_p.h"
// (the unit's own header first)

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "orvikon/rtl/stringlist.h"

namespace orv::raster {

namespace {

// The Windows-1252 characters of bytes $80..$9F (0 where the code page has none).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The Greek letters the Symbol face puts on A..Z and a..z.
constexpr std::array<char16_t, 26> kSymbolUpper = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
};
constexpr std::array<char16_t, 26> kSymbolLower = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
};

// Faces of the other system's standard fonts, by metric-compatible free families.
struct TFamilySubstitute {
    // Must be lower case, since SubstituteFamily compares it with the lowered font name.
    const char* Name;
    const char* Family;
};
constexpr std::array<TFamilySubstitute, 9> kSubstitutes = {{
    {"ms sans serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"symbol", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
}};

// Largest em size in pixels. Acquire clamps to it, which also keeps the later cast to 32 bits in
// range.
constexpr int32_t kMaxPixelSize = 2048;

std::string Lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = LowerCaseChar(c);
    return out;
}

// One rendered glyph, one bit per pixel. Left runs from the pen to the bitmap's left edge, Top
// from the baseline up to its first row. A glyph with nothing to draw has empty Bits but can still
// have an Advance.
struct TGlyph {
    int32_t Advance = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Rows = 0;
    int32_t Pitch = 0;
    std::vector<uint8_t> Bits;
};

// Metrics of one face at one pixel size, with its glyph cache.
struct TSizedFace {
    FT_Face Face = nullptr;
    int32_t PixelSize = 0;
    int32_t Ascent = 0;
    int32_t Descent = 0;
    // Counted downwards from the baseline and at least 1, while StrikeoutPos counts upwards from
    // it.
    int32_t UnderlinePos = 1;
    int32_t LineThickness = 1;
    int32_t StrikeoutPos = 0;
    bool Symbol = false;
    // Entries are not erased, and a std::map keeps its nodes in place, so the pointers in Latin1
    // and the references handed out stay good as the cache grows.
    std::map<char32_t, TGlyph> Glyphs;
    std::array<const TGlyph*, 256> Latin1{};  // the entries of Glyphs below 256 once looked up
};

// The process's FreeType library with its faces; faces are never unloaded while it lives.
class TFontEngine {
public:
    TFontEngine()
    {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~TFontEngine()
    {
        // The sized entries refer to the faces, and the faces belong to the library, so they go in
        // that order. byName_ holds the same face pointers as faces_ and must not release them a
        // second time.
        sized_.clear();
        for (auto& [key, face] : faces_)
            if (face) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

    TSizedFace* Acquire(const TFont& font);

private:
    FT_Face OpenFace(const TFont& font);
    FT_Face FaceFromFile(const std::string& file, int index);

    // The last font asked for and its face, left at that size: text drawn cell after
    // cell asks for one font again and again.
    struct TLastFont {
        std::string Name;
        bool Bold = false;
        bool Italic = false;
        int32_t Height = 0;
        // Null after a failed Acquire, so the shortcut there cannot match a half-prepared font.
        TSizedFace* Sized = nullptr;
    };
    TLastFont last_;

    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces_;
    std::map<std::tuple<std::string, bool, bool>, FT_Face> byName_;
    std::map<std::pair<FT_Face, int32_t>, std::unique_ptr<TSizedFace>> sized_;
};

TFontEngine& Engine()
{
    // Built on the first call, so FreeType is not started until text is measured or drawn.
    static TFontEngine engine;
    return engine;
}

FT_Face TFontEngine::FaceFromFile(const std::string& file, int index)
{
    const auto key = std::pair{file, index};
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (file.empty()) {
        const std::span<const unsigned char> data = TestFontData();
        // FreeType reads a memory face in place and does not copy the data, so the bytes must
        // outlive the face.
        if (FT_New_Memory_Face(library_, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) face = nullptr;
    } else if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
        face = nullptr;
    }
    // A failed open is stored as null too, so a bad file is not tried again.
    faces_[key] = face;
    return face;
}

FT_Face TFontEngine::OpenFace(const TFont& font)
{
    const std::string name = Lower(font.Name());
    const bool bold = font.Style().Contains(fsBold), italic = font.Style().Contains(fsItalic);
    // The lowered name makes "Arial" and "ARIAL" share one entry, while the four bold and italic
    // combinations stay apart.
    const auto key = std::tuple{name, bold, italic};
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    FT_Face face = nullptr;
    if (name == Lower(kTestFontName)) {
        face = FaceFromFile("", 0);
    } else {
        const std::string family = SubstituteFamily(font.Name());
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // The configuration's rules and then the defaults have to complete the pattern before the
        // match is made.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        int index = 0;
        // The file string belongs to the match pattern, so the face is opened before that pattern
        // is destroyed below.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            face = FaceFromFile(reinterpret_cast<const char*>(file), index);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    byName_[key] = face;
    return face;
}

// Converts font units to pixels, rounding halves up for units of zero or more. With 905 units, 16
// pixels and an em of 2048: (14480 + 1024) / 2048 gives 7.
int32_t ScaleUnits(int64_t units, int32_t pixelSize, int64_t unitsPerEm)
{
    return static_cast<int32_t>((units * pixelSize + unitsPerEm / 2) / unitsPerEm);
}

TSizedFace* TFontEngine::Acquire(const TFont& font)
{
    if (!library_) return nullptr;
    const bool bold = font.Style().Contains(fsBold), italic = font.Style().Contains(fsItalic);
    // An unchanged font returns at once. This is sound because a request for a different font
    // takes the full path below, which replaces last_ and sets the face's size again.
    if (last_.Sized && last_.Height == font.Height() && last_.Bold == bold && last_.Italic == italic &&
        last_.Name == font.Name())
        return last_.Sized;
    last_.Sized = nullptr;
    FT_Face face = OpenFace(font);
    if (!face || face->units_per_EM == 0) return nullptr;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int64_t em = face->units_per_EM;
    // Without an OS/2 table the face's own ascender and descender serve. FreeType's descender is
    // negative below the baseline, hence the minus sign.
    const int64_t winAscent = os2 ? os2->usWinAscent : face->ascender;
    const int64_t winDescent = os2 ? os2->usWinDescent : -face->descender;
    // A negative height is the em size, a positive one the whole cell.
    int64_t size = font.Height();
    if (size < 0)
        size = -size;
    else if (size > 0 && winAscent + winDescent > 0)
        size = (size * em + (winAscent + winDescent) / 2) / (winAscent + winDescent);
    else
        size = 11;
    // For a positive height the cell is scaled back to an em size: height 16, em 2048 and a cell
    // of 2288 units give (32768 + 1144) / 2288 = 14 pixels. Height 0 becomes 11.
    const auto pixelSize = static_cast<int32_t>(std::clamp<int64_t>(size, 1, kMaxPixelSize));

    // Keyed by the face and not the name, so names that resolve to the same file share metrics and
    // glyphs.
    auto& slot = sized_[{face, pixelSize}];
    if (!slot) {
        auto s = std::make_unique<TSizedFace>();
        s->Face = face;
        s->PixelSize = pixelSize;
        s->Ascent = ScaleUnits(winAscent, pixelSize, em);
        s->Descent = ScaleUnits(winDescent, pixelSize, em);
        s->UnderlinePos = std::max(1, ScaleUnits(-face->underline_position, pixelSize, em));
        s->LineThickness = std::max(1, ScaleUnits(face->underline_thickness, pixelSize, em));
        s->StrikeoutPos = os2 ? ScaleUnits(os2->yStrikeoutPosition, pixelSize, em) : s->Ascent / 3;
        slot = std::move(s);
    }
    // Set on every full pass, not only on creation, because "Symbol" and "Times" can share this
    // slot. The glyphs need no such care, being cached by Unicode character.
    slot->Symbol = Lower(font.Name()) == "symbol";
    // The pixel size is state of the shared FT_Face, so it is set even when the slot already
    // existed. Otherwise new glyphs would be rendered at the size last used.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    last_ = {font.Name(), bold, italic, font.Height(), slot.get()};
    return slot.get();
}

const TGlyph& LoadGlyph(TSizedFace& face, char32_t ch)
{
    if (auto it = face.Glyphs.find(ch); it != face.Glyphs.end()) return it->second;
    // The entry is made before loading, so a glyph that fails to load stays cached as an empty one
    // with no advance.
    TGlyph& g = face.Glyphs[ch];
    const FT_UInt index = FT_Get_Char_Index(face.Face, ch);
    if (FT_Load_Glyph(face.Face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT) != 0) return g;
    const FT_GlyphSlot slot = face.Face->glyph;
    // FreeType gives the advance in 1/64 pixel. Adding 32 rounds it: 416 (6.5 pixels) becomes 448
    // >> 6 = 7. It is stored before the bitmap test so that a space still moves the pen.
    g.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.rows == 0 || bm.width == 0) return g;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<int32_t>(bm.width);
    g.Rows = static_cast<int32_t>(bm.rows);
    // Rows are repacked to the fewest whole bytes, so a width of 10 takes 2 bytes whatever padding
    // FreeType's own rows have.
    g.Pitch = (g.Width + 7) / 8;
    g.Bits.resize(static_cast<size_t>(g.Pitch) * g.Rows);
    for (int32_t r = 0; r < g.Rows; ++r) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        std::copy_n(src, g.Pitch, g.Bits.begin() + static_cast<ptrdiff_t>(r) * g.Pitch);
    }
    return g;
}

// Characters below 256 take an array lookup after their first use; the others search the map each
// time.
const TGlyph& GlyphOf(TSizedFace& face, char32_t ch)
{
    if (ch >= face.Latin1.size()) return LoadGlyph(face, ch);
    const TGlyph*& known = face.Latin1[ch];
    if (!known) known = &LoadGlyph(face, ch);
    return *known;
}

}  // namespace

std::string SubstituteFamily(const std::string& name)
{
    const std::string lower = Lower(name);
    // Compares the whole name, so "Arial Black" is not replaced by the entry for "arial".
    for (const TFamilySubstitute& s : kSubstitutes)
        if (lower == s.Name) return s.Family;
    return name;
}

char32_t CharFromCp1252(unsigned char c, bool symbolFont)
{
    // The tables are indexed by letter: 'c' is entry 2 and gives 0x03C7. Other bytes of a symbol
    // font go on to the Windows-1252 rule.
    if (symbolFont) {
        if (c >= 'A' && c <= 'Z') return kSymbolUpper[c - 'A'];
        if (c >= 'a' && c <= 'z') return kSymbolLower[c - 'a'];
    }
    // Byte 0x80 becomes 0x20AC. A byte the code page leaves undefined, such as 0x81, keeps its own
    // value.
    if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) return kCp1252High[c - 0x80];
    return c;
}

TSize MeasureText(const TFont& font, const std::string& text)
{
    TSizedFace* face = Engine().Acquire(font);
    if (!face) return {};
    // Summed in 64 bits and capped on return, so very long text cannot overflow the width. Empty
    // text has width 0 but the full cell height.
    int64_t width = 0;
    for (unsigned char c : text)
        width += GlyphOf(*face, CharFromCp1252(c, face->Symbol)).Advance;
    return {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), face->Ascent + face->Descent};
}

void RenderText(TRasterizer& raster, const TFont& font, int64_t x, int64_t y, const std::string& text, uint32_t pixel)
{
    TSizedFace* face = Engine().Acquire(font);
    if (!face) return;
    const TPaint paint{pixel, pmCopy};
    // The given y is the top of the cell. With y = 10 and Ascent 12 the baseline is 22, and a
    // glyph with Top 9 starts at row 13.
    const int64_t baseline = y + face->Ascent;
    int64_t penX = x;
    for (unsigned char c : text) {
        const TGlyph& g = GlyphOf(*face, CharFromCp1252(c, face->Symbol));
        if (!g.Bits.empty())
            raster.BlitMask(penX + g.Left, baseline - g.Top, g.Bits.data(), g.Pitch, g.Width, g.Rows, paint);
        penX += g.Advance;
        // Stops once the pen has moved beyond the clip's right edge. The underline and strikeout
        // then end at that pen position, which is already outside the clip.
        if (penX > raster.Clip().Right && penX > x) break;
    }
    const int64_t width = penX - x;
    // Draws LineThickness rows downwards from top, over the width the pen has covered.
    auto rule = [&](int64_t top) {
        for (int32_t i = 0; i < face->LineThickness; ++i)
            raster.FillSpan(top + i, x, x + width, paint);
    };
    if (font.Style().Contains(fsUnderline)) rule(baseline + face->UnderlinePos);
    if (font.Style().Contains(fsStrikeOut)) rule(baseline - face->StrikeoutPos);
}

}  // namespace orv::raster
