/*
 * Keeps one text, one bitmap and one metafile in memory, each present or absent on its own. The
 * setters go through Adding() first, which decides whether older contents are dropped. Between
 * Open and Close several formats can therefore lie side by side, while a setter called outside
 * such a pair replaces everything.
 */
#include "orvikon/backends/vcl/clipboard.h"

#include <algorithm>

namespace orv::vcl {

void TMemoryClipboard::Open()
{
    // Only the outermost Open starts a session. If a nested one reset emptied_, the next setter
    // would discard formats already added.
    if (openCount_++ == 0) emptied_ = false;
}

void TMemoryClipboard::Close()
{
    if (openCount_ > 0) --openCount_;
}

void TMemoryClipboard::Clear()
{
    hasText_ = false;
    text_.clear();
    hasBitmap_ = false;
    pixels_.clear();
    bitmapWidth_ = bitmapHeight_ = 0;
    metafile_.clear();
}

void TMemoryClipboard::Adding()
{
    if (openCount_ == 0) {
        Clear();
    } else if (!emptied_) {
        // The session's first addition drops the old contents once, so SetAsText followed by
        // Assign keeps both.
        Clear();
        emptied_ = true;
    }
}

bool TMemoryClipboard::HasFormat(TClipboardFormat Format) const
{
    switch (Format) {
    case CF_TEXT:
        return hasText_;
    case CF_BITMAP:
        return hasBitmap_;
    case CF_ENHMETAFILE:
        return !metafile_.empty();
    default:
        return false;
    }
}

std::string TMemoryClipboard::AsText() const
{
    return hasText_ ? text_ : std::string();
}

void TMemoryClipboard::SetAsText(const std::string& Text)
{
    Adding();
    hasText_ = true;
    text_ = Text;
}

void TMemoryClipboard::Assign(const orv::TBitmap& Bitmap)
{
    Adding();
    TPixelSurface s = Bitmap.Surface();
    bitmapWidth_ = std::max(s.Width, 0);
    bitmapHeight_ = std::max(s.Height, 0);
    pixels_.assign(static_cast<size_t>(bitmapWidth_) * static_cast<size_t>(bitmapHeight_), 0);
    for (int32_t y = 0; y < bitmapHeight_; ++y)
        std::copy_n(s.Row(y), bitmapWidth_, pixels_.begin() + static_cast<ptrdiff_t>(y) * bitmapWidth_);
    hasBitmap_ = true;
}

bool TMemoryClipboard::GetBitmap(orv::TBitmap& Dest) const
{
    if (!hasBitmap_) return false;
    Dest.SetSize(bitmapWidth_, bitmapHeight_);
    TPixelSurface s = Dest.Surface();
    // Rows are copied only if Dest took the requested size; a smaller surface would be overrun.
    if (s.Width != bitmapWidth_ || s.Height != bitmapHeight_) return false;
    for (int32_t y = 0; y < bitmapHeight_; ++y)
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * bitmapWidth_, bitmapWidth_, s.Row(y));
    return true;
}

void TMemoryClipboard::SetMetafile(const std::vector<uint8_t>& FileBytes)
{
    Adding();
    metafile_ = FileBytes;
}

std::vector<uint8_t> TMemoryClipboard::Metafile() const
{
    return metafile_;
}

TMemoryClipboard& MemoryClipboard()
{
    static TMemoryClipboard board;
    return board;
}

}  // namespace orv::vcl
