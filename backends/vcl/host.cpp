/*
 * Connects this backend to the framework and offers two picture helpers. HostStartup makes the
 * widget set and the in-memory clipboard the defaults. ComposePicture paints a control into a new
 * bitmap, and DrawCursor puts a cursor image on a canvas pixel by pixel.
 */
#include "backends/vcl/host.h"

#include "backends/vcl/clipboard.h"
#include "framework/clipboard.h"

namespace orv::vcl {

const TWidgetSet& WidgetSet()
{
    // Built on first use and kept until the program ends, so the pointer that HostStartup
    // registers stays valid.
    static const TWidgetSet set;
    return set;
}

std::unique_ptr<TBitmap> ComposePicture(TWinControl& Root)
{
    Root.Update();
    auto pic = std::make_unique<TBitmap>(Root.Width(), Root.Height());
    Root.PaintTo(pic->Canvas(), 0, 0, Root.ClientRect());
    return pic;
}

bool DrawCursor(orv::TCanvas& Canvas, int32_t X, int32_t Y, TCursor Cursor)
{
    const TCursorImage* img = Screen().Cursors(Cursor);
    if (img == nullptr) return false;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            bool inverted = false;
            TColor c = img->PixelAt(x, y, &inverted);
            // The hot spot lands on X, Y: with X 100 and HotX 5, column 0 goes to 95.
            int32_t px = X - img->HotX + x;
            int32_t py = Y - img->HotY + y;
            if (inverted) {
                // Inverting needs the color already there, so points without one are left out. The
                // mask keeps 24 bits: 0x00FF00 becomes 0xFF00FF.
                TColor below = Canvas.Pixel(px, py);
                if (below != clNone) Canvas.SetPixel(px, py, static_cast<TColor>(~below & 0xFFFFFF));
            } else if (c != clNone) {
                Canvas.SetPixel(px, py, c);
            }
        }
    return true;
}

void HostStartup()
{
    SetDefaultWidgetSet(&WidgetSet());
    SetDefaultClipboard(&MemoryClipboard());
}

}  // namespace orv::vcl
