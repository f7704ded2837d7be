// The map control: image, viewport, panning, painting and the frame.
#include "orvikon/geomap/geomap.h"

#include <algorithm>
#include <climits>

#include "orvikon/foundation/framepaint.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// The map's bevels do not follow a colour scheme.
constexpr TColor kBevelShadow = 0x808080;
constexpr TColor kBevelHighlight = 0xFFFFFF;

}  // namespace

// map_ has to exist from here on, since ClampToMap, MapBitmap and Paint dereference it without a
// null check; an empty bitmap serves until a file is loaded. The method is called as
// this->WidgetSet() because the parameter of the same name hides it and may be nullptr.
TCustomGeoMap::TCustomGeoMap(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), gratMat_(std::make_unique<TMatrix>(5, 1))
{
    SetBounds(Left(), Top(), 500, 400);
    map_ = this->WidgetSet().NewBitmap();
    DefaultLandMark.ColorFg = 0xFF0000;
    DefaultLandMark.ColorBg = 0xFFFFFF;
    DefaultLandMark.Size = 7;
    DefaultLandMark.Leng = 10;
    // The member initialiser leaves every entry false, so without this fill GetClassVisibility
    // would answer false for every class of a new map.
    classVisible_.fill(true);
    FreshLandMarkBlock();
}

TCustomGeoMap::~TCustomGeoMap() = default;

// The table is built once, on the first call, and shared by every instance. It is registered as
// "TGeoMap", not under the C++ class name, and some property names differ from their setters, as
// ColorCalibPoints with SetColorGratPoints.
const TClassInfo& TCustomGeoMap::StaticClassInfo()
{
    using C = TCustomGeoMap;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TGeoMap", TGraphicControl::StaticClassInfo())
        .Property("AllowPan", [](const C& m) { return m.AllowPan; }, [](C& m, bool v) { m.AllowPan = v; })
        .Color("ColorBackGnd", &C::ColorBackGnd, &C::SetColorBakGnd)
        .Color("ColorCalibPoints", &C::ColorCalibPoints, &C::SetColorGratPoints)
        .Color("ColorFrame", &C::ColorFrame, &C::SetColorFrame)
        .Color("ColorGraticule", &C::ColorGraticule, &C::SetColorGratLine)
        .Property("EmptyMsg", &C::EmptyMsg, &C::SetEmptyMsg)
        .Property("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, TFrameStyleNames)
        .Property("ShowGraticule", &C::ShowGraticule, &C::SetShowGrat, TShowGratNames)
        .Property("Align", &C::Align, &C::SetAlign, TAlignNames).Default(alNone)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true)
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Default(false).Stored(ShowHintStored<C>)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp))
        .Event("OnDataRendered", &C::OnDataRendered)
        .Event("OnMapImageRequest", &C::OnMapImageRequest)
        .Event("OnLandMarkAction", &C::OnLandMarkAction));
    // clang-format on
    return info;
}

// The colour and message setters store and repaint without comparing, so setting the same value
// again still costs a repaint; SetFrameStyle and SetShowGrat return early instead.
void TCustomGeoMap::SetColorBakGnd(TColor Value)
{
    colorBackGnd_ = Value;
    Repaint();
}

void TCustomGeoMap::SetColorGratPoints(TColor Value)
{
    colorCalibPoints_ = Value;
    Repaint();
}

void TCustomGeoMap::SetColorFrame(TColor Value)
{
    colorFrame_ = Value;
    Repaint();
}

void TCustomGeoMap::SetColorGratLine(TColor Value)
{
    colorGraticule_ = Value;
    Repaint();
}

void TCustomGeoMap::SetEmptyMsg(const std::string& Value)
{
    emptyMsg_ = Value;
    Repaint();
}

void TCustomGeoMap::SetFrameStyle(TFrameStyle Value)
{
    if (frameStyle_ == Value) return;
    frameStyle_ = Value;
    Repaint();
}

void TCustomGeoMap::SetShowGrat(TShowGrat Value)
{
    if (showGraticule_ == Value) return;
    showGraticule_ = Value;
    Repaint();
}

void TCustomGeoMap::SetMapImgName(const std::string& FileName)
{
    // The handler gets a copy it may rewrite. Extension, existence and loading all go by the
    // rewritten name, while mapImageName_ later keeps the caller's.
    std::string name = FileName;
    if (OnMapImageRequest) OnMapImageRequest(this, name);
    const std::string ext = LowerCase(ExtractFileExt(name));
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    // A file of another kind is no map, as a missing one.
    if (!FileExists(name) || (!jpeg && ext != ".bmp")) {
        // Only the name and the reported size are emptied; map_ keeps its old bitmap. The empty
        // name is what makes Paint show the message instead of the image.
        mapImageName_.clear();
        mapWidth_ = mapHeight_ = 0;
        Repaint();
        return;
    }
    // Loading goes into a local, so an exception from the reader leaves the bitmap, name, size and
    // viewport untouched. Members change only after it has succeeded.
    std::unique_ptr<TBitmap> loaded;
    try {
        loaded = WidgetSet().LoadPictureFile(name, jpeg ? pkJPEG : pkBMP, GeoMapMaxImagePixels);
    } catch (const EPictureTooLarge& e) {
        throw EORVGeoMapError("Cannot use map image, maximum of 8 million pixels exceeded (size of map is " +
                              std::to_string(e.Width) + " x " + std::to_string(e.Height) + ")");
    }
    map_ = std::move(loaded);
    mapImageName_ = FileName;
    mapWidth_ = map_->Width();
    mapHeight_ = map_->Height();
    // The off-screen picture takes the size of the new map here. Paint enlarges it again on either
    // side where the viewport needs more.
    if (picture_) picture_->SetSize(mapWidth_, mapHeight_);
    topLeft_ = {0, 0};
    Repaint();
}

// Any value is accepted, even one that puts the image wholly out of view; Paint and MouseDown
// therefore work in 64 bits with it.
void TCustomGeoMap::SetTopLeft(TPoint P)
{
    topLeft_ = P;
    Repaint();
}

// For an image 1000 wide in a control 400 wide the limit is 600, so X = 700 gives 600 and X = -20
// gives 0. With an image 300 wide the limit is -100, and the outer max turns that into 0.
TPoint TCustomGeoMap::ClampToMap(int64_t X, int64_t Y) const
{
    // The upper limit first, then 0: a map smaller than the control stays at 0.
    return {static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(X, map_->Width() - Width()), 0)),
            static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(Y, map_->Height() - Height()), 0))};
}

void TCustomGeoMap::BringLocationToCenter(double Lat, double Long)
{
    int32_t x = 0, y = 0;
    if (!CalcPixelCoords(Lat, Long, x, y)) return;
    // Half the control's size is taken off the pixel found: x = 700 in a control 500 wide gives a
    // left edge of 450, before clamping. The subtraction is widened because x may lie near the
    // ends of the 32-bit range.
    topLeft_ = ClampToMap(int64_t{x} - Width() / 2, int64_t{y} - Height() / 2);
    Repaint();
}

// The press is kept in image pixels and converted at each call, so panning afterwards does not
// change the answer but a new calibration does. A result of 0 can also be a real position on the
// equator.
double TCustomGeoMap::GetLastMClickLatitude() const
{
    bool valid = false;
    const double v = CalcLatitude(lastDown_.X, lastDown_.Y, valid);
    return valid ? v : 0;
}

double TCustomGeoMap::GetLastMClickLongitude() const
{
    bool valid = false;
    const double v = CalcLongitude(lastDown_.X, lastDown_.Y, valid);
    return valid ? v : 0;
}

// The bitmap in map_ and TopLeft stay as they are; the empty name alone stops Paint from showing
// the image.
void TCustomGeoMap::Clear()
{
    ClearCalibData();
    mapImageName_.clear();
    mapWidth_ = mapHeight_ = 0;
    Repaint();
}

int32_t TCustomGeoMap::ConstructFrame(TCanvas& Canvas) const
{
    // The orv:: qualifier is needed: the member of the same name hides the free function.
    return orv::ConstructFrame(Canvas, Width(), Height(), frameStyle_, colorFrame_, kBevelShadow, kBevelHighlight);
}

// Everything is composed in picture_ and copied to the control's canvas in one step at the end.
// The order sets what lies on top: background and image, graticule, landmarks, whatever
// OnDataRendered draws, and the frame last.
void TCustomGeoMap::Paint()
{
    TGraphicControl::Paint();
    const int32_t w = PictureSide(Width()), h = PictureSide(Height());
    if (!picture_) picture_ = WidgetSet().NewBitmap();
    if (picture_->PixelFormat() != PictureFormat()) picture_->SetPixelFormat(PictureFormat());
    // The picture grows but does not shrink here, so it can be larger than the viewport. That is
    // why the drawing and the final copy below use w and h and not the picture's own size.
    if (picture_->Height() < h) picture_->SetSize(picture_->Width(), h);
    if (picture_->Width() < w) picture_->SetSize(w, picture_->Height());
    TCanvas& pc = picture_->Canvas();
    pc.Pen().SetStyle(psSolid);
    pc.Pen().SetMode(pmCopy);
    pc.Pen().SetWidth(1);
    auto fillBackground = [&] {
        pc.Pen().SetColor(colorBackGnd_);
        pc.Brush().SetStyle(bsSolid);
        pc.Brush().SetColor(colorBackGnd_);
        pc.FillRect(Rect(0, 0, w, h));
    };
    // At design time the message is shown even when a map is loaded, and OnDataRendered is not
    // called in this branch.
    if (ComponentState().Contains(csDesigning) || mapImageName_.empty()) {
        fillBackground();
        pc.TextOut(10, 10, emptyMsg_);
    } else {
        if (Visible()) {
            const int32_t inset = frameStyle_ == fsSimple ? 1 : 2;
            // The background where the image does not cover the viewport (the same picture
            // as filling all of it first). TopLeft is unchecked: the image's place is worked
            // out in 64 bits.
            auto place = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
            const int64_t left = topLeft_.X, top = topLeft_.Y;
            // The part of the viewport inside the inset that the image reaches, in control pixels.
            // With w = 500, an inset of 1 and an image 300 wide, TopLeft.X = 100 puts the image at
            // -100 to 200, so columns 1 to 200 are covered; TopLeft.X = -50 puts it at 50 to 350.
            const TRect covered = IntersectRect(
                Rect(inset, inset, w - inset, h - inset),
                Rect(place(-left), place(-top), place(map_->Width() - left), place(map_->Height() - top)));
            if (covered.IsEmpty()) {
                fillBackground();
            } else {
                pc.Pen().SetColor(colorBackGnd_);
                pc.Brush().SetStyle(bsSolid);
                pc.Brush().SetColor(colorBackGnd_);
                // Four strips surround the covered part: the top and bottom ones run the full
                // width, the side ones only over the covered rows, so no strip overlaps another.
                // Strips without area are skipped.
                for (const TRect& r : {Rect(0, 0, w, covered.Top),
                                       Rect(0, covered.Bottom, w, h),
                                       Rect(0, covered.Top, covered.Left, covered.Bottom),
                                       Rect(covered.Right, covered.Top, w, covered.Bottom)})
                    if (!r.IsEmpty()) pc.FillRect(r);
                // The image covers part of the viewport, so TopLeft lies within a picture's
                // side of it and the source rectangle fits 32 bits.
                const TRect src =
                    Rect(topLeft_.X + inset, topLeft_.Y + inset, topLeft_.X + w - inset, topLeft_.Y + h - inset);
                // Source and destination have the same size, so the image is copied pixel for
                // pixel without scaling.
                pc.SetCopyMode(cmSrcCopy);
                pc.CopyRect(Rect(inset, inset, w - inset, h - inset), map_->Canvas(), src);
            }
            if (showGraticule_ != sgNone) DrawGraticule(pc);
            DrawLandMarks(pc);
        }
        // This also runs for an invisible map that has an image name, as only the image, graticule
        // and landmarks depend on Visible.
        if (OnDataRendered) OnDataRendered(this, pc);
    }
    ConstructFrame(pc);
    // An invisible map shows nothing.
    if (!Visible()) return;
    TCanvas& c = Canvas();
    c.SetCopyMode(cmSrcCopy);
    c.CopyRect(Rect(0, 0, w, h), pc, Rect(0, 0, w, h));
}

void TCustomGeoMap::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Stored before the inherited handler runs, so that code called from there already reads this
    // press through LastMouseDown and the GetLastMClick methods.
    lastDown_ = {static_cast<int32_t>(int64_t{topLeft_.X} + X), static_cast<int32_t>(int64_t{topLeft_.Y} + Y)};
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGeoMap::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
    // Every move without the left or right button renews the pan's starting point, so a drag
    // begins from the last position before the press. A drag with only the right button neither
    // renews it nor pans.
    if (!left && !right) {
        panAnchor_ = {X, Y};
        panStart_ = topLeft_;
        return;
    }
    if (!AllowPan || !left || X < 0 || X > Width() || Y < 0 || Y > Height()) return;
    // The position is worked out from the drag's start, not from the previous move: with
    // panStart_.X = 100 and panAnchor_.X = 200, a pointer at 170 gives 130. Clamping on the way
    // therefore adds up to no error, and moving the pointer back brings the old view back.
    topLeft_ = ClampToMap(int64_t{panStart_.X} + panAnchor_.X - X, int64_t{panStart_.Y} + panAnchor_.Y - Y);
    Repaint();
}

}  // namespace orv
