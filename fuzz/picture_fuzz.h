// The picture readers on any bytes, shared by the BMP and the JPEG target: a file is refused
// with EInvalidGraphic (EPictureTooLarge naming a size over the limit) or decoded within the
// limit, and a decoded picture saved as a BMP reads back with the same pixels.
#pragma once

#include <memory>
#include <string>

#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/canvas.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/widgetset.h"

#include "fuzz/fuzz_input.h"

namespace orv::fuzz {

inline bool SamePixels(const TBitmap& A, const TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    const TPixelSurface a = A.Surface(), b = B.Surface();
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (((a.Row(y)[x] ^ b.Row(y)[x]) & 0xFFFFFF) != 0) return false;
    return true;
}

inline int ReadPicture(const uint8_t* data, size_t size, TPictureFileKind Kind, const char* Tag)
{
    // Small enough to keep the runs fast, large enough for every seed.
    constexpr int64_t kLimit = int64_t{1} << 20;
    const TWidgetSet& ws = vcl::WidgetSet();
    const TempFile input(Tag, data, size);
    const TempFile out((std::string(Tag) + "_out").c_str(), nullptr, 0);
    std::unique_ptr<TBitmap> picture;
    try {
        picture = ws.LoadPictureFile(input.Path(), Kind, kLimit);
    } catch (const EPictureTooLarge& e) {
        Require(int64_t{e.Width} * e.Height > kLimit, "a refused size is over the limit");
        return 0;
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    Require(picture != nullptr, "a decoded file gives a picture");
    Require(picture->Width() >= 0 && picture->Height() >= 0 && int64_t{picture->Width()} * picture->Height() <= kLimit,
            "a decoded picture keeps the limit");
    if (picture->Width() == 0 || picture->Height() == 0) return 0;
    picture->SaveToFile(out.Path());
    std::unique_ptr<TBitmap> back;
    try {
        back = ws.LoadPictureFile(out.Path(), pkBMP, kLimit);
    } catch (const EInvalidGraphic& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Require(false, "a saved picture reads back");
    }
    Require(SamePixels(*picture, *back), "a saved picture reads back with the same pixels");
    return 0;
}

}  // namespace orv::fuzz
