#include "tests/reliability/skin_check.h"

#include "harness/bmp555.h"
#include "tests/reliability/stopwatch_face.h"

namespace reliability {

const desktop::Image& Skin() {
  static const desktop::Image skin = desktop::ReadBmp555(STOPWATCH_SKIN_BMP);
  return skin;
}

bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int scale,
               std::optional<desktop::Rgb> cutOut) {
  for (int y = 0; y < clientBox.height; ++y)
    for (int x = 0; x < clientBox.width; ++x) {
      const desktop::Point client{clientBox.left + x, clientBox.top + y};
      if (InAnyTextBox(client)) continue;
      const desktop::Rgb skin = Skin().at(client);
      if (skin == desktop::kWhite && !cutOut) continue;
      const desktop::Rgb expected = skin == desktop::kWhite ? *cutOut : skin;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (shot.at({x * scale + dx, y * scale + dy}) != expected) return false;
    }
  return true;
}

}  // namespace reliability
