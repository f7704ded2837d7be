// Comparing a metafile as an outside player shows it with the control's own picture: the
// file converted by LibreOffice, the page cut to the picture and scaled to the control's
// size, and a mean difference of block averages that ignores how the player smooths edges.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvikon/framework/canvas.h"

namespace orvtest {

inline bool HasLibreOffice()
{
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// The page LibreOffice makes of Dir/Name (an enhanced metafile named *.emf) as a PNG; a null
// image when the conversion fails.
inline QImage PlayedPage(const std::filesystem::path& Dir, const std::string& Name)
{
    const std::string command = "cd '" + Dir.string() + "' && HOME='" + Dir.string() +
                                "' soffice --headless --convert-to png --outdir out '" + Name + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    const std::string png = std::filesystem::path(Name).replace_extension(".png").string();
    return QImage(QString::fromStdString((Dir / "out" / png).string()));
}

// The player's page cut to the picture (the box of the pixels that are not white, so the
// picture needs a coloured outline) and scaled to W x H.
inline QImage PlayedPicture(const QImage& Page, int W, int H)
{
    const QImage img = Page.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    return img.copy(left, top, right - left + 1, bottom - top + 1)
        .scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

inline QImage ImageOf(const orv::TBitmap& B)
{
    QImage img(B.Width(), B.Height(), QImage::Format_RGB32);
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x)
            img.setPixel(x, y, (B.Surface().Row(y)[x] & 0xFFFFFFu) | 0xFF000000u);
    return img;
}

// The mean difference per channel of Block x Block averages.
inline double BlockDifference(const QImage& A, const QImage& B, int Block)
{
    double sum = 0;
    int count = 0;
    for (int by = 0; by + Block <= A.height(); by += Block)
        for (int bx = 0; bx + Block <= A.width(); bx += Block) {
            double ma[3] = {}, mb[3] = {};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x) {
                    const QRgb p = A.pixel(x, y), q = B.pixel(x, y);
                    ma[0] += qRed(p), ma[1] += qGreen(p), ma[2] += qBlue(p);
                    mb[0] += qRed(q), mb[1] += qGreen(q), mb[2] += qBlue(q);
                }
            for (int k = 0; k < 3; ++k)
                sum += std::abs(ma[k] - mb[k]) / (Block * Block);
            count += 3;
        }
    return count ? sum / count : 0;
}

// The played picture is near the control's own (a mean block difference below 12) and at
// least twice as far from Other, a picture that differs in a telling part only.
inline void ExpectPlayedAs(const QImage& Played, const QImage& Own, const QImage& Other)
{
    const double same = BlockDifference(Played, Own, 4);
    const double wrong = BlockDifference(Played, Other, 4);
    std::printf("played against the own picture: %.2f; against the other one: %.2f\n", same, wrong);
    EXPECT_LT(same, 12.0);
    EXPECT_GT(wrong, 2 * same);
}

}  // namespace orvtest
