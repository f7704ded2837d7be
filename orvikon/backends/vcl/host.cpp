/*
 * Joins the backend's bitmap, clipboard, printer and metafile canvas behind one widget-set object,
 * and turns control trees and cursors into pixels. HostStartup registers that object, the
 * in-process clipboard and the raster printer as defaults. The widget set's Clipboard and Printer
 * ask for the current ones at each call, so a host's replacement is picked up. Cursor pictures are
 * character grids found by name and converted to images; DrawCursor paints an image taken from the
 * screen's cursor table.
 */
#include "orvikon/backends/vcl/host.h"

#include "orvikon/backends/vcl/clipboard.h"
#include "orvikon/backends/vcl/metafile.h"
#include "orvikon/backends/vcl/printer.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/printer.h"

namespace orv::vcl {

namespace {

// 'X' black, 'o' white, '.' the screen; one row of the picture a line.
// clang-format off
const std::vector<const char*> kHand = {
    "............XX",
    "...........XooX.XX",
    "...........XooXXooX",
    "........XX.XooXXooX.XX",
    ".......XooXXooXXooXXooX",
    ".......XooXXooXXooXXooX",
    ".......XooXXooXXooXXooX",
    ".......XooXXooXXooXXooX",
    ".......XooXXooXXooXXooX",
    "...XX..XooooooooooooooX",
    "..XooX.XooooooooooooooX",
    "..XoooXXooooooooooooooX",
    "...XooXooooooooooooooX",
    "....XooooooooooooooooX",
    "....XoooooooooooooooX",
    ".....XooooooooooooooX",
    "......XooooooooooooX",
    ".......XooooooooooX",
    "........XooooooooX",
    "........XXXXXXXXXX",
};
// The hot spot (7, 9) is the crossing of the two lines, so adding or removing rows above it or
// columns to its left means changing the resource table too.
const std::vector<const char*> kZoomWindow = {
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    "XXXXXXXXXXXXXXX",
    ".......X",
    ".......X.XXXXXXXXXXXXXXXXXXX",
    ".......X.X.................X",
    ".......X.X.X...............X",
    ".......X.X..X..............X",
    ".......X.X...X.............X",
    ".......X.X....X............X",
    ".........X.....X...........X",
    ".........X......X..........X",
    ".........X.......X.........X",
    ".........X........X........X",
    ".........X.........X.......X",
    ".........X..........X......X",
    ".........X...........X.....X",
    ".........XXXXXXXXXXXXXXXXXXX",
};
// The empty strings hold rows 0 to 2. They put the square on rows 11 to 18, with the hot spot (15,
// 15) inside it.
const std::vector<const char*> kZoomDrag = {
    "",
    "",
    "",
    "....XXXXXX..............XXXXXX",
    "....XXXX..................XXXX",
    "....XX.XX................XX.XX",
    "....XX..XX..............XX..XX",
    "....XX...XX............XX...XX",
    "....XX....XX..........XX....XX",
    "...........XX........XX",
    "............XX......XX",
    ".............XXXXXXXX",
    ".............X......X",
    ".............X......X",
    ".............X......X",
    ".............X......X",
    ".............X......X",
    ".............X......X",
    ".............XXXXXXXX",
    "............XX......XX",
    "...........XX........XX",
    "....XX....XX..........XX....XX",
    "....XX...XX............XX...XX",
    "....XX..XX..............XX..XX",
    "....XX.XX................XX.XX",
    "....XXXX..................XXXX",
    "....XXXXXX..............XXXXXX",
};
const std::vector<const char*> kZoomPlus = {
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    ".......X",
    "XXXXXXXXXXXXXXX",
    ".......X",
    ".......X",
    ".......X.XXXXXXXXXXXXXXXXXXX",
    ".......X.X.................X",
    ".......X.X..X...........X..X",
    ".......X.X.XXX.........XXX.X",
    ".........X..X...........X..X",
    ".........X.................X",
    ".........X..XX..XX..XX..XX.X",
    ".........X.................X",
    ".........X..X...........X..X",
    ".........X.XXX.........XXX.X",
    ".........X..X...........X..X",
    ".........X.................X",
    ".........XXXXXXXXXXXXXXXXXXX",
};
// clang-format on

struct TCursorResource {
    std::string_view Name;
    const std::vector<const char*>* Rows;
    int32_t HotX;
    int32_t HotY;
};

}  // namespace

bool LoadCursorResource(std::string_view Name, TCursorImage& Image)
{
    // The table keeps pointers to the grids above, which live as long as the process. Names match
    // exactly, case included, and Image stays untouched when none does.
    static const TCursorResource kResources[] = {
        {"CURHAND", &kHand, 12, 3},
        {"CURZOOMW", &kZoomWindow, 7, 9},
        {"CURZOOMD", &kZoomDrag, 15, 15},
        {"CURZOOMP", &kZoomPlus, 7, 8},
    };
    for (const TCursorResource& r : kResources)
        if (r.Name == Name) {
            Image = MakeCursorImage(*r.Rows, r.HotX, r.HotY);
            return true;
        }
    return false;
}

TWidgetSetCapabilities TWidgetSet::Capabilities() const
{
    return {wcMouseEnterLeave, wcWindowMessages, wcPrinting, wcMetafiles, wcCustomCursors};
}

std::unique_ptr<orv::TBitmap> TWidgetSet::NewBitmap() const
{
    return std::make_unique<TBitmap>();
}

std::unique_ptr<orv::TBitmap> TWidgetSet::LoadPictureFile(const std::string& FileName, TPictureFileKind Kind,
                                                          int64_t MaxPixels) const
{
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromPictureFile(FileName, Kind, MaxPixels);
    return picture;
}

orv::TClipboard& TWidgetSet::Clipboard() const
{
    // The qualification is needed: a plain Clipboard() here would call this method again without
    // end.
    return orv::Clipboard();
}

orv::TPrinter* TWidgetSet::Printer() const
{
    return CurrentPrinter();
}

std::unique_ptr<orv::TMetafileCanvas> TWidgetSet::NewMetafileCanvas(int32_t Width, int32_t Height) const
{
    return std::make_unique<TMetafileCanvas>(Width, Height);
}

const TWidgetSet& WidgetSet()
{
    // Built on the first call and kept until exit, so the address HostStartup registers stays
    // valid.
    static const TWidgetSet set;
    return set;
}

std::unique_ptr<TBitmap> ComposePicture(TWinControl& Root)
{
    Root.Update();
    // The size is read after Update, so it is the one Root has once its pending painting is done.
    // The new bitmap starts white, which shows wherever nothing is painted.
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
            // Reset for each pixel, so one inverted pixel cannot affect the next.
            bool inverted = false;
            TColor c = img->PixelAt(x, y, &inverted);
            // Shifts the image so that its hot spot falls on (X, Y): at (100, 50) with hot spot
            // (12, 3), image pixel (0, 0) lands on (88, 47).
            int32_t px = X - img->HotX + x;
            int32_t py = Y - img->HotY + y;
            if (inverted) {
                TColor below = Canvas.Pixel(px, py);
                // A pixel that reads as clNone has no colour to invert. The mask keeps the three
                // colour bytes after the complement, so 0x0000FF becomes 0xFFFF00.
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
    SetDefaultPrinter(&RasterPrinter());
}

}  // namespace orv::vcl
