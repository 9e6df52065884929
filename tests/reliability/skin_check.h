#pragma once

#include <optional>

#include "harness/geometry.h"
#include "harness/image.h"

namespace reliability {

// The skin picture as a 24-bit screen shows it.
const desktop::Image& Skin();

// Whether `shot`, taken over `clientBox` at `scale`, shows the skin there pixel for pixel, each skin pixel as
// a scale × scale block, leaving out the text boxes. Where the skin is white, `cutOut` must show instead.
bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int scale,
               std::optional<desktop::Rgb> cutOut = std::nullopt);

}  // namespace reliability
