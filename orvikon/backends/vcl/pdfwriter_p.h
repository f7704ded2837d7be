// The printer's PDF file: one page per raster page, each at its physical size from the
// resolution, showing the page as an RGB image (run-length encoded, so a page that is
// mostly paper stays small without a compression library).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

namespace orv::vcl {

// The PDF bytes of Pages drawn at Dpi dots per inch.
std::string PdfOfPages(const std::vector<std::unique_ptr<TBitmap>>& Pages, int32_t Dpi);

}  // namespace orv::vcl
