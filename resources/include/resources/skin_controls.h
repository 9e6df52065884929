#pragma once

// Written by resources/draw (draw_artwork) together with the skin;
// redraw the artwork rather than editing this by hand.

#include <array>
#include <string_view>

namespace skin_controls {

// The controls the skin is drawn around, with the boxes of the control
// table it was drawn for: the captions and colons are placed from the
// displays' boxes, and a pusher lies under each push button's box.
struct DrawnControl {
  std::string_view name;
  int left, top, width, height;
  bool pusher;
};

inline constexpr std::array<DrawnControl, 6> kDrawnControls{{
    {"lblmin", 192, 216, 17, 17, false},
    {"lblsec", 232, 216, 17, 17, false},
    {"lblmilsec", 272, 216, 17, 17, false},
    {"cmdstart", 216, 112, 25, 9, true},
    {"cmdreset", 160, 144, 9, 17, true},
    {"Label1", 288, 128, 17, 9, true},
}};

}  // namespace skin_controls
