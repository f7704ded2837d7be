// The VCL edition's host: controls without windows of their own. A form's look is composed
// in memory from its controls' pictures; a host program reads that picture (or blits it into
// any window) and feeds the user's input through the application's queue or DispatchInput.
// The edition delivers the raw mouse-move and mouse-leave messages.
#pragma once

#include <memory>
#include <string_view>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/screen.h"

namespace orv::vcl {

// The edition's services: raster bitmaps, the installed clipboard (the in-process one
// unless a host installs its own) and printer, the classic system colours.
class TWidgetSet : public orv::TWidgetSet {
public:
    TEdition Edition() const override { return edVcl; }
    std::string_view Name() const override { return "VCL"; }
    TWidgetSetCapabilities Capabilities() const override;
    std::unique_ptr<orv::TBitmap> NewBitmap() const override;
    std::unique_ptr<orv::TBitmap> LoadPictureFile(const std::string& FileName, TPictureFileKind Kind,
                                                  int64_t MaxPixels) const override;
    orv::TClipboard& Clipboard() const override;
    orv::TPrinter* Printer() const override;
    std::unique_ptr<orv::TMetafileCanvas> NewMetafileCanvas(int32_t Width, int32_t Height) const override;
    TBevelColors SystemBevelColors() const override { return {clBtnShadow, clBtnHighlight}; }
    std::unique_ptr<TControlPeer> NewPeer(TControl&) const override { return nullptr; }
};

// The edition's widget set (the process's default).
const TWidgetSet& WidgetSet();

// Runs Root's pending paint cycles and returns its composed picture: each visible control's
// picture over its parent's, clipped to the parent.
std::unique_ptr<TBitmap> ComposePicture(TWinControl& Root);

// Draws the cursor a control shows (a custom slot of the screen's table) with its hot spot
// at (X, Y): black, white and inverted pixels as the image says. Built-in cursors and
// empty slots draw nothing; returns whether an image was drawn.
bool DrawCursor(orv::TCanvas& Canvas, int32_t X, int32_t Y, TCursor Cursor);

// The library's cursor images by resource name: "CURHAND" (an open hand), "CURZOOMW" (a
// cross at a window's corner), "CURZOOMD" (four diagonal arrows about a square), "CURZOOMP"
// (the window with plus marks and a dashed line). False for other names.
[[nodiscard]] bool LoadCursorResource(std::string_view Name, TCursorImage& Image);

// Installs the edition as the default widget set, and its clipboard and printer as the
// default ones.
void HostStartup();

}  // namespace orv::vcl
