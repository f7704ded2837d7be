// TMetafileCanvas: a canvas that records what is drawn on it as an enhanced metafile. An
// edition that has metafiles makes one through TWidgetSet::NewMetafileCanvas.
#pragma once

#include <cstdint>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orv {

class TMetafileCanvas : public TCanvas {
public:
    // Ends the recording and returns the metafile's file bytes; the canvas is empty after.
    virtual std::vector<uint8_t> EndRecording() = 0;
};

}  // namespace orv
