// The VCL metafile canvas: files read back by a record walker of the test's own, one tiny
// picture byte for byte, the records of state and drawing calls, TMetafile's file and
// clipboard copies, and (when LibreOffice is installed) a written file played by another
// program against the raster canvas's pixels.
#include "orvikon/backends/vcl/metafile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/clipboard.h"
#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/stream.h"

#include "tests/emf_walker_testutil.h"
#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;
using namespace orvtest::emf;

// The screen every test records against, restored afterwards.
class Metafile : public orv::test::TempDirTest {
protected:
    Metafile() : TempDirTest("orv-metafile-") {}
    void SetUp() override
    {
        TempDirTest::SetUp();
        ppi_ = Screen().PixelsPerInch();
        width_ = Screen().Width();
        height_ = Screen().Height();
        SetScreen(96, 1024, 768);
    }
    void TearDown() override
    {
        SetScreen(ppi_, width_, height_);
        TempDirTest::TearDown();
    }
    static void SetScreen(int32_t ppi, int32_t w, int32_t h)
    {
        Screen().SetPixelsPerInch(ppi);
        Screen().SetSize(w, h);
    }

private:
    int32_t ppi_ = 96, width_ = 1024, height_ = 768;
};

// The header's sizes follow the screen: mm = pixels x 25.4 / ppi and frame = (size - 1) x
// 2540 / ppi, each rounded by hand here.
TEST_F(Metafile, HeaderTellsTheReferenceDeviceAndFrame)
{
    struct TCase {
        int32_t Ppi, ScreenW, ScreenH;
        int32_t MmW, MmH, UmW, UmH;
        int32_t FrameR, FrameB;  // of a 200 x 100 picture
    };
    const TCase cases[] = {
        {96, 1024, 768, 271, 203, 270933, 203200, 5265, 2619},
        {120, 1280, 1024, 271, 217, 270933, 216747, 4212, 2096},
        {72, 800, 600, 282, 212, 282222, 211667, 7020, 3493},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ppi);
        SetScreen(c.Ppi, c.ScreenW, c.ScreenH);
        vcl::TMetafileCanvas canvas(200, 100);
        canvas.Rectangle(1, 1, 5, 5);
        const Bytes b = canvas.EndRecording();
        const TWalk w(b);
        ASSERT_TRUE(w.Problems.empty()) << Problems(w);
        const std::array<int32_t, 8> boundsAndFrame = {0, 0, 199, 99, 0, 0, c.FrameR, c.FrameB};
        for (size_t i = 0; i < boundsAndFrame.size(); ++i)
            EXPECT_EQ(I32(b, 8 + 4 * i), boundsAndFrame[i]) << i;
        EXPECT_EQ(U32(b, 4), 108u);
        EXPECT_EQ(U32(b, 44), 0x10000u);
        EXPECT_EQ(I32(b, 72), c.ScreenW);
        EXPECT_EQ(I32(b, 76), c.ScreenH);
        EXPECT_EQ(I32(b, 80), c.MmW);
        EXPECT_EQ(I32(b, 84), c.MmH);
        EXPECT_EQ(I32(b, 100), c.UmW);
        EXPECT_EQ(I32(b, 104), c.UmH);
        EXPECT_EQ(canvas.GetDeviceCaps(LOGPIXELSX), c.Ppi);
        EXPECT_EQ(canvas.GetDeviceCaps(HORZRES), c.ScreenW);
        EXPECT_EQ(canvas.GetDeviceCaps(VERTSIZE), c.MmH);
    }
}

// A line and a rectangle, record words worked out from the format: the default pen
// (black, solid, 1) and brush (white, solid), the pen mode copy (R2_COPYPEN 13), the opaque
// background in the brush colour.
TEST_F(Metafile, TinyPictureByteForByte)
{
    vcl::TMetafileCanvas canvas(16, 12);
    canvas.MoveTo(1, 2);
    canvas.LineTo(9, 5);
    canvas.Rectangle(2, 3, 12, 10);
    const Bytes b = canvas.EndRecording();

    const std::vector<uint32_t> expected =
        {
            // header: bounds, frame (15 x 2540 / 96 = 396.9, 11 x 2540 / 96 = 291.0), " EMF",
            // version, nBytes, nRecords, nHandles 3, no description or palette, the screen in
            // pixels and mm, no pixel format or OpenGL, the screen in micrometres
            1,   108,    0,        0,  15,       11, 0,    0,   397, 291,      0x464D4520, 0x10000,
            296, 12,     3,        0,  0,        0,  1024, 768, 271, 203,      0,          0,
            0,   270933, 203200,   38, 28,       1,  0,    1,   0,   0x000000,  // CREATEPEN 1: solid, width 1, black
            37,  12,     1,                                                     // SELECTOBJECT 1
            20,  12,     13,                                                    // SETROP2 R2_COPYPEN
            18,  12,     2,                                                     // SETBKMODE OPAQUE
            25,  12,     0xFFFFFF,                                              // SETBKCOLOR white
            27,  16,     1,        2,                                           // MOVETOEX
            54,  16,     9,        5,                                           // LINETO
            39,  24,     2,        0,  0xFFFFFF, 0,                             // CREATEBRUSHINDIRECT 2: BS_SOLID white
            37,  12,     2,                                                     // SELECTOBJECT 2
            43,  24,     2,        3,  12,       10,                            // RECTANGLE
            14,  20,     0,        16, 20,  // EOF: no palette, its offset, this record's size
        };
    Bytes want;
    for (uint32_t v : expected)
        for (int i = 0; i < 4; ++i)
            want.push_back(static_cast<uint8_t>(v >> (8 * i)));
    EXPECT_EQ(b, want);
}

// Every kind of call on one canvas, with the pen, brush and font changing often: the
// walker finds a sound file, and the handle table stays at the three objects plus the one
// being replaced.
TEST_F(Metafile, EveryCallGivesASoundFile)
{
    vcl::TBitmap bmp(4, 3);
    vcl::TMetafileCanvas canvas(120, 90);
    canvas.SetMapMode(MM_ISOTROPIC);
    canvas.SetWindowExt(100, 100);
    canvas.SetViewportExt(120, 90);
    canvas.SetWindowOrg(0, 0);
    canvas.SetViewportOrg(1, 1);
    canvas.Font().SetName(kTestFontName);
    canvas.Font().SetHeight(-10);
    const TPoint tri[3] = {{1, 1}, {30, 5}, {10, 40}};
    const TPoint wide[2] = {{-40000, 0}, {40000, 10}};
    for (int i = 0; i < 10; ++i) {
        canvas.Pen().SetColor(static_cast<TColor>(0x010101 * i));
        canvas.Pen().SetStyle(i % 2 ? psDash : psSolid);
        canvas.Brush().SetStyle(i % 3 == 0 ? bsClear : (i % 3 == 1 ? bsSolid : bsCross));
        canvas.Brush().SetColor(static_cast<TColor>(0x20 * i));
        canvas.Font().SetColor(static_cast<TColor>(0x1000 * i));
        canvas.Font().SetStyle(i % 2 ? TFontStyles{fsBold} : TFontStyles{});
        canvas.Pen().SetMode(i % 2 ? pmXor : pmCopy);
        if (i == 4) canvas.SetClipRect({5, 5, 60, 50});
        if (i == 7) canvas.ResetClipRect();
        canvas.MoveTo(i, 0);
        canvas.LineTo(50, 50);
        canvas.Polyline(tri);
        canvas.Polyline(wide);
        canvas.Polygon(tri);
        canvas.Rectangle(1, 2, 30, 20);
        canvas.Ellipse(5, 5, 40, 30);
        canvas.Arc(0, 0, 20, 20, 20, 10, 0, 10);
        canvas.Pie(0, 0, 20, 20, 20, 10, 0, 10);
        canvas.Chord(0, 0, 20, 20, 20, 10, 0, 10);
        canvas.RoundRect(0, 0, 20, 20, 5, 5);
        canvas.FillRect({2, 2, 9, 9});
        canvas.FrameRect({2, 2, 9, 9});
        canvas.SetPixel(3, 3, clRed);
        canvas.TextOut(2, 60, "Ab");
        canvas.TextRect({0, 70, 50, 85}, 2, 72, "Cd");
        canvas.Draw(60, 60, bmp);
        canvas.StretchDraw({60, 0, 90, 20}, bmp);
    }
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    EXPECT_EQ(w.Handles, 5u);
    const std::vector<uint32_t> types = w.Types();
    const std::set<uint32_t> seen(types.begin(), types.end());
    for (uint32_t t : {kSetMapMode,  kSetWindowExt, kSetViewportExt, kSetWindowOrg,     kSetViewportOrg, kCreatePen,
                       kCreateBrush, kCreateFont,   kSelectObject,   kDeleteObject,     kMoveTo,         kLineTo,
                       kPolyline16,  kPolyline,     kPolygon16,      kRectangle,        kEllipse,        kArc,
                       kPie,         kChord,        kSetPixel,       kTextOutW,         kSetTextColor,   kSetBkColor,
                       kSetBkMode,   kSetRop2,      kIntersectClip,  kSelectClipRegion, kStretchDIBits})
        EXPECT_EQ(seen.count(t), 1u) << "record type " << t;
}

// The mapping calls are recorded as made, in order; the ones the canvas refuses (extents
// in MM_TEXT, zero extents, other modes) are not.
TEST_F(Metafile, MappingStateIsRecorded)
{
    vcl::TMetafileCanvas canvas(50, 50);
    canvas.SetWindowExt(7, 7);  // MM_TEXT: ignored
    canvas.SetMapMode(3);       // not a mode of the canvas
    canvas.SetMapMode(MM_ISOTROPIC);
    canvas.SetWindowExt(100, -100);
    canvas.SetViewportExt(0, 5);  // refused
    canvas.SetViewportExt(50, 80);
    canvas.SetWindowOrg(-3, 4);
    canvas.SetViewportOrg(10, 20);
    canvas.SetMapMode(MM_TEXT);
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    struct TRow {
        uint32_t Type;
        int32_t A, B;
    };
    const TRow expected[] = {
        {kSetMapMode, 7, 0},
        {kSetWindowExt, 100, -100},
        {kSetViewportExt, 50, 80},
        {kSetWindowOrg, -3, 4},
        {kSetViewportOrg, 10, 20},
        {kSetMapMode, 1, 0},
    };
    ASSERT_EQ(w.Records.size(), std::size(expected) + 2);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TRecordAt& r = w.Records[i + 1];
        EXPECT_EQ(r.Type, expected[i].Type) << i;
        EXPECT_EQ(static_cast<int32_t>(r.Field(b, 2)), expected[i].A) << i;
        EXPECT_EQ(r.Size, r.Type == kSetMapMode ? 12u : 16u) << i;
        if (r.Size == 16) {
            EXPECT_EQ(static_cast<int32_t>(r.Field(b, 3)), expected[i].B) << i;
        }
    }
    EXPECT_EQ(canvas.MapMode(), MM_TEXT);
}

// The pen modes become the R2_ codes of the format; a clear brush makes the background
// transparent (1), a solid one opaque (2).
TEST_F(Metafile, PenModeAndBackgroundBecomeTheirModes)
{
    struct TCase {
        TPenMode Mode;
        TBrushStyle Brush;
        uint32_t Rop2, BkMode;
    };
    const TCase cases[] = {
        {pmCopy, bsSolid, 13, 2},
        {pmXor, bsClear, 7, 1},
        {pmNot, bsSolid, 6, 2},
        {pmBlack, bsClear, 1, 1},
        {pmWhite, bsSolid, 16, 2},
        {pmNotXor, bsSolid, 10, 2},
        {pmMask, bsClear, 9, 1},
        {pmMergePenNot, bsSolid, 14, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rop2);
        vcl::TMetafileCanvas canvas(20, 20);
        canvas.Pen().SetMode(c.Mode);
        canvas.Brush().SetStyle(c.Brush);
        canvas.LineTo(5, 5);
        const Bytes b = canvas.EndRecording();
        const TWalk w(b);
        ASSERT_TRUE(w.Problems.empty()) << Problems(w);
        ASSERT_EQ(w.OfType(kSetRop2).size(), 1u);
        EXPECT_EQ(w.OfType(kSetRop2)[0].Field(b, 2), c.Rop2);
        ASSERT_EQ(w.OfType(kSetBkMode).size(), 1u);
        EXPECT_EQ(w.OfType(kSetBkMode)[0].Field(b, 2), c.BkMode);
    }
}

// Unchanged objects are not created again; a changed pen replaces the old one, whose
// handle the next new object takes.
TEST_F(Metafile, ObjectsAreMadeOnChangeAndHandlesReused)
{
    vcl::TMetafileCanvas canvas(20, 20);
    canvas.LineTo(1, 1);
    canvas.LineTo(2, 2);  // same pen: nothing new
    canvas.Pen().SetColor(clRed);
    canvas.LineTo(3, 3);  // pen 2 replaces pen 1
    canvas.Pen().SetColor(clBlue);
    canvas.LineTo(4, 4);  // takes the freed 1, deletes 2
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    struct TRow {
        uint32_t Type, Handle;
    };
    const TRow expected[] = {
        {kCreatePen, 1},
        {kSelectObject, 1},
        {kCreatePen, 2},
        {kSelectObject, 2},
        {kDeleteObject, 1},
        {kCreatePen, 1},
        {kSelectObject, 1},
        {kDeleteObject, 2},
    };
    std::vector<TRow> objects;
    for (const TRecordAt& r : w.Records)
        if (r.Type == kCreatePen || r.Type == kSelectObject || r.Type == kDeleteObject)
            objects.push_back({r.Type, r.Field(b, 2)});
    ASSERT_EQ(objects.size(), std::size(expected));
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].Type, expected[i].Type) << i;
        EXPECT_EQ(objects[i].Handle, expected[i].Handle) << i;
    }
    EXPECT_EQ(w.Handles, 3u);
    EXPECT_EQ(w.OfType(kCreatePen)[2].Field(b, 6), 0xFF0000u);  // clBlue as COLORREF
    EXPECT_EQ(w.OfType(kLineTo).size(), 4u);
    EXPECT_EQ(w.OfType(kMoveTo).size(), 1u);  // the player's position follows the lines
}

// Text: UTF-16 from Windows-1252 with each character's advance; the test font's advance
// is 600 of 1000 em units, 6 pixels at an em of 10. The face name is wide too.
TEST_F(Metafile, TextIsWideWithAdvances)
{
    vcl::TMetafileCanvas canvas(100, 40);
    canvas.Font().SetName(kTestFontName);
    canvas.Font().SetHeight(-10);
    canvas.Font().SetColor(clRed);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(3, 4, "\x80x\x93");
    EXPECT_EQ(canvas.PenPos(), (TPoint{3 + 18, 4}));
    EXPECT_EQ(canvas.TextExtent("\x80x\x93").cx, 18);
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);

    ASSERT_EQ(w.OfType(kTextOutW).size(), 1u);
    const TRecordAt t = w.OfType(kTextOutW)[0];
    EXPECT_EQ(I32(b, t.At + 36), 3);  // reference point
    EXPECT_EQ(I32(b, t.At + 40), 4);
    ASSERT_EQ(U32(b, t.At + 44), 3u);  // characters
    const uint32_t str = U32(b, t.At + 48), dx = U32(b, t.At + 72);
    const std::array<uint16_t, 3> wide = {0x20AC, 'x', 0x201C};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(U16(b, t.At + str + 2 * i), wide[i]) << i;
        EXPECT_EQ(I32(b, t.At + dx + 4 * i), 6) << i;
    }
    EXPECT_EQ(w.OfType(kSetTextColor).at(0).Field(b, 2), 0x0000FFu);
    EXPECT_EQ(w.OfType(kSetBkMode).at(0).Field(b, 2), 1u);

    const TRecordAt f = w.OfType(kCreateFont).at(0);
    EXPECT_EQ(I32(b, f.At + 12), -10);  // lfHeight
    EXPECT_EQ(I32(b, f.At + 28), 400);  // lfWeight
    const std::string name = kTestFontName;
    for (size_t i = 0; i <= name.size(); ++i)
        EXPECT_EQ(U16(b, f.At + 40 + 2 * i), i < name.size() ? name[i] : 0) << i;
}

// A 3 x 2 bitmap as a 24-bit bottom-up DIB: rows of 9 bytes padded to 12, blue first.
TEST_F(Metafile, BitmapBecomesA24BitDib)
{
    vcl::TBitmap bmp(3, 2);
    const TColor px[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x123456, 0xFFFFFF, 0x000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.Canvas().SetPixel(x, y, px[y][x]);
    vcl::TMetafileCanvas canvas(40, 40);
    canvas.StretchDraw({5, 6, 11, 10}, bmp);
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    ASSERT_EQ(w.OfType(kStretchDIBits).size(), 1u);
    const TRecordAt r = w.OfType(kStretchDIBits)[0];
    // xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmi, cbBmi, offBits, cbBits, usage, rop,
    // cxDest, cyDest
    const std::array<uint32_t, 14> fields = {5, 6, 0, 0, 3, 2, 80, 40, 120, 24, 0, 0x00CC0020, 6, 4};
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(r.Field(b, 6 + i), fields[i]) << i;
    EXPECT_EQ(U32(b, r.At + 80), 40u);
    EXPECT_EQ(I32(b, r.At + 84), 3);
    EXPECT_EQ(I32(b, r.At + 88), 2);
    EXPECT_EQ(U16(b, r.At + 94), 24);
    // The bottom row first: 12 34 56 ($123456 is red 56) | FF FF FF | 00 00 00, then the top row.
    const Bytes bits = {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0,    0, 0, 0, 0, 0,
                        0,    0,    0xFF, 0,    0xFF, 0,    0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(b.begin() + static_cast<ptrdiff_t>(r.At + 120), b.begin() + static_cast<ptrdiff_t>(r.At + 144)),
              bits);
    EXPECT_EQ(r.Size, 144u);
}

// The clip rectangle narrows with INTERSECTCLIPRECT before the next drawing; a reset goes
// back to the whole picture first.
TEST_F(Metafile, ClipRectanglesAreIntersected)
{
    vcl::TMetafileCanvas canvas(40, 40);
    // What a control asks before it draws: the picture's area, narrowed by the clip.
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 40, 40}));
    canvas.SetClipRect({12, 10, 2, 30});
    EXPECT_EQ(canvas.ClipRect(), (TRect{2, 10, 12, 30}));
    canvas.SetPixel(5, 5, clRed);
    canvas.SetPixel(6, 5, clRed);  // the same clip: nothing new
    canvas.ResetClipRect();
    canvas.SetPixel(7, 5, clRed);
    const Bytes b = canvas.EndRecording();
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    const std::vector<uint32_t> types = {
        kHeader, kIntersectClip, kSetPixel, kSetPixel, kSelectClipRegion, kSetPixel, kEof};
    EXPECT_EQ(w.Types(), types);
    const TRecordAt c = w.Records[1];
    EXPECT_EQ((std::array<uint32_t, 4>{c.Field(b, 2), c.Field(b, 3), c.Field(b, 4), c.Field(b, 5)}),
              (std::array<uint32_t, 4>{2, 10, 12, 30}));
    EXPECT_EQ(w.Records[2].Field(b, 4), 0x0000FFu);
    EXPECT_EQ(w.Records[4].Field(b, 3), 5u);  // RGN_COPY without a region
}

// The widget set's canvas: a metafile device without pixels, measuring text as the raster
// canvas does; EndRecording starts afresh.
TEST_F(Metafile, WidgetSetCanvasIsAMetafileDevice)
{
    std::unique_ptr<orv::TMetafileCanvas> canvas = vcl::WidgetSet().NewMetafileCanvas(30, 20);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->DeviceKind(), dkMetafile);
    EXPECT_EQ(canvas->Surface().Bits, nullptr);
    EXPECT_EQ(canvas->Pixel(1, 1), clNone);
    vcl::TBitmap bmp(10, 10);
    for (const char* face : {"Arial", kTestFontName}) {
        canvas->Font().SetName(face);
        bmp.Canvas().Font().SetName(face);
        EXPECT_EQ(canvas->TextExtent("Wide text"), bmp.Canvas().TextExtent("Wide text")) << face;
    }
    canvas->Rectangle(0, 0, 5, 5);
    const Bytes first = canvas->EndRecording();
    EXPECT_GT(first.size(), 128u);
    const Bytes second = canvas->EndRecording();
    const TWalk w(second);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    EXPECT_EQ(w.Types(), (std::vector<uint32_t>{kHeader, kEof}));
    EXPECT_EQ(second.size(), 128u);
    EXPECT_EQ(w.Handles, 1u);
}

// A canvas made for a TMetafile hands its recording over when destroyed; the file and the
// clipboard hold exactly those bytes (the frame re-sized for other units per inch:
// 39 x 2540 / 48 = 2063.75, 29 x 2540 / 48 = 1534.6).
TEST_F(Metafile, FileAndClipboardHoldTheBytes)
{
    vcl::TMetafile picture(40, 30);
    EXPECT_TRUE(picture.Empty());
    {
        vcl::TMetafileCanvas canvas(picture);
        canvas.Ellipse(2, 2, 38, 28);
    }
    ASSERT_FALSE(picture.Empty());
    const TWalk w(picture.Bytes());
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    EXPECT_EQ(w.OfType(kEllipse).size(), 1u);

    picture.SaveToFile(Path("p.emf"));
    const std::string file = orv::test::FileBytes(Path("p.emf"));
    EXPECT_EQ(Bytes(file.begin(), file.end()), picture.Bytes());
    EXPECT_THROW(picture.SaveToFile(Path("missing/p.emf")), EFCreateError);

    vcl::TMemoryClipboard board;
    picture.SaveToClipboard(board, 96);
    EXPECT_TRUE(board.HasFormat(CF_ENHMETAFILE));
    EXPECT_EQ(board.Metafile(), picture.Bytes());

    picture.SaveToClipboard(board, 48);
    Bytes wider = picture.Bytes();
    const Bytes got = board.Metafile();
    ASSERT_EQ(got.size(), wider.size());
    EXPECT_EQ(I32(got, 32), 2064);
    EXPECT_EQ(I32(got, 36), 1535);
    std::copy(got.begin() + 32, got.begin() + 40, wider.begin() + 32);
    EXPECT_EQ(got, wider);

    picture.SaveToClipboard(board, 0);  // no resolution: the frame as recorded
    EXPECT_EQ(board.Metafile(), picture.Bytes());
}

// The metafile takes the recording at EndRecording; destroying the canvas afterwards hands
// over only what was drawn since. A canvas that drew nothing still leaves a sound, empty
// picture (header and EOF: 108 + 20 bytes).
TEST_F(Metafile, CanvasHandsOverOnce)
{
    vcl::TMetafile picture(20, 20);
    {
        vcl::TMetafileCanvas canvas(picture);
        canvas.Rectangle(1, 1, 5, 5);
        EXPECT_EQ(canvas.EndRecording(), picture.Bytes());
    }
    EXPECT_EQ(TWalk(picture.Bytes()).OfType(kRectangle).size(), 1u);
    {
        vcl::TMetafileCanvas canvas(picture);
        canvas.Rectangle(1, 1, 5, 5);
        (void)canvas.EndRecording();
        canvas.Ellipse(1, 1, 5, 5);
    }
    EXPECT_EQ(TWalk(picture.Bytes()).OfType(kRectangle).size(), 0u);
    EXPECT_EQ(TWalk(picture.Bytes()).OfType(kEllipse).size(), 1u);
    {
        vcl::TMetafileCanvas canvas(picture);
    }
    const TWalk w(picture.Bytes());
    EXPECT_TRUE(w.Problems.empty()) << Problems(w);
    EXPECT_EQ(picture.Bytes().size(), 128u);
}

// ---- the file played by LibreOffice

constexpr int32_t kPictureW = 200, kPictureH = 150;

// The test picture: a black frame on the picture's edges (which finds the picture on the
// player's page), filled and outlined shapes in strong colours, a wide line, a bitmap and a
// line of text, drawn alike on either canvas. WithEllipse false leaves one shape out.
void DrawPicture(orv::TCanvas& c, bool WithEllipse = true)
{
    c.Brush().SetColor(clWhite);
    c.Rectangle(0, 0, kPictureW, kPictureH);
    c.Pen().SetColor(clNavy);
    c.Brush().SetColor(clYellow);
    c.Rectangle(10, 10, 90, 60);
    c.Brush().SetColor(clRed);
    if (WithEllipse) c.Ellipse(100, 10, 190, 70);
    c.Brush().SetColor(clLime);
    const TPoint tri[3] = {{20, 80}, {60, 140}, {100, 90}};
    c.Polygon(tri);
    c.Brush().SetColor(clBlue);
    c.Pie(110, 80, 170, 140, 170, 110, 140, 80);
    c.Pen().SetWidth(3);
    c.Pen().SetColor(clBlack);
    c.MoveTo(10, 140);
    c.LineTo(190, 75);
    c.Pen().SetWidth(1);
    vcl::TBitmap checker(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            checker.Canvas().SetPixel(x, y, ((x / 5 + y / 5) % 2) ? clFuchsia : clTeal);
    c.Draw(170, 120, checker);
    c.Font().SetName("Arial");
    c.Font().SetHeight(-16);
    c.Font().SetColor(clMaroon);
    c.Brush().SetStyle(bsClear);
    c.TextOut(104, 74, "Metafile");
}

// Mean absolute difference per channel (0..255) of two equal-sized pictures after each is
// averaged over blocks of Block x Block pixels.
double BlockDifference(const QImage& a, const QImage& b, int block)
{
    double sum = 0;
    int count = 0;
    for (int by = 0; by + block <= a.height(); by += block)
        for (int bx = 0; bx + block <= a.width(); bx += block) {
            std::array<double, 3> ma{}, mb{};
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                    ma[0] += qRed(pa), ma[1] += qGreen(pa), ma[2] += qBlue(pa);
                    mb[0] += qRed(pb), mb[1] += qGreen(pb), mb[2] += qBlue(pb);
                }
            for (int k = 0; k < 3; ++k)
                sum += std::abs(ma[k] - mb[k]) / (block * block);
            count += 3;
        }
    return count ? sum / count : 0;
}

QImage ImageOf(const vcl::TBitmap& bmp)
{
    QImage img(bmp.Width(), bmp.Height(), QImage::Format_RGB32);
    const TPixelSurface s = bmp.Surface();
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            img.setPixel(x, y, s.Row(y)[x] | 0xFF000000u);
    return img;
}

// The player's page over white, cut to the picture's frame (the box of its dark pixels)
// and scaled to the picture's size.
QImage PictureOnPage(const QImage& page)
{
    QImage img = page.convertToFormat(QImage::Format_ARGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int a = qAlpha(p);
            auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
            const QRgb q = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
            img.setPixel(x, y, q);
            if (qRed(q) < 128 && qGreen(q) < 128 && qBlue(q) < 128) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
    if (right < left) return {};
    return img.copy(left, top, right - left + 1, bottom - top + 1)
        .scaled(kPictureW, kPictureH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

bool HaveSoffice()
{
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// LibreOffice antialiases edges and may place them half a pixel off: after averaging 4 x 4
// blocks that leaves a few units per channel along the outlines. A missing shape (the
// ellipse: 18 % of the picture, red against white) costs about 30, so 8 tells them apart.
TEST_F(Metafile, LibreOfficePlaysWhatTheRasterCanvasDraws)
{
    if (!HaveSoffice()) GTEST_SKIP() << "soffice not found";
    vcl::TMetafile picture(kPictureW, kPictureH);
    {
        vcl::TMetafileCanvas canvas(picture);
        DrawPicture(canvas);
    }
    picture.SaveToFile(Path("picture.emf"));
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' soffice --headless --convert-to png --outdir out picture.emf >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page(QString::fromStdString(Path("out/picture.png")));
    ASSERT_FALSE(page.isNull());
    const QImage played = PictureOnPage(page);
    ASSERT_FALSE(played.isNull());

    vcl::TBitmap raster(kPictureW, kPictureH), lacking(kPictureW, kPictureH);
    DrawPicture(raster.Canvas());
    DrawPicture(lacking.Canvas(), false);
    const double same = BlockDifference(played, ImageOf(raster), 4);
    const double wrong = BlockDifference(played, ImageOf(lacking), 4);
    std::printf(
        "LibreOffice against the raster canvas: %.2f; against the picture lacking a shape: %.2f\n", same, wrong);
    EXPECT_LT(same, 8.0);
    EXPECT_GT(wrong, 8.0);
}

}  // namespace
