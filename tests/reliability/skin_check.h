#pragma once

#include <optional>

#include "harness/geometry.h"
#include "harness/image.h"
#include "tests/desktop/skin_picture.h"
#include "tests/desktop/stopwatch_layout.h"

namespace reliability {

// The client area as a display at `percent` % shows it without text: the skin drawn for that scale, in device
// pixels, from the scaled artwork the program carries.
const desktop::Image& SkinAt(int percent);

// Whether `shot`, taken over `clientBox` on a display at `percent` %, shows the skin for that scale there
// pixel for pixel, leaving out the text boxes. Where the skin is white, `cutOut` must show instead.
bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int percent = 100,
               std::optional<desktop::Rgb> cutOut = std::nullopt);

// The whole client area.
inline constexpr desktop::Rect kFace{0, 0, layout::kWindowSize.width, layout::kWindowSize.height};

// How many pixels of `image` are `colour` (`equal`), or are not.
int CountPixels(const desktop::Image& image, desktop::Rgb colour, bool equal);

// Of the aligned 2 x 2 blocks that lie wholly on the drawing (none shows the probe beneath), the share that
// is not one colour: none where each pixel of the 100 % skin is merely doubled.
double ShareOfMixedBlocks(const desktop::Image& shot);

}  // namespace reliability
