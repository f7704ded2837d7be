// The CLX edition's clipboard: Qt's. Text is converted between Windows-1252 and Unicode;
// bitmaps travel as images; the edition has no metafile format.
#pragma once

#include <memory>

#include "orvikon/framework/clipboard.h"

class QMimeData;

namespace orv::clx {

class TQtClipboard : public orv::TClipboard {
public:
    TQtClipboard();
    ~TQtClipboard() override;
    void Open() override;
    void Close() override;
    void Clear() override;
    [[nodiscard]] bool HasFormat(TClipboardFormat Format) const override;
    std::string AsText() const override;
    void SetAsText(const std::string& Text) override;
    void Assign(const orv::TBitmap& Bitmap) override;
    [[nodiscard]] bool GetBitmap(orv::TBitmap& Dest) const override;
    // Ignored: the edition has no metafiles.
    void SetMetafile(const std::vector<uint8_t>& FileBytes) override;
    std::vector<uint8_t> Metafile() const override { return {}; }

private:
    QMimeData& Pending();
    void Publish();

    int openCount_ = 0;
    std::unique_ptr<QMimeData> pending_;
};

// The edition's clipboard (Qt's; needs a QGuiApplication).
TQtClipboard& QtClipboard();

}  // namespace orv::clx
