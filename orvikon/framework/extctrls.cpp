/*
 * Holds bitmaps for controls, paints images and bevels, and runs a timer component on the
 * application's timers. A picture change goes from Replace through Changed and OnChange to the
 * image, which invalidates itself and reads the picture again in its next Paint. Loading,
 * assigning and setting data build a separate bitmap first and swap it in at the end, so an
 * exception on the way leaves the old one in place. The timer sends its state changes through
 * UpdateTimer, which drops the running application timer before it may start another.
 */
#include "orvikon/framework/extctrls.h"

#include <cstdint>

#include "orvikon/framework/application.h"

namespace orv {

namespace {

// Width and height, four bytes each, stand before the pixels in the Data format.
constexpr size_t kDataHeader = 8;

// Appends the lowest byte first: 258 becomes 2, 1, 0, 0. Data and SetData depend on this order
// through GetInt32.
void PutInt32(std::vector<uint8_t>& out, int32_t v)
{
    auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(u >> shift));
}

// The caller must have checked that four bytes exist at this position. A set top bit gives a
// negative number, which SetData refuses as a size.
int32_t GetInt32(const std::vector<uint8_t>& in, size_t at)
{
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i)
        u |= uint32_t{in[at + i]} << (8 * i);
    return static_cast<int32_t>(u);
}

// The pixel of a surface as a TColor ($00BBGGRR).
TColor ColorAt(const TPixelSurface& s, int32_t x, int32_t y)
{
    // Swaps the outer colour bytes and drops the top one: a surface pixel of 0x00112233 becomes
    // 0x00332211.
    uint32_t p = s.Row(y)[x];
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// One edge of a bevel: a line from (x1, y1) to (x2, y2), its end pixel left out.
void Edge(TCanvas& c, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Sets just the colour; the callers set the pen's style, width and mode beforehand.
    c.Pen().SetColor(color);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

}  // namespace

// Draws four lines that each leave out their end pixel, so no corner is drawn twice. For R = (0,
// 0, 9, 9) each line covers 9 pixels, 36 together, which is the whole border of a 10 by 10 box.
// The pen keeps these settings and the BottomRight colour afterwards.
void DrawBevelRect(TCanvas& Canvas, const TRect& R, TColor TopLeft, TColor BottomRight)
{
    // The second line ends on the bottom-left corner and so leaves it to the first.
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetMode(pmCopy);
    Edge(Canvas, TopLeft, R.Left, R.Bottom, R.Left, R.Top);
    Edge(Canvas, TopLeft, R.Left, R.Top, R.Right, R.Top);
    Edge(Canvas, BottomRight, R.Right, R.Top, R.Right, R.Bottom);
    Edge(Canvas, BottomRight, R.Right, R.Bottom, R.Left, R.Bottom);
}

// The match is exact: a pixel that differs from Transparent by one step in one channel is drawn.
// An empty bitmap draws nothing, as neither loop runs.
void DrawTransparent(TCanvas& Dest, int32_t X, int32_t Y, const TBitmap& Bitmap, TColor Transparent)
{
    const TPixelSurface s = Bitmap.Surface();
    // Pixel by pixel through the canvas: glyphs and pictures are small, and so both editions
    // keep their own clipping.
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            if (TColor c = ColorAt(s, x, y); c != Transparent) Dest.SetPixel(X + x, Y + y, c);
}

// Row 0 is the top one, so the bottom-left pixel is in row Height - 1. The size check keeps an
// empty bitmap from being read and answers clNone instead.
TColor TransparentColorOf(const TBitmap& Bitmap)
{
    const TPixelSurface s = Bitmap.Surface();
    if (s.Width <= 0 || s.Height <= 0) return clNone;
    return ColorAt(s, 0, s.Height - 1);
}

// ---------------------------------------------------------------------------------------

TPicture::TPicture(const TControl* Owner) : owner_(Owner) {}

TPicture::~TPicture() = default;

const TClassInfo& TPicture::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TPicture>("TPicture", TPersistent::StaticClassInfo())
        .Property("Data", &TPicture::Data, &TPicture::SetData));
    // clang-format on
    return info;
}

// Asks the owner control's widget set first, so that the bitmap belongs to the same edition as the
// canvas it will be drawn on. Without an owner and without a default widget set it raises
// EInvalidGraphic.
std::unique_ptr<TBitmap> TPicture::NewBitmap() const
{
    const TWidgetSet* ws = owner_ != nullptr ? &owner_->WidgetSet() : DefaultWidgetSet();
    if (ws == nullptr) throw EInvalidGraphic("No edition to hold a picture");
    return ws->NewBitmap();
}

// Creating the bitmap here does not fire OnChange. The reference ends with the next load,
// assignment or Clear, because Replace destroys the old bitmap.
TBitmap& TPicture::Bitmap()
{
    if (!bitmap_) bitmap_ = NewBitmap();
    return *bitmap_;
}

int32_t TPicture::Width() const
{
    return bitmap_ ? bitmap_->Width() : 0;
}

int32_t TPicture::Height() const
{
    return bitmap_ ? bitmap_->Height() : 0;
}

// Swaps before notifying, so that a handler of OnChange already sees the new picture. A null
// Bitmap leaves the picture empty.
void TPicture::Replace(std::unique_ptr<TBitmap> Bitmap)
{
    bitmap_ = std::move(Bitmap);
    Changed();
}

void TPicture::LoadFromFile(const std::string& FileName)
{
    std::unique_ptr<TBitmap> loaded = NewBitmap();
    loaded->LoadFromFile(FileName);
    Replace(std::move(loaded));
}

void TPicture::LoadFromFile(const std::string& FileName, int32_t& Width, int32_t& Height)
{
    LoadFromFile(FileName);
    // The parameters hide the methods of the same names, hence this->.
    Width = this->Width();
    Height = this->Height();
}

void TPicture::SaveToFile(const std::string& FileName) const
{
    if (!bitmap_) throw EInvalidGraphic("Cannot save an empty picture");
    bitmap_->SaveToFile(FileName);
}

// A source that is no TPicture is left to the base class. Assigning a picture to itself returns
// without firing OnChange.
void TPicture::Assign(const TPersistent& Source)
{
    const auto* other = dynamic_cast<const TPicture*>(&Source);
    if (other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (other == this) return;
    if (!other->bitmap_) {
        Clear();
        return;
    }
    Assign(*other->bitmap_);
}

// The copy is made by this picture's own widget set, whatever edition Source has. Source may even
// be this picture's bitmap, since the copy is complete before Replace destroys the old one.
void TPicture::Assign(const TBitmap& Source)
{
    std::unique_ptr<TBitmap> copy = NewBitmap();
    copy->Assign(Source);
    Replace(std::move(copy));
}

// Clearing a picture that has no bitmap fires no OnChange.
void TPicture::Clear()
{
    if (!bitmap_) return;
    Replace(nullptr);
}

void TPicture::Changed()
{
    if (OnChange) OnChange(this);
}

// A picture of 2 by 1 pixels gives 8 + 3 * 2 * 1 = 14 bytes. An empty one gives no bytes at all,
// not even the header, and SetData reads that back as Clear.
std::vector<uint8_t> TPicture::Data() const
{
    if (Empty()) return {};
    std::vector<uint8_t> out;
    const TPixelSurface s = bitmap_->Surface();
    out.reserve(kDataHeader + size_t(3) * size_t(s.Width) * size_t(s.Height));
    PutInt32(out, s.Width);
    PutInt32(out, s.Height);
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) {
            uint32_t p = s.Row(y)[x];
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
    return out;
}

// Checks the length against the stored size before it makes a bitmap, so the pixel loop cannot
// read past the end of Value. A 2 by 1 picture must have exactly 14 bytes.
void TPicture::SetData(const std::vector<uint8_t>& Value)
{
    if (Value.empty()) {
        Clear();
        return;
    }
    if (Value.size() < kDataHeader) throw EInvalidGraphic("Picture data is too short");
    const int32_t w = GetInt32(Value, 0);
    const int32_t h = GetInt32(Value, 4);
    // Sizes below 2^31 keep the product inside 64 bits.
    if (w < 0 || h < 0 || Value.size() != kDataHeader + uint64_t{3} * uint64_t(w) * uint64_t(h))
        throw EInvalidGraphic("Picture data does not match its size");
    std::unique_ptr<TBitmap> made = NewBitmap();
    made->SetSize(w, h);
    TCanvas& c = made->Canvas();
    // Steps through the triples of blue, green and red: the bytes $10, $20, $30 give the colour
    // $00102030.
    size_t at = kDataHeader;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x, at += 3)
            c.SetPixel(x, y, static_cast<TColor>(Value[at + 2] | (Value[at + 1] << 8) | (Value[at] << 16)));
    Replace(std::move(made));
}

// ---------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), picture_(std::make_unique<TPicture>(this))
{
    // This link makes the image repaint when its picture changes; a caller that puts its own
    // handler in OnChange cuts it. Capturing this is sound because the image owns the picture.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(0, 0, 105, 105);
}

const TClassInfo& TImage::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TImage>("TImage", TGraphicControl::StaticClassInfo())
        .Property("Center", &TImage::Center, &TImage::SetCenter).Default(false)
        .Property("Picture", &TImage::Picture, nullptr)
        .Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false)
        .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false)
        .Property("Visible", &TImage::Visible, &TImage::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<TImage>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<TImage>(&TControl::OnDblClick)));
    // clang-format on
    return info;
}

// Copies the content; the image keeps its own TPicture object, so pointers from Picture() stay
// valid.
void TImage::SetPicture(const TPicture* Value)
{
    if (Value == nullptr)
        picture_->Clear();
    else
        picture_->Assign(*Value);
}

void TImage::SetStretch(bool Value)
{
    if (stretch_ == Value) return;
    stretch_ = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    if (center_ == Value) return;
    center_ = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    if (transparent_ == Value) return;
    transparent_ = Value;
    Invalidate();
}

void TImage::PictureChanged()
{
    Invalidate();
}

void TImage::Paint()
{
    // Checked first because Bitmap() would otherwise create a bitmap just to paint nothing.
    if (picture_->Empty()) return;
    TCanvas& c = Canvas();
    const TBitmap& bmp = picture_->Bitmap();
    if (stretch_ && !transparent_) {
        c.StretchDraw(ClientRect(), bmp);
        return;
    }
    if (stretch_) {
        // Scaled first, so that the transparent colour is left out at the shown size.
        std::unique_ptr<TBitmap> scaled = WidgetSet().NewBitmap();
        scaled->SetSize(Width(), Height());
        scaled->Canvas().StretchDraw(ClientRect(), bmp);
        // The transparent colour comes from the unscaled bitmap, not from a corner that scaling
        // may have changed.
        DrawTransparent(c, 0, 0, *scaled, TransparentColorOf(bmp));
        return;
    }
    // A picture larger than the control gets a negative offset and is cut on both sides: (105 -
    // 205) / 2 = -50.
    const int32_t x = center_ ? (Width() - bmp.Width()) / 2 : 0;
    const int32_t y = center_ ? (Height() - bmp.Height()) / 2 : 0;
    if (transparent_)
        DrawTransparent(c, x, y, bmp, TransparentColorOf(bmp));
    else
        c.Draw(x, y, bmp);
}

// ---------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TGraphicControl(AOwner, WidgetSet)
{
    SetBounds(0, 0, 50, 50);
}

const TClassInfo& TBevel::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TBevel>("TBevel", TGraphicControl::StaticClassInfo())
        .Property("Shape", &TBevel::Shape, &TBevel::SetShape, TBevelShapeNames).Default(bsBox)
        .Property("Style", &TBevel::Style, &TBevel::SetStyle, TBevelStyleNames).Default(bsLowered)
        .Property("Visible", &TBevel::Visible, &TBevel::SetVisible).Default(true));
    // clang-format on
    return info;
}

void TBevel::SetShape(TBevelShape Value)
{
    if (shape_ == Value) return;
    shape_ = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (style_ == Value) return;
    style_ = Value;
    Invalidate();
}

// Picks the two colours once by style; the shapes below then differ just in where they put the
// first and the second. Line ends are given one past the last pixel, since LineTo leaves the end
// pixel out.
void TBevel::Paint()
{
    if (shape_ == bsSpacer) return;
    TCanvas& c = Canvas();
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetMode(pmCopy);
    const TBevelColors colors = WidgetSet().SystemBevelColors();
    const TColor first = style_ == bsLowered ? colors.Shadow : colors.Highlight;
    const TColor second = style_ == bsLowered ? colors.Highlight : colors.Shadow;
    const int32_t w = Width();
    const int32_t h = Height();
    switch (shape_) {
    case bsBox:
        DrawBevelRect(c, Rect(0, 0, w - 1, h - 1), first, second);
        break;
    case bsFrame:
        // The second colour's outline goes first, so that the first colour wins where the two
        // cross. With a width of 50 they span the columns 1 to 49 and 0 to 48.
        DrawBevelRect(c, Rect(1, 1, w - 1, h - 1), second, second);
        DrawBevelRect(c, Rect(0, 0, w - 2, h - 2), first, first);
        break;
    case bsTopLine:
        Edge(c, first, 0, 0, w, 0);
        Edge(c, second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        Edge(c, first, 0, h - 2, w, h - 2);
        Edge(c, second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        Edge(c, first, 0, 0, 0, h);
        Edge(c, second, 1, 0, 1, h);
        break;
    case bsRightLine:
        Edge(c, first, w - 2, 0, w - 2, h);
        Edge(c, second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

// ---------------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    // Enabled and Interval already have their defaults here, so a new timer runs at once unless it
    // is being designed.
    UpdateTimer();
}

// The application's callback holds this pointer, so the timer must be stopped before the object
// goes.
TTimer::~TTimer()
{
    if (timerId_ != 0) Application().KillTimer(timerId_);
}

const TClassInfo& TTimer::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TTimer>("TTimer", TComponent::StaticClassInfo())
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true)
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000)
        .Event("OnTimer", &TTimer::OnTimer));
    // clang-format on
    return info;
}

void TTimer::SetEnabled(bool Value)
{
    if (enabled_ == Value) return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value)
{
    if (interval_ == Value) return;
    interval_ = Value;
    UpdateTimer();
}

// Starts the count afresh once the properties from the form file are in place.
void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

// Stops first and clears the id, so that there is never more than one application timer per object
// and the destructor does not stop one twice.
void TTimer::UpdateTimer()
{
    if (timerId_ != 0) Application().KillTimer(timerId_);
    timerId_ = 0;
    if (!enabled_ || interval_ == 0 || ComponentState().Contains(csDesigning)) return;
    timerId_ = Application().SetTimer(interval_, [this] {
        // Put on a designer's form after it started.
        if (!ComponentState().Contains(csDesigning)) Timer();
    });
}

void TTimer::Timer()
{
    if (OnTimer) OnTimer(this);
}

}  // namespace orv
