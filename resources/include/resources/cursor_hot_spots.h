#pragma once

// Written by resources/draw (draw_artwork) together with the cursor
// files; redraw the artwork rather than editing this by hand.

#include <array>
#include <string_view>

namespace cursor_hot_spots {

// The pixel each cursor arrow points with, in its 32 x 32 image. For the
// 16 x 16 image halve both coordinates.
struct CursorHotSpot {
    std::string_view name;  // the cursor file is <name>.ico
    int x;
    int y;
};

inline constexpr std::array<CursorHotSpot, 3> kCursorHotSpots{{
    {"close", 3, 28},
    {"reset", 28, 28},
    {"startstop", 15, 27},
}};

// The hot spot of the named cursor, or the top-left pixel for a name
// that has none.
constexpr CursorHotSpot HotSpotOf(std::string_view name) {
    for (const CursorHotSpot& spot : kCursorHotSpots)
        if (spot.name == name) return spot;
    return {name, 0, 0};
}

}  // namespace cursor_hot_spots
