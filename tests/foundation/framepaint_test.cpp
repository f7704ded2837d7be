// The frame painter on a 10 x 8 picture in both editions.
#include "orvikon/foundation/framepaint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"

#include "tests/backends/canvas_editions.h"

namespace {

// One style with the picture expected for it, as eight rows from the top with ten columns each, so
// Map[y][x] is the pixel at x, y.
struct TFrameCase {
    orv::TFrameStyle Style;
    std::vector<std::string> Map;  // F frame, S shadow, H highlight, D black, . picture
};

// Worked out by tracing the polylines with the end pixel of each line left out.
const TFrameCase kFrames[] = {
    {orv::fsNone,
     {"..........", "..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
    {
        orv::fsSimple,
        {"FFFFFFFFFF",
         "F........F",
         "F........F",
         "F........F",
         "F........F",
         "F........F",
         "F........F",
         "FFFFFFFFFF"},
    },
    {
        orv::fsLowered,
        {"SSSSSSSSS.",
         "SDDDDDDDSH",
         "SD......SH",
         "SD......SH",
         "SD......SH",
         "SD......SH",
         "SSSSSSSSSH",
         ".HHHHHHHHH"},
    },
    {
        orv::fsRaised,
        {"SSSSSSSSS.",
         "SHHHHHHHSD",
         "SH......SD",
         "SH......SD",
         "SH......SD",
         "SH......SD",
         "SSSSSSSSSD",
         ".DDDDDDDDD"},
    },
    {
        orv::fsEmbossed,
        {"HHHHHHHHH.",
         "HSSSSSSSHS",
         "HS......HS",
         "HS......HS",
         "HS......HS",
         "HS......HS",
         "HHHHHHHHHS",
         ".SSSSSSSSS"},
    },
    {
        orv::fsEngraved,
        {"SSSSSSSSS.",
         "SHHHHHHHSH",
         "SH......SH",
         "SH......SH",
         "SH......SH",
         "SH......SH",
         "SSSSSSSSSH",
         ".HHHHHHHHH"},
    },
};

// The parameter is one edition of the canvas, so each test below runs once per edition.
class FramePainter : public ::testing::TestWithParam<TEdition> {};

TEST_P(FramePainter, EveryStyleOnTenByEight)
{
    // The colours differ from one another and from black, so a pixel can be translated back into
    // exactly one letter.
    const orv::TColor picture = 0x00C8A0, frame = orv::clRed, shadow = 0x808080, highlight = 0xFFFFFF;
    for (const TFrameCase& fc : kFrames) {
        // A new picture for each style keeps the lines of the previous one out of the comparison.
        auto bmp = GetParam().Make(10, 8);
        auto& c = bmp->Canvas();
        c.Brush().SetColor(picture);
        c.FillRect(orv::Rect(0, 0, 10, 8));
        // A dotted pen three pixels wide would spoil the frame, so the painter has to set its own
        // pen whatever the caller left.
        c.Pen().SetStyle(orv::psDot);
        c.Pen().SetWidth(3);
        const int width = orv::ConstructFrame(c, 10, 8, fc.Style, frame, shadow, highlight);
        EXPECT_EQ(width, orv::FrameWidth(fc.Style));
        std::vector<std::string> map(8, std::string(10, '?'));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const orv::TColor px = c.Pixel(x, y);
                // A colour outside the set becomes '?', which no expected map contains, so a stray
                // or blended pixel fails the comparison.
                map[y][x] = px == picture     ? '.'
                            : px == frame     ? 'F'
                            : px == shadow    ? 'S'
                            : px == highlight ? 'H'
                            : px == 0         ? 'D'
                                              : '?';
            }
        EXPECT_EQ(map, fc.Map) << int(fc.Style);
        // The painter leaves its solid pen of width 1 on the canvas and does not restore the old
        // one. With fsNone the pen is not checked.
        if (fc.Style != orv::fsNone) {
            EXPECT_EQ(c.Pen().Style(), orv::psSolid);
            EXPECT_EQ(c.Pen().Width(), 1);
        }
    }
}

TEST_P(FramePainter, SystemSchemeColoursResolveWhenDrawn)
{
    auto bmp = GetParam().Make(10, 8);
    const bool clx = std::string(GetParam().Name) == "CLX";
    // The two widget sets have different types, so both branches are cast to the common base to
    // give the conditional one type.
    const orv::TWidgetSet& edition = clx ? static_cast<const orv::TWidgetSet&>(orv::clx::WidgetSet())
                                         : static_cast<const orv::TWidgetSet&>(orv::vcl::WidgetSet());
    const orv::TBevelColors colors = orv::BevelColors(edition, orv::csSystem);
    orv::ConstructFrame(bmp->Canvas(), 10, 8, orv::fsLowered, orv::clBlack, colors.Shadow, colors.Highlight);
    // The scheme holds symbolic colours, while a pixel read back is plain RGB. The expected values
    // must therefore be resolved for CLX and are fixed numbers for VCL.
    const orv::TColor shadow = clx ? orv::clx::ClxColorToRGB(orv::clx::clDark) : 0x808080;
    const orv::TColor highlight = clx ? orv::clx::ClxColorToRGB(orv::clx::clActiveLight) : 0xFFFFFF;
    // The three points follow the lowered map: shadow at the top left, the black inner line at 1,
    // 1 and highlight at the bottom right.
    EXPECT_EQ(bmp->Canvas().Pixel(0, 0), shadow);
    EXPECT_EQ(bmp->Canvas().Pixel(1, 1), orv::clBlack);
    EXPECT_EQ(bmp->Canvas().Pixel(9, 7), highlight);
}

TEST(FramePainterColors, SchemesOfTheEditions)
{
    const orv::TBevelColors grey{0x808080, 0xFFFFFF};
    EXPECT_EQ(orv::BevelColors(orv::vcl::WidgetSet(), orv::csBWG), grey);
    EXPECT_EQ(orv::BevelColors(orv::clx::WidgetSet(), orv::csBWG), grey);
    // The system scheme keeps each edition's own symbolic values, unlike csBWG, which gives both
    // the same grey and white. Braces forbid narrowing, hence the casts on the large unsigned
    // literals.
    EXPECT_EQ(orv::BevelColors(orv::vcl::WidgetSet(), orv::csSystem),
              (orv::TBevelColors{static_cast<orv::TColor>(0x80000010), static_cast<orv::TColor>(0x80000014)}));
    EXPECT_EQ(orv::BevelColors(orv::clx::WidgetSet(), orv::csSystem), (orv::TBevelColors{-5, -99}));
}

// Without this the parameterised tests would have no editions to run on.
INSTANTIATE_TEST_SUITE_P(Editions, FramePainter, ::testing::ValuesIn(Editions()), EditionName);

}  // namespace
