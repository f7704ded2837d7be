/*
 * Holds the process's one screen object and answers what controls ask about resolution, cursors
 * and forms. Screen() makes the object on demand, while ScreenInstance() only looks, so it suits
 * code that may run after ScreenShutdown. SetCursor tells the listed widget sets of a change, and
 * CursorOf then works out what a given control shows. Forms and listeners are held as plain
 * pointers that the screen doesn't own.
 */
#include "orvikon/framework/screen.h"

#include <algorithm>
#include <memory>

#include "orvikon/framework/forms.h"

namespace orv {

namespace {

std::unique_ptr<TScreen> screen;

}  // namespace

TColor TCursorImage::PixelAt(int32_t X, int32_t Y, bool* Inverted) const
{
    if (Inverted != nullptr) *Inverted = false;
    if (X < 0 || Y < 0 || X >= 32 || Y >= 32) return clNone;
    // The leftmost pixel is the top bit: X = 0 gives bit 31 and X = 31 gives bit 0.
    uint32_t bit = uint32_t{1} << (31 - X);
    bool a = (AndMask[static_cast<size_t>(Y)] & bit) != 0;
    bool x = (XorMask[static_cast<size_t>(Y)] & bit) != 0;
    if (!a) return x ? clWhite : clBlack;
    if (x && Inverted != nullptr) *Inverted = true;
    return clNone;
}

TCursorImage MakeCursorImage(const std::vector<const char*>& Rows, int32_t HotX, int32_t HotY)
{
    TCursorImage img;
    // AND bits set with XOR bits clear mean screen, so short rows, null rows and unknown
    // characters stay see-through.
    img.AndMask.fill(0xFFFFFFFFu);
    img.HotX = HotX;
    img.HotY = HotY;
    for (size_t y = 0; y < Rows.size() && y < 32; ++y) {
        const char* row = Rows[y];
        for (int x = 0; x < 32 && row != nullptr && row[x] != '\0'; ++x) {
            uint32_t bit = uint32_t{1} << (31 - x);
            switch (row[x]) {
            case 'X':
                img.AndMask[y] &= ~bit;
                break;
            case 'o':
                img.AndMask[y] &= ~bit;
                img.XorMask[y] |= bit;
                break;
            case '~':
                img.XorMask[y] |= bit;
                break;
            default:
                break;
            }
        }
    }
    return img;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

void TScreen::SetPixelsPerInch(int32_t Value)
{
    if (Value >= 1) pixelsPerInch_ = Value;
}

void TScreen::SetSize(int32_t AWidth, int32_t AHeight)
{
    width_ = std::max(AWidth, 0);
    height_ = std::max(AHeight, 0);
}

void TScreen::SetCursor(TCursor Value)
{
    if (cursor_ == Value) return;
    // Stored before the listeners run, so one that reads Cursor() gets the new value.
    cursor_ = Value;
    for (const TWidgetSet* ws : cursorListeners_)
        ws->CursorChanged();
}

void TScreen::AddCursorListener(const TWidgetSet* WidgetSet)
{
    if (WidgetSet != nullptr &&
        std::find(cursorListeners_.begin(), cursorListeners_.end(), WidgetSet) == cursorListeners_.end())
        cursorListeners_.push_back(WidgetSet);
}

const TCursorImage* TScreen::Cursors(TCursor Index) const
{
    auto it = cursors_.find(Index);
    // Map entries don't move, so the pointer outlasts later additions; refilling the slot changes
    // the image behind it.
    return it == cursors_.end() ? nullptr : &it->second;
}

void TScreen::SetCursors(TCursor Index, const TCursorImage& Image)
{
    if (Index <= 0) return;
    cursors_[Index] = Image;
}

TCursor TScreen::CursorOf(const TControl& Control) const
{
    if (cursor_ != crDefault) return cursor_;
    // Climbs from the control to its parents and stops at the first cursor that isn't crDefault.
    for (const TControl* c = &Control; c != nullptr; c = c->Parent())
        if (c->Cursor() != crDefault) return c->Cursor();
    return crDefault;
}

TForm* TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount()) return nullptr;
    return forms_[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TForm& Form)
{
    forms_.push_back(&Form);
}

void TScreen::RemoveForm(TForm& Form)
{
    std::erase(forms_, &Form);
}

TScreen& Screen()
{
    if (!screen) screen = std::make_unique<TScreen>(nullptr);
    return *screen;
}

TScreen* ScreenInstance()
{
    return screen.get();
}

void ScreenStartup()
{
    Screen();
}

void ScreenShutdown()
{
    screen.reset();
}

}  // namespace orv
