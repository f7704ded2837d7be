// Extra controls: TPicture (a bitmap of a control's edition, loaded from a file or assigned),
// TImage (shows a picture plain, centred or stretched), TBevel (a sunken or raised box, frame
// or line in the edition's bevel colours) and TTimer (fires OnTimer every Interval
// milliseconds from the application's message loops).
//
//   auto& image = MakeOwned<vcl::TImage>(form);
//   image.SetParent(&form);
//   image.Picture()->LoadFromFile("logo.bmp");       // EInvalidGraphic if it cannot be read
//   auto& timer = MakeOwned<TTimer>(form);
//   timer.SetInterval(250);
//   timer.OnTimer = [&](TObject*) { image.SetVisible(!image.Visible()); };
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/controls.h"

namespace orv {

// A one-pixel box on the pixels of R, its right column and bottom row included: the top and
// left edges in TopLeft, the right and bottom ones in BottomRight, which also takes the
// top-right corner (the bottom-left one stays TopLeft's).
void DrawBevelRect(TCanvas& Canvas, const TRect& R, TColor TopLeft, TColor BottomRight);
// Draws bitmap at (X, Y) leaving out its pixels of the colour Transparent.
void DrawTransparent(TCanvas& Dest, int32_t X, int32_t Y, const TBitmap& Bitmap, TColor Transparent);
// The colour a picture's transparent pixels have: its bottom-left pixel's.
TColor TransparentColorOf(const TBitmap& Bitmap);

// A picture: a bitmap of the edition its owner control answers (the default edition without
// one), empty until loaded or assigned. OnChange fires after each change of the picture.
// Form files store it as Data: width and height (32-bit little-endian), then each row's
// pixels as blue, green, red bytes.
class TPicture : public TPersistent {
public:
    explicit TPicture(const TControl* Owner = nullptr);
    ~TPicture() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // The bitmap (made empty on first use); drawing on it is shown after Changed.
    TBitmap& Bitmap();
    bool Empty() const { return Width() == 0 || Height() == 0; }
    int32_t Width() const;
    int32_t Height() const;
    // Raises EInvalidGraphic when the file cannot be read; the picture is then as it was.
    void LoadFromFile(const std::string& FileName);
    // The same, also giving the size of the picture loaded (for a preview).
    void LoadFromFile(const std::string& FileName, int32_t& Width, int32_t& Height);
    void SaveToFile(const std::string& FileName) const;
    // Takes over another picture's pixels (either edition); a null source empties it.
    void Assign(const TPersistent& Source) override;
    void Assign(const TBitmap& Source);
    void Clear();
    // Tells the owner that the bitmap was drawn on.
    void Changed();

    std::vector<uint8_t> Data() const;
    void SetData(const std::vector<uint8_t>& Value);

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> NewBitmap() const;
    void Replace(std::unique_ptr<TBitmap> Bitmap);

    const TControl* owner_;
    std::unique_ptr<TBitmap> bitmap_;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* Value);
    // Stretch scales the picture onto the whole control; else Center puts it in the middle
    // (top-left without). Transparent leaves out the picture's transparent colour.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

protected:
    void Paint() override;

private:
    void PictureChanged();

    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
};

enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
inline constexpr std::array<std::string_view, 7> TBevelShapeNames = {
    "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"};
enum TBevelStyle : uint8_t { bsLowered, bsRaised };
inline constexpr std::array<std::string_view, 2> TBevelStyleNames = {"bsLowered", "bsRaised"};

// A bevel in the edition's bevel colours: lowered draws the shadow first (top, left) and the
// highlight second, raised the other way round. A box's edges: top and left in the first
// colour, right and bottom in the second, which also takes the top-right corner. A frame is
// two one-pixel outlines, the second colour's one pixel down and right of the first's and
// under it. A line is two pixels wide, the first colour on the side of the top or left.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// Fires OnTimer every Interval milliseconds while Enabled, from the application's message
// loops (both editions run them). Interval 0 stops it; a designer's timer never fires.
// Changing Interval or Enabled starts the count again.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t Value);

    TNotifyEvent OnTimer;

protected:
    void Loaded() override;
    // Fires OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();

    bool enabled_ = true;
    uint32_t interval_ = 1000;
    uint32_t timerId_ = 0;
};

}  // namespace orv
