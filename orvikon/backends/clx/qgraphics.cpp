#include "orvikon/backends/clx/qgraphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "orvikon/backends/clx/qcanvas_p.h"
#include "orvikon/backends/raster/fonttext_p.h"
#include "orvikon/backends/raster/imagefile_p.h"
#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/stringlist.h"

namespace orv::clx {

namespace {

// Coordinates QPainter takes without trouble; beyond them the rasteriser clips.
constexpr int64_t kPainterRange = int64_t{1} << 20;

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool InPainterRange(int64_t v)
{
    return v > -kPainterRange && v < kPainterRange;
}

QColor QColorOf(TColor rgb)
{
    const auto u = static_cast<uint32_t>(rgb);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = LowerCaseChar(c);
    return s;
}

// The family the tests' font registers under; registered with Qt once.
QString TestFontFamily()
{
    static const QString family = [] {
        const std::span<const unsigned char> data = raster::TestFontData();
        const int id = QFontDatabase::addApplicationFontFromData(
            QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString::fromLatin1(kTestFontName) : families.front();
    }();
    return family;
}

QFont QtFontOf(const TFont& font)
{
    const bool test = Lower(font.Name()) == Lower(kTestFontName);
    QFont f(test ? TestFontFamily() : QString::fromStdString(raster::SubstituteFamily(font.Name())));
    f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setKerning(false);
    // Hinted as the VCL edition hints: the same whole-pixel advances and glyph shapes.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setBold(font.Style().Contains(fsBold));
    f.setItalic(font.Style().Contains(fsItalic));
    f.setUnderline(font.Style().Contains(fsUnderline));
    f.setStrikeOut(font.Style().Contains(fsStrikeOut));
    // A negative height is the em size, a positive one the whole cell.
    int64_t size = font.Height();
    if (size < 0) {
        size = -size;
    } else if (size > 0) {
        f.setPixelSize(static_cast<int>(std::min<int64_t>(size, 2048)));
        const QFontMetrics fm(f);
        const int cell = fm.ascent() + fm.descent();
        if (cell > 0) size = (size * size + cell / 2) / cell;
    } else {
        size = 11;
    }
    f.setPixelSize(static_cast<int>(std::clamp<int64_t>(size, 1, 2048)));
    return f;
}

QString QtTextOf(const TFont& font, const std::string& text)
{
    const bool symbol = Lower(font.Name()) == "symbol";
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) {
        const char32_t ch = raster::CharFromCp1252(c, symbol);
        out.append(QString::fromUcs4(&ch, 1));
    }
    return out;
}

}  // namespace

TColor ClxColorToRGB(TColor color)
{
    // System colours go through the edition's resolver (its palette), as ColorToRGB does.
    return raster::VclColorToRGB(color);
}

// ---- TCanvas

struct TCanvas::TQtFont {
    std::string Name;
    int32_t Height;
    TFontStyles Style;
    QFont Font;
    QFontMetrics Metrics;
    QRawFont Raw;
};

// The glyphs of a text by the font's character map alone (no shaping: a soft hyphen keeps
// its glyph), each placed at the sum of the whole-pixel advances before it.
struct TCanvas::TGlyphLayout {
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    int64_t Width = 0;
};

auto TCanvas::LayOut(const std::string& text) -> TGlyphLayout
{
    const TQtFont& f = QtFont();
    TGlyphLayout layout;
    layout.Glyphs = f.Raw.glyphIndexesForString(QtTextOf(Font(), text));
    const QList<QPointF> advances = f.Raw.advancesForGlyphIndexes(layout.Glyphs);
    layout.Positions.reserve(advances.size());
    for (const QPointF& advance : advances) {
        layout.Positions.append(QPointF(static_cast<qreal>(layout.Width), 0.0));
        layout.Width += qRound(advance.x());
    }
    return layout;
}

TCanvas::TCanvas(TBitmap& owner, QImage& image) : owner_(&owner), image_(&image)
{
    // The framework's font starts in the VCL window text code; this edition's text colour
    // is its own code, which follows the palette.
    Font().SetColor(clx::clText);
}

TCanvas::~TCanvas() = default;

TPixelSurface TCanvas::Surface() const
{
    return owner_->Surface();
}

TPixelFormat TCanvas::SurfaceFormat() const
{
    return owner_->PixelFormat();
}

bool TCanvas::PainterCanDraw() const
{
    const TPixelFormat f = owner_->PixelFormat();
    return f != pf15bit && f != pf16bit && !image_->isNull();
}

// One painter stays open on the image between calls (opening one costs more than most
// primitives); the bitmap closes it before it replaces or hands out its image.
QPainter& TCanvas::Painter(const TRect& clip)
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(image_);
        painterClip_ = {};
    }
    if (painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Setting a clip costs; the whole image needs none.
    const TRect whole{0, 0, image_->width(), image_->height()};
    if (clip != painterClip_) {
        if (clip == whole)
            painter_->setClipping(false);
        else
            painter_->setClipRect(
                QRect(clip.Left, clip.Top, static_cast<int>(clip.Width()), static_cast<int>(clip.Height())));
        painterClip_ = clip;
    }
    return *painter_;
}

void TCanvas::EndPainting()
{
    painter_.reset();
}

auto TCanvas::QtFont() -> const TQtFont&
{
    const TFont& font = Font();
    if (!qtFont_ || qtFont_->Name != font.Name() || qtFont_->Height != font.Height() ||
        qtFont_->Style != font.Style()) {
        const QFont f = QtFontOf(font);
        qtFont_ = std::make_unique<TQtFont>(
            TQtFont{font.Name(), font.Height(), font.Style(), f, QFontMetrics(f), QRawFont::fromFont(f)});
    }
    return *qtFont_;
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const TPen& pen = Pen();
    // Qt places the pixels of slanted lines by other rules, so only horizontal and
    // vertical lines are its own.
    const bool plain = (pen.Style() == psSolid || pen.Style() == psInsideFrame) && pen.Width() <= 1 &&
                       pen.Mode() == pmCopy && (penPos_.X == x || penPos_.Y == y);
    if (!plain || !PainterCanDraw() || !InPainterRange(penPos_.X) || !InPainterRange(penPos_.Y) || !InPainterRange(x) ||
        !InPainterRange(y)) {
        raster::TRasterCanvas::LineTo(x, y);
        return;
    }
    if (penPos_ != TPoint{x, y}) {
        QPainter& p = Painter(ClipRect());
        // A cosmetic pen with a flat cap leaves out the pixel at the right or bottom end of
        // a line whichever way it runs; a line running left or up is drawn one pixel on
        // from its end to its start, which leaves out the end as the VCL line does.
        p.setPen(QPen(QColorOf(ToRGB(pen.Color())), 0, Qt::SolidLine, Qt::FlatCap));
        QPoint from(penPos_.X, penPos_.Y), to(x, y);
        if (x < penPos_.X) {
            from = QPoint(x + 1, y);
            to = QPoint(penPos_.X + 1, y);
        } else if (y < penPos_.Y) {
            from = QPoint(x, y + 1);
            to = QPoint(x, penPos_.Y + 1);
        }
        p.drawLine(from, to);
        RunDashOn(penPos_, {x, y});
    }
    penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points, int32_t startIndex, int32_t numPts)
{
    const auto size = static_cast<int64_t>(points.size());
    const int64_t first = std::clamp<int64_t>(startIndex, 0, size);
    const int64_t count = numPts < 0 ? size - first : std::min<int64_t>(numPts, size - first);
    Polyline(points.subspan(static_cast<size_t>(first), static_cast<size_t>(count)));
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const TPen& pen = Pen();
    const bool plainPen =
        pen.Style() == psClear || ((pen.Style() == psSolid || pen.Style() == psInsideFrame) && pen.Width() <= 1);
    const bool plainBrush = Brush().Style() == bsSolid || Brush().Style() == bsClear;
    const TRect r = NormalizedRect({x1, y1, x2, y2});
    if (!plainPen || !plainBrush || pen.Mode() != pmCopy || !PainterCanDraw() || !InPainterRange(r.Left) ||
        !InPainterRange(r.Top) || !InPainterRange(r.Right) || !InPainterRange(r.Bottom)) {
        raster::TRasterCanvas::Rectangle(x1, y1, x2, y2);
        return;
    }
    const TRect clip = ClipRect();
    QPainter& p = Painter(clip);
    auto fill = [&](int64_t l, int64_t t, int64_t rr, int64_t b, const QColor& c) {
        if (rr > l && b > t) p.fillRect(QRect(int(l), int(t), int(rr - l), int(b - t)), c);
    };
    const QColor brush = QColorOf(ToRGB(Brush().Color()));
    const bool fillIt = Brush().Style() != bsClear;
    if (pen.Style() == psClear) {
        // Without a pen the filled area is one pixel smaller, as in the VCL edition.
        if (fillIt) fill(r.Left, r.Top, int64_t{r.Right} - 1, int64_t{r.Bottom} - 1, brush);
        return;
    }
    if (r.IsEmpty()) return;
    const QColor c = QColorOf(ToRGB(pen.Color()));
    // Qt leaves out a corner of an outline cut by the clip: such rectangles are filled in
    // five parts below.
    const bool inside = r.Left >= clip.Left && r.Top >= clip.Top && r.Right <= clip.Right && r.Bottom <= clip.Bottom;
    if (r.Width() >= 3 && r.Height() >= 3 && inside) {
        // An aliased cosmetic pen outlines a QRect one pixel wider and higher than it is.
        // Pens and brushes are set only when they change: setting them costs as much as a
        // small rectangle.
        if (p.pen().color() != c || p.pen().widthF() != 0 || p.pen().capStyle() != Qt::SquareCap) p.setPen(QPen(c, 0));
        if (!fillIt)
            p.setBrush(Qt::NoBrush);
        else if (p.brush().style() != Qt::SolidPattern || p.brush().color() != brush)
            p.setBrush(brush);
        p.drawRect(QRect(r.Left, r.Top, static_cast<int>(r.Width()) - 1, static_cast<int>(r.Height()) - 1));
        return;
    }
    if (fillIt) fill(int64_t{r.Left} + 1, int64_t{r.Top} + 1, int64_t{r.Right} - 1, int64_t{r.Bottom} - 1, brush);
    fill(r.Left, r.Top, r.Right, int64_t{r.Top} + 1, c);
    fill(r.Left, int64_t{r.Bottom} - 1, r.Right, r.Bottom, c);
    fill(r.Left, int64_t{r.Top} + 1, int64_t{r.Left} + 1, int64_t{r.Bottom} - 1, c);
    fill(int64_t{r.Right} - 1, int64_t{r.Top} + 1, r.Right, int64_t{r.Bottom} - 1, c);
}

void TCanvas::FillRect(const TRect& r)
{
    if (Brush().Style() != bsSolid || !PainterCanDraw()) {
        raster::TRasterCanvas::FillRect(r);
        return;
    }
    const TRect box = IntersectRect(NormalizedRect(r), ClipRect());
    if (box.IsEmpty()) return;
    QPainter& p = Painter(box);
    p.fillRect(QRect(box.Left, box.Top, static_cast<int>(box.Width()), static_cast<int>(box.Height())),
               QColorOf(ToRGB(Brush().Color())));
}

void TCanvas::Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap)
{
    // Qt's raster operations leave the alpha byte of an inverted pixel at zero, so only
    // copy, AND and OR go through QPainter.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    if (CopyMode() == cmSrcAnd)
        mode = QPainter::RasterOp_SourceAndDestination;
    else if (CopyMode() == cmSrcPaint)
        mode = QPainter::RasterOp_SourceOrDestination;
    const bool byPainter = CopyMode() == cmSrcCopy || CopyMode() == cmSrcAnd || CopyMode() == cmSrcPaint;
    const TPixelSurface src = bitmap.Surface();
    if (!byPainter || !PainterCanDraw() || !src.Bits || !InPainterRange(x) || !InPainterRange(y)) {
        raster::TRasterCanvas::Draw(x, y, bitmap);
        return;
    }
    // Both editions keep 0xFFRRGGBB pixels, so any bitmap reads as an RGB32 image.
    const QImage source(reinterpret_cast<const uchar*>(src.Bits),
                        src.Width,
                        src.Height,
                        static_cast<qsizetype>(src.Stride * 4),
                        QImage::Format_RGB32);
    QPainter& p = Painter(ClipRect());
    p.setCompositionMode(mode);
    p.drawImage(QPoint(x, y), source);
}

void TCanvas::DrawPoint(int32_t x, int32_t y)
{
    Rasterizer().Plot(x, y, PaintOf(Pen().Color(), Pen().Mode()));
}

TSize TCanvas::MeasureTextOf(const std::string& text)
{
    if (!HasGuiApplication()) return raster::TRasterCanvas::MeasureTextOf(text);
    const TQtFont& f = QtFont();
    const int64_t width = LayOut(text).Width;
    return {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), f.Metrics.ascent() + f.Metrics.descent()};
}

void TCanvas::RenderTextOf(raster::TRasterizer& raster, int64_t x, int64_t y, const std::string& text)
{
    if (!HasGuiApplication() || !PainterCanDraw()) {
        raster::TRasterCanvas::RenderTextOf(raster, x, y, text);
        return;
    }
    const TRect clip = raster.Clip();
    if (clip.IsEmpty() || !InPainterRange(x) || !InPainterRange(y)) return;
    const TQtFont& f = QtFont();
    const TGlyphLayout layout = LayOut(text);
    QGlyphRun run;
    run.setRawFont(f.Raw);
    run.setGlyphIndexes(layout.Glyphs);
    run.setPositions(layout.Positions);
    run.setUnderline(f.Font.underline());
    run.setStrikeOut(f.Font.strikeOut());
    QPainter& p = Painter(clip);
    p.setPen(QColorOf(ToRGB(Font().Color())));
    // Qt places text by its baseline; the canvas by the top of the cell.
    p.drawGlyphRun(QPointF(static_cast<qreal>(x), static_cast<qreal>(y + f.Metrics.ascent())), run);
}

// ---- TBitmap

struct TBitmap::TQtImage {
    // Declared first: the canvas's painter ends before the image goes.
    QImage Image;
    std::unique_ptr<TCanvas> Canvas;
    // The size asked for while it has no pixels: a null QImage has neither side.
    int32_t EmptyWidth = 0, EmptyHeight = 0;
};

TBitmap::TBitmap() : qt_(std::make_unique<TQtImage>())
{
    qt_->Canvas = std::make_unique<TCanvas>(*this, qt_->Image);
}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int32_t TBitmap::Width() const
{
    return qt_->Image.isNull() ? qt_->EmptyWidth : qt_->Image.width();
}

int32_t TBitmap::Height() const
{
    return qt_->Image.isNull() ? qt_->EmptyHeight : qt_->Image.height();
}

orv::TCanvas& TBitmap::Canvas()
{
    return *qt_->Canvas;
}

QImage& TBitmap::Image()
{
    qt_->Canvas->EndPainting();
    return qt_->Image;
}

const QImage& TBitmap::Image() const
{
    qt_->Canvas->EndPainting();
    return qt_->Image;
}

TPixelSurface TBitmap::Surface() const
{
    QImage& image = qt_->Image;
    if (image.isNull()) return {};
    return {reinterpret_cast<uint32_t*>(image.bits()),
            image.width(),
            image.height(),
            static_cast<intptr_t>(image.bytesPerLine() / 4)};
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage& image = qt_->Image;
    qt_->EmptyWidth = width;
    qt_->EmptyHeight = height;
    if (width == image.width() && height == image.height()) return;
    qt_->Canvas->EndPainting();
    QImage next;
    if (width > 0 && height > 0) {
        next = QImage(width, height, QImage::Format_RGB32);
        if (next.isNull()) throw EInvalidGraphic("Out of memory for a bitmap");
        next.fill(0xFFFFFFFFu);
        // Keeps the overlap; the rest is white.
        const int w = std::min(width, image.width()), h = std::min(height, image.height());
        for (int y = 0; y < h; ++y)
            std::memcpy(next.scanLine(y), image.constScanLine(y), static_cast<size_t>(w) * 4);
    }
    image = std::move(next);
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    format_ = value;
    if (value != pf15bit && value != pf16bit) return;
    const TPixelSurface s = Surface();
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            s.Row(y)[x] = raster::QuantizePixel(s.Row(y)[x], value);
}

void TBitmap::LoadFromPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels)
{
    raster::TDecodedImage decoded = raster::ReadPictureFile(fileName, kind, MaxPixels);
    QImage image(decoded.Width, decoded.Height, QImage::Format_RGB32);
    if (image.isNull()) throw EInvalidGraphic("Out of memory for picture file \"" + fileName + "\"");
    for (int y = 0; y < decoded.Height; ++y)
        std::memcpy(image.scanLine(y),
                    decoded.Pixels.data() + static_cast<size_t>(y) * decoded.Width,
                    static_cast<size_t>(decoded.Width) * 4);
    qt_->Canvas->EndPainting();
    qt_->Image = std::move(image);
    format_ = kind == pkJPEG ? pf24bit : decoded.Format;
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    // BMP files go through the validated reader both editions share: Qt's reader takes
    // truncated files and bad pixel offsets, and widens 5-bit channels without repeating
    // their top bits (white reads as $F8F8F8).
    char magic[2] = {0, 0};
    if (std::FILE* f = std::fopen(fileName.c_str(), "rb")) {
        if (std::fread(magic, 1, 2, f) != 2) magic[0] = 0;
        std::fclose(f);
    }
    if (magic[0] == 'B' && magic[1] == 'M') {
        LoadFromPictureFile(fileName, pkBMP, raster::kMaxImagePixels);
        return;
    }
    QImageReader reader(QString::fromLocal8Bit(fileName.c_str()));
    reader.setAutoTransform(false);
    const QImage read = reader.read();
    if (read.isNull())
        throw EInvalidGraphic("Cannot read picture file \"" + fileName + "\": " + reader.errorString().toStdString());
    TPixelFormat format = pf24bit;
    switch (read.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        format = pf1bit;
        break;
    case QImage::Format_Indexed8:
        format = read.colorCount() <= 16 ? pf4bit : pf8bit;
        break;
    case QImage::Format_RGB555:
        format = pf15bit;
        break;
    case QImage::Format_RGB16:
        format = pf16bit;
        break;
    default:
        format = read.hasAlphaChannel() ? pf32bit : pf24bit;
        break;
    }
    QImage converted = read.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) throw EInvalidGraphic("Out of memory for picture file \"" + fileName + "\"");
    qt_->Canvas->EndPainting();
    qt_->Image = std::move(converted);
    format_ = format;
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    // The format follows the extension; one Qt cannot name is refused, not written as BMP.
    const std::string ext = LowerCase(ExtractFileExt(fileName));
    const char* format = ext.empty() || ext == ".bmp"      ? "bmp"
                         : ext == ".png"                   ? "png"
                         : ext == ".jpg" || ext == ".jpeg" ? "jpg"
                                                           : nullptr;
    if (format == nullptr)
        throw EInvalidGraphic("Cannot save \"" + fileName +
                              "\": this bitmap writes BMP (.bmp), PNG (.png) and JPEG (.jpg, .jpeg) files only");
    qt_->Canvas->EndPainting();
    QImageWriter writer(QString::fromLocal8Bit(fileName.c_str()), format);
    if (!writer.write(qt_->Image))
        throw EInvalidGraphic("Cannot create file \"" + fileName + "\": " + writer.errorString().toStdString());
}

}  // namespace orv::clx
