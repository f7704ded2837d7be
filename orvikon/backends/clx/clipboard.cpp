/*
 * Puts text and images on Qt's clipboard and reads them back. Writes gather in one pending
 * QMimeData, which is handed to Qt as soon as no Open is outstanding, so text and a bitmap set
 * between Open and Close arrive together as two formats of one entry. Reads go straight to Qt's
 * clipboard and do not see data that is still pending.
 */
#include "orvikon/backends/clx/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "orvikon/backends/clx/host.h"
#include "orvikon/rtl/exception.h"

namespace orv::clx {

namespace {

QClipboard& Board()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw Exception("Cannot open clipboard");
    return *QGuiApplication::clipboard();
}

}  // namespace

TQtClipboard::TQtClipboard() = default;
TQtClipboard::~TQtClipboard() = default;

QMimeData& TQtClipboard::Pending()
{
    if (!pending_) pending_ = std::make_unique<QMimeData>();
    return *pending_;
}

void TQtClipboard::Publish()
{
    // After Open, SetAsText, Assign and Close the count falls from 1 to 0 and one object goes out;
    // with no Open each write goes out alone and replaces the one before.
    if (openCount_ > 0 || !pending_) return;
    // Qt takes the data over.
    Board().setMimeData(pending_.release());
}

void TQtClipboard::Open()
{
    ++openCount_;
}

void TQtClipboard::Close()
{
    // A Close without an Open is ignored, which keeps the count from going negative.
    if (openCount_ == 0) return;
    --openCount_;
    Publish();
}

void TQtClipboard::Clear()
{
    // Takes effect at once, even between Open and Close, and drops what was gathered so far.
    pending_.reset();
    Board().clear();
}

bool TQtClipboard::HasFormat(TClipboardFormat Format) const
{
    const QMimeData* d = Board().mimeData();
    if (d == nullptr) return false;
    if (Format == CF_TEXT) return d->hasText();
    if (Format == CF_BITMAP) return d->hasImage();
    return false;
}

std::string TQtClipboard::AsText() const
{
    return Cp1252FromQString(Board().text());
}

void TQtClipboard::SetAsText(const std::string& Text)
{
    Pending().setText(QStringFromCp1252(Text));
    Publish();
}

void TQtClipboard::Assign(const orv::TBitmap& Bitmap)
{
    TPixelSurface s = Bitmap.Surface();
    QImage img(std::max(s.Width, 0), std::max(s.Height, 0), QImage::Format_RGB32);
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            img.setPixel(x, y, 0xFF000000u | (s.Row(y)[x] & 0xFFFFFFu));
    Pending().setImageData(img);
    Publish();
}

bool TQtClipboard::GetBitmap(orv::TBitmap& Dest) const
{
    QImage img = Board().image();
    if (img.isNull()) return false;
    img = img.convertToFormat(QImage::Format_RGB32);
    Dest.SetSize(img.width(), img.height());
    TPixelSurface s = Dest.Surface();
    // The pixels are written only if the surface took the image's size, as the loops below are
    // bounded by the surface but read from the image.
    if (s.Width != img.width() || s.Height != img.height()) return false;
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            s.Row(y)[x] = img.pixel(x, y) & 0xFFFFFFu;
    return true;
}

void TQtClipboard::SetMetafile(const std::vector<uint8_t>&) {}

TQtClipboard& QtClipboard()
{
    static TQtClipboard board;
    return board;
}

}  // namespace orv::clx
