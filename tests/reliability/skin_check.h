#pragma once

#include <optional>

#include "harness/geometry.h"
#include "harness/image.h"
#include "tests/desktop/skin_picture.h"

namespace reliability {

// The client area as a display at `percent` % shows it without text: the skin drawn for that scale, in device
// pixels, from the scaled artwork the program carries.
const desktop::Image& SkinAt(int percent);

// Whether `shot`, taken over `clientBox` on a display at `percent` %, shows the skin for that scale there
// pixel for pixel, leaving out the text boxes. Where the skin is white, `cutOut` must show instead.
bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int percent = 100,
               std::optional<desktop::Rgb> cutOut = std::nullopt);

}  // namespace reliability
