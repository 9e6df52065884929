#pragma once

// Written by resources/draw (draw_artwork) together with the scaled skin
// and cursor files; redraw the artwork rather than editing this by hand.

#include <array>
#include <string_view>

namespace scaled_artwork {

// The skin drawn anew for a display scale: skin_<percent>.bmp holds the
// part of the scaled client area from (left, top) that can hold the
// drawing; every other pixel of that area is pure white.
struct SkinRender {
    int percent;
    int left;
    int top;
    int width;
    int height;
};

inline constexpr std::array<SkinRender, 6> kSkinRenders{{
    {125, 185, 141, 239, 278},
    {150, 222, 169, 287, 334},
    {175, 259, 197, 335, 390},
    {200, 296, 226, 382, 444},
    {250, 370, 282, 478, 556},
    {300, 444, 339, 573, 666},
}};

// Cursor images for scaled displays: <name>_scaled.ico holds one image of
// each of these sizes.
inline constexpr std::array<int, 6> kCursorSizes{{40, 48, 56, 64, 80, 96}};

// The pixel each arrow points with, in its image of that size.
struct CursorHotSpot {
    std::string_view name;
    int size;
    int x;
    int y;
};

inline constexpr std::array<CursorHotSpot, 18> kCursorHotSpots{{
    {"close", 40, 4, 35},
    {"close", 48, 4, 43},
    {"close", 56, 5, 50},
    {"close", 64, 6, 57},
    {"close", 80, 7, 72},
    {"close", 96, 9, 86},
    {"reset", 40, 35, 35},
    {"reset", 48, 43, 43},
    {"reset", 56, 50, 50},
    {"reset", 64, 57, 57},
    {"reset", 80, 72, 72},
    {"reset", 96, 86, 86},
    {"startstop", 40, 19, 33},
    {"startstop", 48, 23, 41},
    {"startstop", 56, 27, 48},
    {"startstop", 64, 31, 55},
    {"startstop", 80, 39, 69},
    {"startstop", 96, 47, 83},
}};

}  // namespace scaled_artwork
