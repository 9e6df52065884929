#include "tests/reliability/skin_check.h"

#include "tests/desktop/stopwatch_layout.h"

namespace reliability {

bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int scale,
               std::optional<desktop::Rgb> cutOut) {
  for (int y = 0; y < clientBox.height; ++y)
    for (int x = 0; x < clientBox.width; ++x) {
      const desktop::Point client{clientBox.left + x, clientBox.top + y};
      if (layout::InAnyBox(client)) continue;
      const desktop::Rgb skin = SkinPicture().at(client);
      if (skin == desktop::kWhite && !cutOut) continue;
      const desktop::Rgb expected = skin == desktop::kWhite ? *cutOut : skin;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (shot.at({x * scale + dx, y * scale + dy}) != expected) return false;
    }
  return true;
}

}  // namespace reliability
