// Golden pictures: a control's picture compared pixel by pixel with a BMP under tests/data.
// ORV_WRITE_GOLDEN=1 (`make golden`) rewrites the golden files from the pictures instead.
// On a mismatch the actual picture and a difference picture (changed pixels red on grey)
// are written as BMP and PNG under the build tree's golden-out folder and named in the
// failure; a rewritten golden file also gets a PNG there for looking at it.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/canvas.h"

namespace orvtest {

inline bool WritingGolden()
{
    const char* v = std::getenv("ORV_WRITE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// The pixels of a picture as 0xRRGGBB, row by row, whatever edition made it.
inline QImage ToImage(const orv::TBitmap& picture)
{
    const orv::TPixelSurface s = picture.Surface();
    QImage image(s.Width, s.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            image.setPixel(x, y, 0xFF000000u | (s.Row(y)[x] & 0xFFFFFFu));
    return image;
}

inline void WriteBmp(const QImage& image, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    orv::vcl::TBitmap bmp(image.width(), image.height());
    const orv::TPixelSurface s = bmp.Surface();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            s.Row(y)[x] = image.pixel(x, y) & 0xFFFFFFu;
    bmp.SaveToFile(path.string());
}

inline std::filesystem::path GoldenOutDir()
{
    return std::filesystem::path(ORV_TEST_OUT_DIR) / "golden-out";
}

// Name is the path under tests/data without the extension, e.g. "rchart/axes_left".
inline ::testing::AssertionResult MatchesGolden(const orv::TBitmap& picture, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(ORV_TEST_DATA_DIR) / (name + ".bmp");
    const std::filesystem::path out = GoldenOutDir() / name;
    const QImage actual = ToImage(picture);
    if (WritingGolden()) {
        WriteBmp(actual, golden);
        std::filesystem::create_directories(out.parent_path());
        actual.save(QString::fromStdString(out.string() + ".golden.png"), "PNG");
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    if (!std::filesystem::exists(golden))
        return ::testing::AssertionFailure() << "no golden picture " << golden << " (ORV_WRITE_GOLDEN=1 writes it)";
    orv::vcl::TBitmap expectedBmp;
    expectedBmp.LoadFromFile(golden.string());
    const QImage expected = ToImage(expectedBmp);
    int64_t differ = 0;
    int firstX = -1, firstY = -1;
    QImage diff(actual.size(), QImage::Format_RGB32);
    if (expected.size() == actual.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x) {
                const bool same = (expected.pixel(x, y) & 0xFFFFFFu) == (actual.pixel(x, y) & 0xFFFFFFu);
                if (!same && differ++ == 0) firstX = x, firstY = y;
                const int g = 128 + qGray(actual.pixel(x, y)) / 2;
                diff.setPixel(x, y, same ? qRgb(g, g, g) : qRgb(255, 0, 0));
            }
        if (differ == 0) return ::testing::AssertionSuccess();
    }
    WriteBmp(actual, out.string() + ".actual.bmp");
    actual.save(QString::fromStdString(out.string() + ".actual.png"), "PNG");
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    if (expected.size() != actual.size()) {
        r << name << ": size " << actual.width() << "x" << actual.height() << ", golden " << expected.width() << "x"
          << expected.height();
    } else {
        diff.save(QString::fromStdString(out.string() + ".diff.png"), "PNG");
        r << name << ": " << differ << " pixels differ, the first at (" << firstX << "," << firstY << "); diff "
          << out.string() << ".diff.png";
    }
    return r << "; actual " << out.string() << ".actual.png";
}

// Whether two pictures have the same size and pixels; names the first difference.
inline ::testing::AssertionResult SamePictures(const orv::TBitmap& a, const orv::TBitmap& b)
{
    const orv::TPixelSurface sa = a.Surface(), sb = b.Surface();
    if (sa.Width != sb.Width || sa.Height != sb.Height)
        return ::testing::AssertionFailure()
               << "sizes " << sa.Width << "x" << sa.Height << " and " << sb.Width << "x" << sb.Height;
    int64_t differ = 0;
    int firstX = -1, firstY = -1;
    for (int32_t y = 0; y < sa.Height; ++y)
        for (int32_t x = 0; x < sa.Width; ++x)
            if ((sa.Row(y)[x] & 0xFFFFFFu) != (sb.Row(y)[x] & 0xFFFFFFu) && differ++ == 0) firstX = x, firstY = y;
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, the first at (" << firstX << "," << firstY
                                         << "): " << std::hex << (sa.Row(firstY)[firstX] & 0xFFFFFFu) << " and "
                                         << (sb.Row(firstY)[firstX] & 0xFFFFFFu);
}

}  // namespace orvtest
