// TScreen: what the controls know of the display: its resolution (PixelsPerInch, 96 unless
// set), the cursor table with its custom slots, the global cursor that overrides every
// control's own (Screen.Cursor), and the forms that exist.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/controls.h"

namespace orv {

class TForm;

// A monochrome 32 x 32 cursor image: row y is bit 31 (left) .. bit 0 (right) of each mask.
// AND 1 / XOR 0 keeps the screen, 0/0 draws black, 0/1 white, 1/1 inverts.
struct TCursorImage {
    std::array<uint32_t, 32> AndMask{};
    std::array<uint32_t, 32> XorMask{};
    int32_t HotX = 0;
    int32_t HotY = 0;
    friend bool operator==(const TCursorImage&, const TCursorImage&) = default;
    // The pixel's colour (clBlack or clWhite), or clNone where the screen shows through or
    // is inverted (Inverted then says so).
    TColor PixelAt(int32_t X, int32_t Y, bool* Inverted = nullptr) const;
};

// Parses a picture of '.' (screen), 'X' (black), 'o' (white) and '~' (inverted), one text
// per row (up to 32 rows of up to 32 characters, the rest screen); the hot spot as given.
TCursorImage MakeCursorImage(const std::vector<const char*>& Rows, int32_t HotX, int32_t HotY);

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    // Values below 1 are ignored.
    void SetPixelsPerInch(int32_t Value);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetSize(int32_t AWidth, int32_t AHeight);

    // The global cursor: crDefault lets each control show its own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // The image of a custom slot (positive identifiers), or nullptr when the slot is empty
    // or the identifier is a built-in cursor.
    const TCursorImage* Cursors(TCursor Index) const;
    // Fills a custom slot (Index > 0; others are ignored).
    void SetCursors(TCursor Index, const TCursorImage& Image);
    // The cursor a control shows now: the global one unless crDefault, else the control's
    // (its parent's where the control's is crDefault).
    TCursor CursorOf(const TControl& Control) const;

    // Widget sets told when the global cursor changes.
    void AddCursorListener(const TWidgetSet* WidgetSet);

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int Index) const;

private:
    friend class TForm;
    void AddForm(TForm& Form);
    void RemoveForm(TForm& Form);

    int32_t pixelsPerInch_ = 96;
    int32_t width_ = 1024;
    int32_t height_ = 768;
    TCursor cursor_ = crDefault;
    std::map<TCursor, TCursorImage> cursors_;
    std::vector<TForm*> forms_;
    std::vector<const TWidgetSet*> cursorListeners_;
};

// The process's screen object, made by the package's start-up.
TScreen& Screen();
// The screen object if it exists (nullptr before start-up and after shut-down).
TScreen* ScreenInstance();
void ScreenStartup();
void ScreenShutdown();

}  // namespace orv
