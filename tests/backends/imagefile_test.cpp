// BMP and JPEG files in both editions: every common BMP form, the JPEG forms, the 24-bit
// BMP writer byte by byte, and hostile files that must fail cleanly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/raster/imagefile_p.h"
#include "orvikon/backends/vcl/host.h"

#include "canvas_editions.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kDir = std::string(ORV_TEST_DATA_DIR) + "/images/";

// Reads the whole file unformatted. A file that can't be opened gives an empty vector and no
// error, so callers that slice the result need the data file to exist.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Returns the path so the caller can load the file and then remove it. The same name used twice in
// one process gives the same path, and the second write replaces the first.
std::string WriteTemp(const std::string& name, const Bytes& bytes)
{
    // Test cases run as parallel processes: each gets files of its own.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orv-imagefile-" + std::to_string(getpid()) + "-" + name)).string();
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file closed before the path is handed to a loader.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Overwrites four bytes in place, lowest first, as BMP headers store them: 100000 (0x000186A0)
// becomes A0 86 01 00. The vector isn't grown, so at + 4 must not exceed its size.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 15 colours of the source picture, row by row, as TColor ($00BBGGRR).
const std::vector<orv::TColor> kSource = {
    0x000000,
    0xFFFFFF,
    0x0000FF,
    0x00FF00,
    0xFF0000,
    0x00FFFF,
    0xFF00FF,
    0xFFFF00,
    0x808080,
    0xC08040,
    0xFFFFFF,
    0x000000,
    0x800000,
    0x000080,
    0xC0C0C0,
};
// The same through 5 bits per channel written as c >> 3 and widened by repeating the top
// bits: 128 -> 16 -> 132, 64 -> 8 -> 66, 192 -> 24 -> 198.
const std::vector<orv::TColor> kSource555 = {
    0x000000,
    0xFFFFFF,
    0x0000FF,
    0x00FF00,
    0xFF0000,
    0x00FFFF,
    0xFF00FF,
    0xFFFF00,
    0x848484,
    0xC68442,
    0xFFFFFF,
    0x000000,
    0x840000,
    0x000084,
    0xC6C6C6,
};
// ImageMagick's 16-bit files as Pillow decodes them (written literally).
const std::vector<orv::TColor> kMagick555 = {
    0x000000,
    0xFFFFFF,
    0x0000FF,
    0x00FF00,
    0xFF0000,
    0x00FFFF,
    0xFF00FF,
    0xFFFF00,
    0x7B7B7B,
    0xBD7B39,
    0xFFFFFF,
    0x000000,
    0x7B0000,
    0x00007B,
    0xBDBDBD,
};
// Green has 6 bits here, so only that channel differs from the 555 table: 31 of 63 widens to 31 <<
// 2 | 31 >> 4 = 125 (0x7D), while 15 of 31 in red and blue gives 15 << 3 | 15 >> 2 = 123 (0x7B).
const std::vector<orv::TColor> kMagick565 = {
    0x000000,
    0xFFFFFF,
    0x0000FF,
    0x00FF00,
    0xFF0000,
    0x00FFFF,
    0xFF00FF,
    0xFFFF00,
    0x7B7D7B,
    0xBD7D39,
    0xFFFFFF,
    0x000000,
    0x7B0000,
    0x00007B,
    0xBDBEBD,
};
// Three rows of 11 pixels, top row first. As 11 is no multiple of 8, a 1-bit row ends inside its
// second byte, which shows whether a reader stops at the width.
std::vector<orv::TColor> BlackWhite()
{
    const char* rows[] = {"10110011101", "01001100010", "11111000001"};
    std::vector<orv::TColor> out;
    for (const char* r : rows)
        for (const char* c = r; *c; ++c)
            out.push_back(*c == '1' ? 0xFFFFFF : 0x000000);
    return out;
}

// There is no height field because the test expects 3 rows from each file. Pixels is in the order
// PixelsOf returns.
struct TBmpCase {
    const char* File;
    int Width;
    orv::TPixelFormat Format;
    std::vector<orv::TColor> Pixels;
};

class ImageFiles : public ::testing::TestWithParam<TEdition> {
protected:
    // Reads through the canvas from the top row down, so the result compares with the tables
    // whichever way the file stores its rows.
    static std::vector<orv::TColor> PixelsOf(orv::TBitmap& bmp)
    {
        std::vector<orv::TColor> out;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                out.push_back(bmp.Canvas().Pixel(x, y));
        return out;
    }
    bool IsVcl() const { return std::string(GetParam().Name) == "VCL"; }
};

TEST_P(ImageFiles, ReadsEveryCommonBmpForm)
{
    // One picture in many encodings, so the tables differ only where 16-bit storage loses bits:
    // grey 128 comes back as 132 from rgb555.bmp but as 123 from bitfields555.bmp, whose writer
    // rounded differently.
    const TBmpCase cases[] = {
        {"pal1.bmp", 11, orv::pf1bit, BlackWhite()},
        {"pal4.bmp", 5, orv::pf4bit, kSource},
        {"os2-pal4.bmp", 5, orv::pf4bit, kSource},
        {"pal8.bmp", 5, orv::pf8bit, kSource},
        {"rle4.bmp", 5, orv::pf4bit, kSource},
        {"rle8.bmp", 5, orv::pf8bit, kSource},
        {"rgb555.bmp", 5, orv::pf15bit, kSource555},
        {"bitfields555.bmp", 5, orv::pf15bit, kMagick555},
        {"bitfields565.bmp", 5, orv::pf16bit, kMagick565},
        {"rgb24.bmp", 5, orv::pf24bit, kSource},
        {"topdown24.bmp", 5, orv::pf24bit, kSource},
        {"argb32.bmp", 5, orv::pf32bit, kSource},
    };
    for (const TBmpCase& bc : cases) {
        // Starts at 1 x 1, a size none of the files has, so the width and height checked below
        // must come from the load.
        auto bmp = GetParam().Make(1, 1);
        ASSERT_NO_THROW(bmp->LoadFromFile(kDir + bc.File)) << bc.File;
        EXPECT_EQ(bmp->Width(), bc.Width) << bc.File;
        EXPECT_EQ(bmp->Height(), 3) << bc.File;
        EXPECT_EQ(PixelsOf(*bmp), bc.Pixels) << bc.File;
        EXPECT_EQ(bmp->PixelFormat(), bc.Format) << bc.File;
    }
}

TEST_P(ImageFiles, SavesBmpThatReadsBack)
{
    auto bmp = GetParam().Make(3, 2);
    bmp->Canvas().SetPixel(0, 0, 0x010203);
    bmp->Canvas().SetPixel(2, 1, 0xA0B0C0);
    // Written empty just to get a path of this process's own; SaveToFile then has to replace an
    // existing file.
    const std::string path = WriteTemp(std::string("save-") + GetParam().Name + ".bmp", {});
    bmp->SaveToFile(path);
    auto back = GetParam().Make(1, 1);
    back->LoadFromFile(path);
    EXPECT_EQ(PixelsOf(*back), PixelsOf(*bmp));
    std::remove(path.c_str());
}

TEST(BmpWriter, TwentyFourBitsByteByByte)
{
    orv::vcl::TBitmap bmp(3, 2);
    bmp.Canvas().SetPixel(0, 0, 0x030201);  // RGB 01 02 03
    bmp.Canvas().SetPixel(2, 1, 0x0C0B0A);
    // Only two pixels were set, so the expected bytes also fix the colour of a new bitmap's other
    // pixels: white.
    const Bytes b = orv::raster::WriteBMP(bmp.Surface());
    // The total of 78 is 14 bytes of file header, 40 of info header and 24 of pixels. A row of 3
    // pixels takes 9 bytes and is padded to 12, and two rows make 24.
    const Bytes expected = {
        'B',
        'M',
        78,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        54,
        0,
        0,
        0,  // file header
        40,
        0,
        0,
        0,
        3,
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        1,
        0,
        24,
        0,  // size, width, height, planes, bits
        0,
        0,
        0,
        0,
        24,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // bottom row first, blue green red, padded to 12 bytes
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0x0C,
        0x0B,
        0x0A,
        0,
        0,
        0,
        0x03,
        0x02,
        0x01,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0xFF,
        0,
        0,
        0,
    };
    EXPECT_EQ(b, expected);
}

// Each picture is 16 x 8 with one colour per half. The samples at x = 3 and x = 12 lie well inside
// the halves, away from the edge where JPEG may blur.
struct TJpegCase {
    const char* File;
    orv::TColor Left, Right;
};

TEST_P(ImageFiles, ReadsJpegForms)
{
    // Block colours as Pillow (libjpeg) decodes them.
    const TJpegCase cases[] = {
        {"rgb.jpg", 0x2827CA, 0xDC5B1C},
        {"progressive.jpg", 0x2827CA, 0xDC5B1C},
        {"gray.jpg", 0x3C3C3C, 0xC8C8C8},
        {"cmyk.jpg", 0x0000FF, 0xFF0000},
    };
    // Allows 3 units per channel, since JPEG decoders may round differently: red 0xCA against 0xC7
    // passes, against 0xC6 it fails. The top byte of the colour is ignored.
    auto near = [](orv::TColor a, orv::TColor b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) > 3) return false;
        return true;
    };
    for (const TJpegCase& jc : cases) {
        std::unique_ptr<orv::TBitmap> bmp;
        if (IsVcl()) {
            // The VCL edition reads JPEG through a method of its own class, so the pointer keeps
            // its concrete type until the load is done.
            auto v = std::make_unique<orv::vcl::TBitmap>();
            ASSERT_NO_THROW(v->LoadFromJPEGFile(kDir + jc.File)) << jc.File;
            bmp = std::move(v);
        } else {
            bmp = GetParam().Make(1, 1);
            ASSERT_NO_THROW(bmp->LoadFromFile(kDir + jc.File)) << jc.File;
        }
        EXPECT_EQ(bmp->Width(), 16);
        EXPECT_EQ(bmp->Height(), 8);
        EXPECT_PRED2(near, bmp->Canvas().Pixel(3, 3), jc.Left) << jc.File;
        EXPECT_PRED2(near, bmp->Canvas().Pixel(12, 3), jc.Right) << jc.File;
    }
}

struct THostile {
    const char* Name;
    Bytes Data;
};

// Each damaged case starts again from a good file and breaks one thing, so a refusal can be traced
// to it. The patched offsets are 10 for the pixel offset, 14 for the header size, 18 for the
// width, 22 for the height and 28 for the bits per pixel.
std::vector<THostile> HostileBmps()
{
    const Bytes rgb = ReadBytes(kDir + "rgb24.bmp");
    const Bytes rle = ReadBytes(kDir + "rle8.bmp");
    std::vector<THostile> out;
    out.push_back({"empty", {}});
    out.push_back({"not a bitmap", Bytes(rgb.begin() + 2, rgb.end())});
    out.push_back({"truncated pixels", Bytes(rgb.begin(), rgb.begin() + 80)});
    out.push_back({"truncated header", Bytes(rgb.begin(), rgb.begin() + 30)});
    Bytes b = rgb;
    // 100000 x 100000 is 10,000,000,000 pixels, more than 32 bits can count, so a size check done
    // in 32-bit arithmetic could wrap to a small number.
    Put32(b, 18, 100000);
    Put32(b, 22, 100000);
    out.push_back({"huge dimensions", b});
    b = rgb;
    // A negative height means rows stored top down. This one is -2147483648, whose positive
    // counterpart doesn't fit in int32_t.
    Put32(b, 22, 0x80000000u);
    out.push_back({"most negative height", b});
    b = rgb;
    // So near the top of the 32-bit range that adding 0x100 wraps to 0; a bounds check that adds
    // in 32 bits would be fooled.
    Put32(b, 10, 0xFFFFFF00u);
    out.push_back({"pixel offset past the end", b});
    b = rgb;
    Put32(b, 18, 0);
    out.push_back({"zero width", b});
    b = rgb;
    b[28] = 7;
    out.push_back({"seven bits per pixel", b});
    b = rgb;
    Put32(b, 14, 1000);
    out.push_back({"header size past the end", b});
    out.push_back({"run-length data without its end", Bytes(rle.begin(), rle.end() - 8)});
    return out;
}

std::vector<THostile> HostileJpegs()
{
    const Bytes jpg = ReadBytes(kDir + "rgb.jpg");
    std::vector<THostile> out;
    out.push_back({"truncated", Bytes(jpg.begin(), jpg.begin() + static_cast<ptrdiff_t>(jpg.size() / 2))});
    Bytes b = jpg;
    // Writing the bound as i + 8 keeps b[i + 8] inside the vector and avoids an unsigned underflow
    // on short data. The search needs a baseline file, because a progressive one marks its frame
    // with 0xC2.
    for (size_t i = 0; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // start of frame: height and width at +5
            // Both sizes are stored high byte first and become 0xFFF0 = 65520, or 4,292,870,400
            // pixels, which is beyond a signed 32-bit count.
            b[i + 5] = b[i + 7] = 0xFF;
            b[i + 6] = b[i + 8] = 0xF0;
            break;
        }
    out.push_back({"huge dimensions", b});
    b = Bytes(jpg.begin(), jpg.begin() + 2);
    b.resize(200, 0x5A);
    out.push_back({"garbage after the start marker", b});
    return out;
}

// A pixel limit below the picture's size refuses it from the header, naming the size; at
// the size it loads. The widget set's loader gives a picture of its edition.
TEST_P(ImageFiles, PixelLimitRefusesFromTheHeader)
{
    // The two widget sets are different classes, so one branch is cast to the base to give the
    // conditional expression a common type.
    const orv::TWidgetSet& ws =
        IsVcl() ? static_cast<const orv::TWidgetSet&>(orv::vcl::WidgetSet()) : orv::clx::WidgetSet();
    const struct {
        const char* File;
        orv::TPictureFileKind Kind;
        int32_t W, H;
    } files[] = {
        {"rgb24.bmp", orv::pkBMP, 5, 3}, {"rgb.jpg", orv::pkJPEG, 16, 8}, {"progressive.jpg", orv::pkJPEG, 16, 8}};
    for (const auto& f : files) {
        // Tried one pixel below the size and then exactly at it: 5 x 3 is refused at 14 and loads
        // at 15. Catching by hand, not with EXPECT_THROW, lets the reported width and height be
        // checked.
        try {
            (void)ws.LoadPictureFile(kDir + f.File, f.Kind, int64_t{f.W} * f.H - 1);
            ADD_FAILURE() << f.File << " was not refused";
        } catch (const orv::EPictureTooLarge& e) {
            EXPECT_EQ(e.Width, f.W) << f.File;
            EXPECT_EQ(e.Height, f.H) << f.File;
        }
        std::unique_ptr<orv::TBitmap> loaded = ws.LoadPictureFile(kDir + f.File, f.Kind, int64_t{f.W} * f.H);
        EXPECT_EQ(loaded->Width(), f.W);
        EXPECT_EQ(loaded->Height(), f.H);
        // Checked in both directions: the cast must succeed for VCL and fail for the other
        // edition.
        EXPECT_EQ(IsVcl(), dynamic_cast<orv::vcl::TBitmap*>(loaded.get()) != nullptr);
    }
    // A JPEG named as a BMP is a bad BMP, not a refused size.
    EXPECT_THROW((void)ws.LoadPictureFile(kDir + "rgb.jpg", orv::pkBMP, 1), orv::EInvalidGraphic);
}

TEST_P(ImageFiles, HostileBmpFilesFailCleanly)
{
    for (const THostile& h : HostileBmps()) {
        auto bmp = GetParam().Make(2, 2);
        // A red pixel in a 2 x 2 bitmap serves as the mark that shows whether a failed load
        // touched the old contents.
        bmp->Canvas().SetPixel(0, 0, orv::clRed);
        const std::string path = WriteTemp("hostile.bmp", h.Data);
        EXPECT_THROW(bmp->LoadFromFile(path), orv::EInvalidGraphic) << h.Name;
        // A failed load leaves the bitmap as it was.
        EXPECT_EQ(bmp->Width(), 2) << h.Name;
        EXPECT_EQ(bmp->Canvas().Pixel(0, 0), orv::clRed) << h.Name;
        std::remove(path.c_str());
    }
}

TEST(JpegReader, HostileFilesFailCleanly)
{
    // Feeds the bytes straight to the decoder without a file, so these failures come from decoding
    // alone.
    for (const THostile& h : HostileJpegs())
        EXPECT_THROW(orv::raster::ReadJPEG(h.Data), orv::EInvalidGraphic) << h.Name;
    orv::vcl::TBitmap bmp(2, 2);
    // A missing file raises the same exception as damaged data, and the bitmap keeps its size.
    EXPECT_THROW(bmp.LoadFromJPEGFile(kDir + "no-such-file.jpg"), orv::EInvalidGraphic);
    EXPECT_EQ(bmp.Width(), 2);
}

// The CLX edition takes JPEG through the general LoadFromFile, so the same hostile bytes have to
// go by way of a temporary file here.
TEST(ClxImageReader, HostileJpegFilesFailCleanly)
{
    EnsureApplication();
    for (const THostile& h : HostileJpegs()) {
        orv::clx::TBitmap bmp(2, 2);
        const std::string path = WriteTemp("hostile.jpg", h.Data);
        EXPECT_THROW(bmp.LoadFromFile(path), orv::EInvalidGraphic) << h.Name;
        std::remove(path.c_str());
    }
}

// Runs each TEST_P above once for every entry of Editions(), with EditionName supplying the suffix
// of the test name. The plain TEST cases aren't affected.
INSTANTIATE_TEST_SUITE_P(Editions, ImageFiles, ::testing::ValuesIn(Editions()), EditionName);

}  // namespace
