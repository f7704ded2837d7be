// TSpeedButton: a windowless button with a glyph and a caption, drawn raised and lowered
// while pressed or down. Buttons of one parent with the same GroupIndex (not 0) act as a
// group: a click puts one down and the others up; AllowAllUp lets the down one come up
// again.
//
//   auto& bold = MakeOwned<vcl::TSpeedButton>(form);
//   bold.SetParent(&form);
//   bold.SetGroupIndex(1);
//   bold.SetAllowAllUp(true);
//   bold.Glyph().Assign(boldBitmap);
//   bold.OnClick = [&](TObject*) { ApplyBold(bold.Down()); };
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/controls.h"

namespace orv {

class TPicture;

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TSpeedButton() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    // The picture beside the caption; its bottom-left pixel's colour is left out. Drawing
    // on it is shown after the next paint.
    TBitmap& Glyph();
    void SetGlyph(const TBitmap& Value);
    // Flat: no edges while up.
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    // Down only in a group (GroupIndex not 0); putting one down puts the group's others up;
    // the down button comes up only when AllowAllUp.
    int32_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int32_t Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    // Shared by the group: setting it on one sets it on all.
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    // Held by the mouse now.
    bool Pressed() const { return pressed_; }

protected:
    void Paint() override;
    // Moves the button in its group, then fires OnClick.
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void FontChanged() override;

private:
    // The buttons of the same parent and group, this one left out.
    std::vector<TSpeedButton*> GroupMates() const;
    std::vector<uint8_t> GlyphData() const;
    void SetGlyphData(const std::vector<uint8_t>& Value);
    void SetPressed(bool Value);

    std::string caption_;
    std::unique_ptr<TPicture> glyph_;
    bool flat_ = false;
    int32_t groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool pressed_ = false;
    bool held_ = false;
};

}  // namespace orv
