// The clipboard: text (Windows-1252), bitmaps and enhanced metafiles (their file bytes).
// Clipboard() is the one the controls use: the VCL edition's lives in the process (what its
// tests read), the CLX edition's is Qt's; a host or test may install its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orv {

using TClipboardFormat = uint16_t;
inline constexpr TClipboardFormat CF_TEXT = 1;
inline constexpr TClipboardFormat CF_BITMAP = 2;
inline constexpr TClipboardFormat CF_ENHMETAFILE = 14;

class TClipboard {
public:
    TClipboard() = default;
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;
    virtual ~TClipboard() = default;

    // Between Open and Close (nested), the first change empties the clipboard and later
    // ones add their formats; outside, each change replaces the whole content.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual bool HasFormat(TClipboardFormat Format) const = 0;

    // The text, empty when there is none.
    virtual std::string AsText() const = 0;
    virtual void SetAsText(const std::string& Text) = 0;
    // Puts a copy of the bitmap's pixels.
    virtual void Assign(const TBitmap& Bitmap) = 0;
    // Copies the clipboard's bitmap into Dest (resizing it); false when there is none.
    [[nodiscard]] virtual bool GetBitmap(TBitmap& Dest) const = 0;
    // An enhanced metafile as its file bytes; empty when there is none.
    virtual void SetMetafile(const std::vector<uint8_t>& FileBytes) = 0;
    virtual std::vector<uint8_t> Metafile() const = 0;
};

// The clipboard the controls use (the VCL edition's in-process one unless replaced).
TClipboard& Clipboard();
// Installs Board (nullptr: back to the default); returns the previous one.
TClipboard* SetClipboard(TClipboard* Board);
// The default the package's start-up installs.
void SetDefaultClipboard(TClipboard* Board);

}  // namespace orv
