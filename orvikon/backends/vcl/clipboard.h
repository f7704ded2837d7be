// The VCL edition's clipboard: held in the process, with text, bitmap and metafile formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvikon/framework/clipboard.h"

namespace orv::vcl {

class TMemoryClipboard : public orv::TClipboard {
public:
    void Open() override;
    void Close() override;
    void Clear() override;
    [[nodiscard]] bool HasFormat(TClipboardFormat Format) const override;
    std::string AsText() const override;
    void SetAsText(const std::string& Text) override;
    void Assign(const orv::TBitmap& Bitmap) override;
    [[nodiscard]] bool GetBitmap(orv::TBitmap& Dest) const override;
    void SetMetafile(const std::vector<uint8_t>& FileBytes) override;
    std::vector<uint8_t> Metafile() const override;

private:
    void Adding();

    int openCount_ = 0;
    bool emptied_ = false;
    bool hasText_ = false;
    std::string text_;
    bool hasBitmap_ = false;
    int32_t bitmapWidth_ = 0;
    int32_t bitmapHeight_ = 0;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> metafile_;
};

// The process's in-process clipboard (the default of Clipboard()).
TMemoryClipboard& MemoryClipboard();

}  // namespace orv::vcl
