// TWidgetSet: the one interface through which a control asks its edition for a service: new
// bitmaps, the clipboard, the printer and the metafile canvas (or none), the RGB of a colour,
// the bevel colours of the system scheme, how a control is shown (its peer), cursors, and what
// the edition can do at all. A control core never tests an edition: it asks.
//
//   const TWidgetSet& ws = control.WidgetSet();
//   auto picture = ws.NewBitmap();
//   if (TPrinter* printer = ws.Printer()) ...            // nullptr: the edition does not print
//   if (ws.Has(wcWindowMessages)) ...                    // the raw mouse messages arrive
//   ws.Clipboard().SetAsText("1.5");
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "orvikon/framework/colors.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/sets.h"

namespace orv {

class TBitmap;
class TClipboard;
class TControl;
class TMetafileCanvas;
class TPrinter;

// What an edition offers beyond drawing.
enum TWidgetSetCapability : uint8_t {
    wcMouseEnterLeave,  // controls are told when the pointer leaves them
    wcWindowMessages,   // the raw mouse-move message follows MouseMove
    wcPrinting,         // Printer() is a printer
    wcMetafiles,        // NewMetafileCanvas records metafiles
    wcCustomCursors     // custom slots of the screen's cursor table are shown
};
using TWidgetSetCapabilities = TSet<TWidgetSetCapability>;

// The shadow and highlight of a raised or lowered bevel.
struct TBevelColors {
    TColor Shadow;
    TColor Highlight;
    friend bool operator==(const TBevelColors&, const TBevelColors&) = default;
};

// The edition's side of one control: what it shows of the control.
class TControlPeer {
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}
    virtual void ParentChanged() {}
    // The picture was drawn outside a paint cycle: show it.
    virtual void PictureChanged() {}
    // A paint cycle is wanted.
    virtual void Invalidated() {}
    virtual void CursorChanged() {}
    virtual void FocusChanged() {}
    // The control's drop-down picture opened or was redrawn (Picture, shown just below the
    // control), or closed (nullptr). An edition that composes it itself ignores it.
    virtual void PopupChanged(const TBitmap* Picture) { (void)Picture; }
    // The control is about to be destroyed; the peer is destroyed right after.
    virtual void Detach() {}
};

class TWidgetSet {
public:
    TWidgetSet() = default;
    TWidgetSet(const TWidgetSet&) = delete;
    TWidgetSet& operator=(const TWidgetSet&) = delete;
    virtual ~TWidgetSet() = default;

    virtual TEdition Edition() const = 0;
    // "VCL" or "CLX", for messages.
    virtual std::string_view Name() const = 0;
    virtual TWidgetSetCapabilities Capabilities() const = 0;
    bool Has(TWidgetSetCapability Capability) const { return Capabilities().Contains(Capability); }

    // A new, empty (0 x 0) picture of the edition.
    virtual std::unique_ptr<TBitmap> NewBitmap() const = 0;
    // A picture of the edition decoded from a BMP or JPEG file by the readers both editions
    // share. EPictureTooLarge when the header gives more than MaxPixels pixels (nothing is
    // decoded then), EInvalidGraphic for a file that cannot be read or decoded.
    virtual std::unique_ptr<TBitmap> LoadPictureFile(const std::string& FileName, TPictureFileKind Kind,
                                                     int64_t MaxPixels = MaxPicturePixels) const = 0;
    // The clipboard the edition's controls copy to and paste from.
    virtual TClipboard& Clipboard() const = 0;
    // The printer, or nullptr when the edition does not print (or none is installed).
    virtual TPrinter* Printer() const = 0;
    // A canvas recording a metafile of Width x Height pixels, or nullptr when the edition
    // has none.
    virtual std::unique_ptr<TMetafileCanvas> NewMetafileCanvas(int32_t Width, int32_t Height) const;

    // The RGB value ($00BBGGRR) a colour shows in this edition now, as its canvas paints it.
    // Both editions resolve system colours through ColorToRGB (the CLX edition installs its
    // palette as the resolver), so one answer serves them.
    TColor ColorToRGB(TColor Color) const { return orv::ColorToRGB(Color) & 0xFFFFFF; }
    // The bevel colours of the system colour scheme, as the edition names them.
    virtual TBevelColors SystemBevelColors() const = 0;

    // A peer that shows Control, or nullptr when the edition shows controls otherwise or
    // cannot yet (the control asks again when it is shown or gets a parent).
    virtual std::unique_ptr<TControlPeer> NewPeer(TControl& Control) const = 0;
    // The edition's mouse cursor for a cursor identifier changed (Screen.Cursor included).
    virtual void CursorChanged() const {}
};

// The widget set a control uses while it has no edition of its own and no parent that has
// one: set by the package's start-up (the VCL edition).
const TWidgetSet* DefaultWidgetSet();
void SetDefaultWidgetSet(const TWidgetSet* WidgetSet);

}  // namespace orv
