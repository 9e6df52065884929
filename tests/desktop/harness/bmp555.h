#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/image.h"

namespace desktop {

// A 16-bit picture with 5 bits per channel, as its pixels look on a 24-bit screen: each 5-bit channel c
// shows as (c << 3) | (c >> 2), so that 31 is full intensity. Throws std::runtime_error on anything else.
Image DecodeBmp555(const std::vector<std::uint8_t>& file);
Image ReadBmp555(const std::string& path);

}  // namespace desktop
