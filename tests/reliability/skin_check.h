#pragma once

#include <optional>

#include "harness/geometry.h"
#include "harness/image.h"
#include "tests/desktop/skin_picture.h"

namespace reliability {

// Whether `shot`, taken over `clientBox` at `scale`, shows the skin there pixel for pixel, each skin pixel as
// a scale × scale block, leaving out the text boxes. Where the skin is white, `cutOut` must show instead.
bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int scale,
               std::optional<desktop::Rgb> cutOut = std::nullopt);

}  // namespace reliability
