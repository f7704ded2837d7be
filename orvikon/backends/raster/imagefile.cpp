/*
 * Decodes BMP and JPEG data into opaque 32-bit pixels, top row first, and encodes a pixel surface
 * as a 24-bit BMP. The file routines load or store whole files and leave the format to the
 * in-memory ones. Both readers check the size in the header against a pixel limit before they
 * allocate the image. Malformed input raises EInvalidGraphic and an excessive size raises
 * EPictureTooLarge; libjpeg's faults first jump back out of the library and are raised as
 * exceptions only after its state has been released.
 */
#include "orvikon/backends/raster/imagefile_p.h"
// (the unit's own header first)

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <fstream>

#include <jpeglib.h>

#include "orvikon/backends/raster/raster_p.h"

namespace orv::raster {

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw EInvalidGraphic(what);
}

std::vector<uint8_t> ReadWholeFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) Fail("Cannot open file \"" + fileName + "\"");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which is refused here along with files above 2 GiB.
    if (size < 0 || size > (int64_t{1} << 31)) Fail("Cannot read file \"" + fileName + "\"");
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and yields an empty vector, which the readers then refuse for
    // its length.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) Fail("Cannot read file \"" + fileName + "\"");
    return data;
}

// Assembles little-endian bytes one by one, so neither the host's byte order nor alignment
// matters. The caller must have checked that at + 1 is inside the data; U32 needs at + 3.
uint32_t U16(std::span<const uint8_t> d, size_t at)
{
    return d[at] | (uint32_t{d[at + 1]} << 8);
}
uint32_t U32(std::span<const uint8_t> d, size_t at)
{
    return d[at] | (uint32_t{d[at + 1]} << 8) | (uint32_t{d[at + 2]} << 16) | (uint32_t{d[at + 3]} << 24);
}

// One colour channel of a bit-field pixel: its mask's position and width.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(uint32_t mask = 0)
    {
        // A zero mask has to leave here, as the loop below would never find a set bit. Such a
        // channel has no bits and extracts as 0.
        if (mask == 0) return;
        // Mask 0x07E0 gives Shift 5 and Bits 6. Only the lowest unbroken run of set bits is
        // counted.
        while (!(mask & 1)) {
            mask >>= 1;
            ++Shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++Bits;
        }
    }
    // The channel widened (or narrowed) to 8 bits by repeating its top bits.
    uint32_t Extract(uint32_t v) const
    {
        if (Bits == 0) return 0;
        // Shifting a 32-bit value by 32 is undefined, so a full-width mask is handled apart.
        const uint32_t c = (v >> Shift) & ((Bits >= 32) ? 0xFFFFFFFFu : ((1u << Bits) - 1));
        if (Bits >= 8) return c >> (Bits - 8);
        uint32_t out = 0;
        int have = 0;
        // The value is repeated until 8 bits are filled, so full intensity stays full. A 5-bit 22
        // becomes 22 * 32 + 22 = 726 with 10 bits, and 726 >> 2 = 181; a 5-bit 31 gives 255.
        while (have < 8) {
            out = (out << Bits) | c;
            have += Bits;
        }
        return out >> (have - 8);
    }
};

constexpr uint32_t kBiRGB = 0, kBiRLE8 = 1, kBiRLE4 = 2, kBiBitFields = 3, kBiAlphaBitFields = 6;

struct TBmpHeader {
    uint32_t InfoSize = 0;
    int64_t Width = 0;
    // Keeps the sign from the file: a negative height marks an image stored top row first.
    int64_t Height = 0;
    uint32_t BitCount = 0;
    uint32_t Compression = kBiRGB;
    uint32_t ColorsUsed = 0;
    uint32_t Masks[3] = {0, 0, 0};
    size_t PaletteAt = 0;
    // Bytes per palette entry: 4, or 3 with the 12-byte header.
    size_t PaletteEntrySize = 4;
};

// Decodes the run-length forms into palette indices, one byte per pixel, bottom row first.
void DecodeRLE(std::span<const uint8_t> d, size_t at, const TBmpHeader& h, std::vector<uint8_t>& indices)
{
    const int64_t w = h.Width, rows = h.Height;
    const bool four = h.Compression == kBiRLE4;
    int64_t x = 0, y = 0;
    // Pixels beyond the right edge or the last row are dropped, but x still advances. An overlong
    // run therefore does not spill into the next row.
    auto put = [&](uint8_t v) {
        if (x < w && y < rows) indices[static_cast<size_t>(y * w + x)] = v;
        ++x;
    };
    // Called before input bytes are read, so data that ends early raises instead of being read
    // past its end.
    auto need = [&](size_t n) {
        if (at + n > d.size()) Fail("Bitmap image is not valid: run-length data ends early");
    };
    for (;;) {
        need(2);
        const uint8_t count = d[at], value = d[at + 1];
        at += 2;
        if (count > 0) {
            // In the 4-bit form the two halves of the byte alternate, high half first: count 5
            // with value 0x3A writes 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            need(2);
            // A delta moves right and up without writing. The pixels passed over keep index 0,
            // which the caller filled in.
            x += d[at];
            y += d[at + 1];
            at += 2;
        } else {  // absolute run, padded to a word
            // Here value is a pixel count from 3 to 255. Five 4-bit pixels take 3 bytes, and the
            // step below adds a padding byte to make 4.
            const size_t bytes = four ? (value + 1u) / 2u : value;
            need(bytes);
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? (d[at + i / 2] & 0x0F) : (d[at + i / 2] >> 4)) : d[at + i]);
            at += bytes + (bytes & 1);
        }
        // Once the last row is passed the image is complete, so an end-of-bitmap code is not
        // required.
        if (y >= rows) return;
    }
}

}  // namespace

TDecodedImage ReadBMP(std::span<const uint8_t> d, int64_t MaxPixels)
{
    // 26 bytes cover the file header and the smallest info header, so the fixed reads of the
    // 12-byte form need no further length check.
    if (d.size() < 14 + 12 || d[0] != 'B' || d[1] != 'M') Fail("Bitmap image is not valid");
    const uint32_t offBits = U32(d, 10);
    TBmpHeader h;
    h.InfoSize = U32(d, 14);
    if (h.InfoSize == 12) {
        h.Width = U16(d, 18);
        h.Height = static_cast<int16_t>(U16(d, 20));
        if (U16(d, 22) != 1) Fail("Bitmap image is not valid: planes");
        h.BitCount = U16(d, 24);
        h.PaletteEntrySize = 3;
    } else if (h.InfoSize >= 40 && h.InfoSize <= 124 && d.size() >= 14 + size_t{h.InfoSize}) {
        h.Width = static_cast<int32_t>(U32(d, 18));
        h.Height = static_cast<int32_t>(U32(d, 22));
        if (U16(d, 26) != 1) Fail("Bitmap image is not valid: planes");
        h.BitCount = U16(d, 28);
        h.Compression = U32(d, 30);
        h.ColorsUsed = U32(d, 46);
    } else {
        Fail("Bitmap image is not valid: unknown header");
    }
    // Tracks where the header data ends: first after the info header, then after any separate
    // masks. The palette starts there.
    size_t after = 14 + size_t{h.InfoSize};
    const bool bitFields = h.Compression == kBiBitFields || h.Compression == kBiAlphaBitFields;
    if (bitFields) {
        // From 52 bytes up the masks are part of the header, at offset 14 + 40 = 54. With a
        // shorter header they follow it.
        if (h.InfoSize >= 52) {
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(d, 54 + 4 * i);
        } else {
            // The alpha form has a fourth mask, which is stepped over but not kept; the decoded
            // pixels are opaque.
            const size_t n = h.Compression == kBiAlphaBitFields ? 16 : 12;
            if (d.size() < after + n) Fail("Bitmap image is not valid: masks missing");
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(d, after + 4 * i);
            after += n;
        }
    }
    h.PaletteAt = after;

    const bool topDown = h.Height < 0;
    // Negated in 64 bits, so even the lowest 32-bit height has a valid positive counterpart.
    const int64_t width = h.Width, height = topDown ? -h.Height : h.Height;
    if (width <= 0 || height <= 0) Fail("Bitmap image is not valid: size");
    // The product of two 32-bit sizes fits in 64 bits. The stricter of the caller's limit and the
    // general one applies, and the exception carries the size.
    if (width * height > std::min(MaxPixels, kMaxImagePixels))
        throw EPictureTooLarge("Bitmap image is not valid: size", width, height);
    const uint32_t bpp = h.BitCount;
    const bool rle = h.Compression == kBiRLE8 || h.Compression == kBiRLE4;
    // Accepts only these pairs of compression and depth; the decoding below relies on it.
    const bool bppOk =
        (h.Compression == kBiRGB && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
        (h.Compression == kBiRLE8 && bpp == 8) || (h.Compression == kBiRLE4 && bpp == 4) ||
        (bitFields && (bpp == 16 || bpp == 32));
    if (!bppOk) Fail("Bitmap image is not valid: unsupported pixel form");
    if (rle && topDown) Fail("Bitmap image is not valid: top-down run-length image");

    // Palette.
    std::array<uint32_t, 256> palette{};
    if (bpp <= 8) {
        const uint32_t maxColors = 1u << bpp;
        // A count of 0 means a full table, and a larger count than the depth can address is cut to
        // that size.
        uint32_t colors = h.ColorsUsed == 0 ? maxColors : h.ColorsUsed;
        if (colors > maxColors) colors = maxColors;
        const size_t bytes = size_t{colors} * h.PaletteEntrySize;
        // The palette must end before the pixels begin. With a 40-byte header and 256 colours it
        // ends at 54 + 1024 = 1078.
        if (h.PaletteAt + bytes > d.size() || h.PaletteAt + bytes > offBits) Fail("Bitmap image is not valid: palette");
        for (uint32_t i = 0; i < colors; ++i) {
            const size_t at = h.PaletteAt + i * h.PaletteEntrySize;
            // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
            palette[i] = kOpaque | (uint32_t{d[at + 2]} << 16) | (uint32_t{d[at + 1]} << 8) | d[at];
        }
    }
    if (offBits < h.PaletteAt || offBits >= d.size()) Fail("Bitmap image is not valid: bad pixel offset");

    TDecodedImage image;
    image.Width = static_cast<int32_t>(width);
    image.Height = static_cast<int32_t>(height);
    switch (bpp) {
    case 1:
        image.Format = pf1bit;
        break;
    case 4:
        image.Format = pf4bit;
        break;
    case 8:
        image.Format = pf8bit;
        break;
    case 16:
        // Format records the depth of the source, while Pixels is 32-bit in every case. A green
        // mask of 0x07E0 marks the 5-6-5 layout; other 16-bit layouts are labelled pf15bit.
        image.Format = (bitFields && h.Masks[1] == 0x07E0) ? pf16bit : pf15bit;
        break;
    case 24:
        image.Format = pf24bit;
        break;
    default:
        image.Format = pf32bit;
        break;
    }
    image.Pixels.assign(static_cast<size_t>(width * height), kOpaque);
    // In a bottom-up image of height 3, file row 0 goes to image row 2.
    auto rowOf = [&](int64_t fileRow) {  // file rows run bottom-up unless top-down
        return image.Pixels.data() + (topDown ? fileRow : height - 1 - fileRow) * width;
    };

    if (rle) {
        // Run-length data can skip pixels, so it is first decoded into indices preset to 0 and
        // coloured afterwards.
        std::vector<uint8_t> indices(static_cast<size_t>(width * height), 0);
        DecodeRLE(d, offBits, h, indices);
        for (int64_t y = 0; y < height; ++y) {
            uint32_t* out = rowOf(y);
            for (int64_t x = 0; x < width; ++x)
                out[x] = palette[indices[static_cast<size_t>(y * width + x)]];
        }
        return image;
    }

    // Rows are padded to 4 bytes: width 5 at 24 bits is 120 bits, and (120 + 31) / 32 * 4 gives 16
    // bytes.
    const int64_t stride = ((width * bpp + 31) / 32) * 4;
    // Checks all rows at once, so the pixel loop needs no bounds tests.
    if (int64_t{offBits} + stride * height > static_cast<int64_t>(d.size()))
        Fail("Bitmap image is not valid: pixel data ends early");
    uint32_t masks[3] = {h.Masks[0], h.Masks[1], h.Masks[2]};
    // Uncompressed 16-bit pixels have no masks in the file; their layout is 5-5-5.
    if (!bitFields && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (!bitFields && bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* src = d.data() + offBits + y * stride;
        uint32_t* out = rowOf(y);
        for (int64_t x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1, bit 5.
                out[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                // Even x takes the high half of the byte, odd x the low half.
                out[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                out[x] = palette[src[x]];
                break;
            case 24:
                out[x] = kOpaque | (uint32_t{src[3 * x + 2]} << 16) | (uint32_t{src[3 * x + 1]} << 8) | src[3 * x];
                break;
            default: {
                const uint32_t v = bpp == 16 ? (src[2 * x] | (uint32_t{src[2 * x + 1]} << 8))
                                             : (src[4 * x] | (uint32_t{src[4 * x + 1]} << 8) |
                                                (uint32_t{src[4 * x + 2]} << 16) | (uint32_t{src[4 * x + 3]} << 24));
                // Bits outside the three masks, including any alpha, are discarded and the pixel
                // is made opaque.
                out[x] = kOpaque | (red.Extract(v) << 16) | (green.Extract(v) << 8) | blue.Extract(v);
            }
            }
        }
    }
    return image;
}

TDecodedImage ReadBMPFile(const std::string& fileName, int64_t MaxPixels)
{
    return ReadBMP(ReadWholeFile(fileName), MaxPixels);
}

std::vector<uint8_t> WriteBMP(const TPixelSurface& s)
{
    // A surface without Bits gives a bare 54-byte header with zero width and height.
    const int64_t w = s.Bits ? s.Width : 0, h = s.Bits ? s.Height : 0;
    const int64_t stride = ((w * 24 + 31) / 32) * 4;
    const int64_t imageSize = stride * h;
    // Starts zeroed, so the fields not set below, such as the compression, and the row padding are
    // already 0.
    std::vector<uint8_t> out(static_cast<size_t>(54 + imageSize), 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = v & 0xFF;
        out[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    // The pixels follow the 14-byte file header and the 40-byte info header directly, since 24-bit
    // data has no palette.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(imageSize));
    for (int64_t y = 0; y < h; ++y) {
        // The positive height written above means bottom-up order, so the surface's last row goes
        // out first.
        const uint32_t* row = s.Row(static_cast<int32_t>(h - 1 - y));
        uint8_t* dst = out.data() + 54 + y * stride;
        for (int64_t x = 0; x < w; ++x) {
            dst[3 * x] = row[x] & 0xFF;
            dst[3 * x + 1] = (row[x] >> 8) & 0xFF;
            dst[3 * x + 2] = (row[x] >> 16) & 0xFF;
        }
    }
    return out;
}

void WriteBMPFile(const std::string& fileName, const TPixelSurface& surface)
{
    // The bytes are built before the file is opened, so a failure while building them does not
    // truncate an existing file.
    const std::vector<uint8_t> bytes = WriteBMP(surface);
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    if (!f) Fail("Cannot create file \"" + fileName + "\"");
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) Fail("Cannot write file \"" + fileName + "\"");
}

// ---- JPEG

namespace {

// libjpeg's own error handler ends the process; this one jumps back to the reader, which
// raises. Warnings (a truncated or corrupt stream) count as errors.
struct TJpegError {
    // Must stay the first member: JpegErrorExit gets a pointer to this manager and casts it back
    // to the whole TJpegError.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Saves the message first, then jumps to the setjmp in DecodeJPEG. It must not return, because
// libjpeg does not expect to go on after an error.
void JpegErrorExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, err->Message);
    std::longjmp(err->Jump, 1);
}

void JpegEmitMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings. Levels from 0 up are trace messages and are dropped.
    if (level < 0) JpegErrorExit(info);
}

constexpr const char* kJpegTooLarge = "JPEG image is too large";

// Decodes into pixels; returns false with the message set when libjpeg reports a fault.
// No object with a destructor lives in this frame, so the jump back skips nothing.
bool DecodeJPEG(jpeg_decompress_struct& cinfo, TJpegError& err, std::span<const uint8_t> data, int64_t maxPixels,
                TDecodedImage& image, std::vector<uint8_t>& row, const char*& refusal)
{
    // Has to come before the first libjpeg call that can fail, as the error handler jumps here.
    // The image and the row buffer belong to the caller and are released there after a jump.
    if (setjmp(err.Jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    const int64_t w = cinfo.image_width, h = cinfo.image_height;
    // The refused size is left in the image for the caller's message.
    image.Width = static_cast<int32_t>(w);
    image.Height = static_cast<int32_t>(h);
    // Tested after the header alone, before decompression starts and the pixels are allocated.
    if (w <= 0 || h <= 0 || w * h > maxPixels) {
        refusal = kJpegTooLarge;
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not into RGB, so four-ink images are converted by hand
    // below. For the others it delivers RGB, grey images included.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int comps = cinfo.output_components;
    if ((cmyk && comps != 4) || (!cmyk && comps != 3)) {
        refusal = "JPEG image has an unsupported colour form";
        return false;
    }
    image.Width = static_cast<int32_t>(w);
    image.Height = static_cast<int32_t>(h);
    image.Pixels.resize(static_cast<size_t>(w * h));
    row.resize(static_cast<size_t>(w * comps));
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, which advances output_scanline.
        const int64_t y = cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint32_t* out = image.Pixels.data() + y * w;
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t* p = row.data() + x * comps;
            if (!cmyk) {
                out[x] = kOpaque | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                continue;
            }
            // Adobe writes CMYK inverted (0 = full ink).
            auto ink = [&](int c) { return inverted ? uint32_t{p[c]} : 255u - p[c]; };
            // Despite its name, ink gives the light a channel lets through, 255 meaning no ink. A
            // colour is that value scaled by black's: 200 with k = 128 gives (25600 + 127) / 255 =
            // 100.
            const uint32_t k = ink(3);
            out[x] =
                kOpaque | ((ink(0) * k + 127) / 255 << 16) | ((ink(1) * k + 127) / 255 << 8) | (ink(2) * k + 127) / 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

TDecodedImage ReadJPEG(std::span<const uint8_t> data, int64_t MaxPixels)
{
    if (data.size() < 4) Fail("JPEG image is not valid");
    TDecodedImage image;
    std::vector<uint8_t> row;
    // Zeroed so that the destroy call below finds no memory manager if creation itself fails.
    jpeg_decompress_struct cinfo{};
    TJpegError err{};
    // Fills in the default handlers, so the two replacements must be set after it.
    cinfo.err = jpeg_std_error(&err.Manager);
    err.Manager.error_exit = JpegErrorExit;
    err.Manager.emit_message = JpegEmitMessage;
    // Set for refusals made by DecodeJPEG itself. If it is still null after a failure, libjpeg's
    // message in err applies.
    const char* refusal = nullptr;
    const bool ok = DecodeJPEG(cinfo, err, data, std::min(MaxPixels, kMaxImagePixels), image, row, refusal);
    // Runs after success and failure alike, before anything is thrown, so libjpeg's memory is not
    // lost.
    jpeg_destroy_decompress(&cinfo);
    // Compares addresses, not text, which works because DecodeJPEG assigns this same constant. A
    // size of zero falls through to the plain error.
    if (!ok && refusal == kJpegTooLarge && image.Width > 0 && image.Height > 0)
        throw EPictureTooLarge(refusal, image.Width, image.Height);
    if (!ok) Fail(refusal ? std::string(refusal) : "JPEG image is not valid: " + std::string(err.Message));
    image.Format = pf24bit;
    return image;
}

TDecodedImage ReadJPEGFile(const std::string& fileName, int64_t MaxPixels)
{
    return ReadJPEG(ReadWholeFile(fileName), MaxPixels);
}

TDecodedImage ReadPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels)
{
    // The caller's kind decides, not the file's contents; any kind other than pkJPEG is read as a
    // BMP.
    return kind == pkJPEG ? ReadJPEGFile(fileName, MaxPixels) : ReadBMPFile(fileName, MaxPixels);
}

}  // namespace orv::raster
