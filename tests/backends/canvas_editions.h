// The bitmap factories of the editions whose canvases the backend tests run on.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/vcl/graphics.h"

#include "tests/qt_testutil.h"

struct TEdition {
    const char* Name;
    std::function<std::unique_ptr<orv::TBitmap>(int, int)> Make;
};

// An edition by its name, in GoogleTest's messages and in the names of the tests.
inline void PrintTo(const TEdition& edition, std::ostream* os)
{
    *os << edition.Name;
}
inline std::string EditionName(const ::testing::TestParamInfo<TEdition>& info)
{
    return info.param.Name;
}

inline std::vector<TEdition> Editions()
{
    return {
        {"VCL", [](int w, int h) { return std::make_unique<orv::vcl::TBitmap>(w, h); }},
        {"CLX",
         [](int w, int h) {
             EnsureApplication();
             return std::make_unique<orv::clx::TBitmap>(w, h);
         }},
    };
}
