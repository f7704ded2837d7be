// Text on the bitmap canvases: CLX text at the whole-pixel advances TextWidth reports, the
// test font and the soft hyphen alike in both editions, the CLX default text colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/graphics.h"

#include "canvas_editions.h"

namespace {

std::vector<uint32_t> Snapshot(orv::TBitmap& bmp)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            out.push_back(static_cast<uint32_t>(bmp.Canvas().Pixel(x, y)));
    return out;
}

// The rightmost column with a pixel that is not white, -1 for none.
int RightmostPainted(orv::TBitmap& bmp)
{
    int right = -1;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = right + 1; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixel(x, y) != orv::clWhite) right = x;
    return right;
}

struct TFontCase {
    const char* Name;
    int Height;
    bool Bold;
};

// Fonts with fractional design advances and kerning pairs ("AV", "To").
const TFontCase kFonts[] = {
    {"Arial", -12, false},
    {"Arial", -17, true},
    {"Times New Roman", -15, false},
    {"Courier New", -13, false},
};
const char* const kStrings[] = {"AV", "AVAVA", "Tour To", "WAWAWAWAWAWAWAW", "fi ffl 1234567890"};

void Select(orv::TCanvas& c, const TFontCase& f)
{
    c.Font().SetName(f.Name);
    c.Font().SetHeight(f.Height);
    c.Font().SetStyle(f.Bold ? orv::TFontStyles{orv::fsBold} : orv::TFontStyles{});
    c.Font().SetColor(orv::clBlack);
    c.Brush().SetStyle(orv::bsClear);
}

class CanvasText : public ::testing::TestWithParam<TEdition> {
protected:
    std::unique_ptr<orv::TBitmap> Make(int w, int h) const { return GetParam().Make(w, h); }
};

// A layout from TextWidth matches the pixels: the text ends within its width, and drawn
// in two parts at the first part's width it gives the pixels of the whole.
TEST_P(CanvasText, TextIsDrawnAtTheAdvancesTextWidthReports)
{
    for (const TFontCase& f : kFonts)
        for (const std::string text : kStrings) {
            auto whole = Make(400, 30), parts = Make(400, 30);
            Select(whole->Canvas(), f);
            Select(parts->Canvas(), f);
            const int width = whole->Canvas().TextWidth(text);
            whole->Canvas().TextOut(0, 0, text);
            const int right = RightmostPainted(*whole);
            EXPECT_GE(right, 0) << f.Name << " '" << text << "'";
            EXPECT_LT(right, width) << f.Name << " '" << text << "'";
            for (size_t split = 1; split < text.size(); ++split) {
                const std::string head = text.substr(0, split);
                auto& c = parts->Canvas();
                c.Brush().SetStyle(orv::bsSolid);
                c.Brush().SetColor(orv::clWhite);
                c.FillRect(orv::Rect(0, 0, 400, 30));
                c.Brush().SetStyle(orv::bsClear);
                c.TextOut(0, 0, head);
                c.TextOut(c.TextWidth(head), 0, text.substr(split));
                EXPECT_EQ(c.TextWidth(head) + c.TextWidth(text.substr(split)), width)
                    << f.Name << " '" << text << "' at " << split;
                EXPECT_EQ(Snapshot(*parts), Snapshot(*whole)) << f.Name << " '" << text << "' at " << split;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Editions, CanvasText, ::testing::ValuesIn(Editions()), EditionName);

// The text's pixels and width in each edition.
struct TDrawnText {
    std::vector<uint32_t> Pixels;
    int Width;
};
std::vector<TDrawnText> DrawInEachEdition(const char* font, int height, const std::string& text, int w, int h)
{
    std::vector<TDrawnText> out;
    for (const TEdition& edition : Editions()) {
        auto bmp = edition.Make(w, h);
        auto& c = bmp->Canvas();
        c.Font().SetName(font);
        c.Font().SetHeight(height);
        c.Font().SetColor(orv::clBlack);
        c.Brush().SetColor(orv::clYellow);
        c.TextOut(1, 1, text);
        out.push_back({Snapshot(*bmp), c.TextWidth(text)});
    }
    return out;
}

// The test font gives the same pixels at every em size that is a multiple of 10 pixels:
// its boxes run from 0.1 to 0.5 em across and 0.7 em up, its advances are 0.6 em.
TEST(EditionText, TestFontIsPixelIdenticalAtMultiplesOfTenPixels)
{
    for (int em = 10; em <= 200; em += 10) {
        const auto drawn = DrawInEachEdition(orv::kTestFontName, -em, "AB g~", em * 3 + 2, em + 2);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].Width, em * 3) << em;
        EXPECT_EQ(drawn[1].Width, em * 3) << em;
        EXPECT_EQ(drawn[0].Pixels, drawn[1].Pixels) << em;
    }
}

// Text in sizes and faces taken in turn, each step with letters not drawn before (so their
// glyphs are made then, at that step's size): every box where the test font's rule puts it,
// em/10 to em/2 across each advance of 0.6 em and from 0.1 em to the baseline at 0.8 em.
TEST(EditionText, GlyphsMadeAfterASizeChangeHaveTheirOwnSize)
{
    struct TStep {
        int Em;
        bool Bold;
    };
    const TStep steps[] = {{10, false},
                           {30, false},
                           {30, true},
                           {20, false},
                           {10, false},
                           {20, true},
                           {40, false},
                           {10, true},
                           {30, false},
                           {20, false},
                           {40, true},
                           {10, false},
                           {30, true}};
    char next = 'A';
    for (const TEdition& edition : Editions()) {
        for (const TStep& step : steps) {
            const std::string text = {next, static_cast<char>(next + 1)};
            next = next == 'Y' ? 'a' : static_cast<char>(next + 2);
            const int em = step.Em, advance = em * 6 / 10;
            auto bmp = edition.Make(2 * advance + 5, em + 5);
            auto& c = bmp->Canvas();
            c.Brush().SetColor(orv::clWhite);
            c.FillRect(orv::Rect(0, 0, bmp->Width(), bmp->Height()));
            // Another size measured in between: the engine's last font is not this one.
            c.Font().SetName(orv::kTestFontName);
            c.Font().SetHeight(-(em + 10));
            EXPECT_EQ(c.TextWidth("x"), (em + 10) * 6 / 10);
            c.Font().SetHeight(-em);
            c.Font().SetStyle(step.Bold ? orv::TFontStyles{orv::fsBold} : orv::TFontStyles{});
            c.Font().SetColor(orv::clBlack);
            c.Brush().SetStyle(orv::bsClear);
            c.TextOut(0, 0, text);
            EXPECT_EQ(c.TextWidth(text), 2 * advance) << text << " at " << em;
            int wrong = 0;
            for (int y = 0; y < bmp->Height(); ++y)
                for (int x = 0; x < bmp->Width(); ++x) {
                    const int within = x % advance;
                    const bool box =
                        x < 2 * advance && within >= em / 10 && within < em / 2 && y >= em / 10 && y < em * 8 / 10;
                    wrong += (c.Pixel(x, y) == orv::clBlack) != box;
                }
            EXPECT_EQ(wrong, 0) << text << " at " << em << (step.Bold ? " bold" : "");
        }
    }
}

TEST(EditionText, SoftHyphenDrawsAlikeInBothEditions)
{
    const struct {
        const char* Font;
        int Height;
        const char* Text;
    } rows[] = {
        {"Arial",
         -13,
         "Ab\xAD"
         "cd"},
        {"Arial", -20, "\xAD\xAD"},
        {"Times New Roman", -16, "x\xADy"},
        {orv::kTestFontName,
         -10,
         "A\xAD"
         "B"},
    };
    for (const auto& row : rows) {
        const auto drawn = DrawInEachEdition(row.Font, row.Height, row.Text, 80, 30);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].Width, drawn[1].Width) << row.Font << " '" << row.Text << "'";
        EXPECT_EQ(drawn[0].Pixels, drawn[1].Pixels) << row.Font << " '" << row.Text << "'";
    }
}

// A CLX bitmap's font has the CLX text colour, drawn as the application's palette gives it.
TEST(ClxText, DefaultFontColourFollowsThePalettesText)
{
    EnsureApplication();
    const auto previousResolver = orv::SetClxColorResolver(nullptr);
    orv::clx::HostStartup();
    const QPalette previous = QApplication::palette();
    QPalette palette = previous;
    palette.setColor(QPalette::Text, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(palette);

    orv::clx::TBitmap bmp(20, 12);
    auto& c = bmp.Canvas();
    EXPECT_EQ(c.Font().Color(), orv::clx::clText);
    c.Font().SetName(orv::kTestFontName);
    c.Font().SetHeight(-10);
    c.Brush().SetStyle(orv::bsClear);
    c.TextOut(0, 0, "A");
    // The box of "A" covers x 1..4 and y 1..7 of its cell.
    EXPECT_EQ(c.Pixel(2, 4), orv::TColor{0x563412});
    EXPECT_EQ(c.Pixel(0, 4), orv::clWhite);

    QApplication::setPalette(previous);
    orv::SetClxColorResolver(previousResolver);
}

}  // namespace
