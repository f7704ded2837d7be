// The bitmap factories of the editions whose canvases the backend tests run on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backends/vcl/graphics.h"

struct TEdition {
    const char* Name;
    std::function<std::unique_ptr<orv::TBitmap>(int, int)> Make;
};

inline std::vector<TEdition> Editions()
{
    return {
        {"VCL", [](int w, int h) { return std::make_unique<orv::vcl::TBitmap>(w, h); }},
    };
}
