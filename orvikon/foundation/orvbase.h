// Orvbase: the small shared types that several controls publish or take as arguments.
// The enumeration value names are what form files store; the name tables below are in
// ordinal order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// The frame drawn around a control's picture.
enum TFrameStyle : uint8_t {
    fsNone,      // no frame
    fsSimple,    // one-pixel outline in the frame colour
    fsLowered,   // two-pixel bevel, picture sunk in
    fsRaised,    // two-pixel bevel, picture raised
    fsEmbossed,  // two-pixel embossed ridge
    fsEngraved,  // two-pixel engraved groove
};
inline constexpr std::array<std::string_view, 6> TFrameStyleNames = {
    "fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"};

// The cube drawn around a 3D plot.
enum TBoundingBox : uint8_t {
    bbNone,   // no cube
    bbFrame,  // the cube's edges
    bbFaces,  // the cube's faces
};
inline constexpr std::array<std::string_view, 3> TBoundingBoxNames = {"bbNone", "bbFrame", "bbFaces"};

// Which shadow and highlight colours a frame is drawn with: fixed gray $808080 and white
// $FFFFFF, or the system's button-shadow and button-highlight colours.
enum TColorScheme : uint8_t {
    csBWG,
    csSystem,
};
inline constexpr std::array<std::string_view, 2> TColorSchemeNames = {"csBWG", "csSystem"};

// A rectangle in data coordinates; the y axis points up, so a well-formed rectangle has
// left < right and bottom < top.
struct TRectDouble {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The ordinal whose name is Name (exact spelling), from one of the name tables above.
template <typename Enum, size_t N>
constexpr std::optional<Enum> EnumFromName(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

}  // namespace orv
