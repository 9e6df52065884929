#include "tests/reliability/skin_check.h"

#include <map>
#include <string>

#include "harness/bmp555.h"
#include "resources/scaled_artwork.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"

namespace reliability {

const desktop::Image& SkinAt(int percent) {
  static std::map<int, desktop::Image> pictures;
  if (percent == 100) return SkinPicture();
  if (auto found = pictures.find(percent); found != pictures.end()) return found->second;
  desktop::Image picture(DisplayScale{percent}.toDevice(layout::kWindowSize));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.at({x, y}) = desktop::kWhite;
  for (const auto& render : scaled_artwork::kSkinRenders) {
    if (render.percent != percent) continue;
    const desktop::Image drawn =
        desktop::ReadBmp555(std::string(STOPWATCH_ARTWORK_DIR) + "/skin_" + std::to_string(percent) + ".bmp");
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (render.left + x < picture.width() && render.top + y < picture.height())
          picture.at({render.left + x, render.top + y}) = drawn.at({x, y});
  }
  return pictures.emplace(percent, std::move(picture)).first->second;
}

bool ShowsSkin(const desktop::Image& shot, desktop::Rect clientBox, int percent,
               std::optional<desktop::Rgb> cutOut) {
  const DisplayScale scale{percent};
  const desktop::Rect device = scale.toDevice(clientBox);
  const desktop::Image& skin = SkinAt(percent);
  if (shot.width() < device.width || shot.height() < device.height) return false;  // not all of it shows
  for (int y = 0; y < device.height; ++y)
    for (int x = 0; x < device.width; ++x) {
      const desktop::Point at{device.left + x, device.top + y};
      if (layout::InAnyBox({scale.toClient(at.x), scale.toClient(at.y)})) continue;
      const desktop::Rgb expected = skin.at(at);
      if (expected == desktop::kWhite && !cutOut) continue;
      if (shot.at({x, y}) != (expected == desktop::kWhite ? *cutOut : expected)) return false;
    }
  return true;
}

int CountPixels(const desktop::Image& image, desktop::Rgb colour, bool equal) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.at({x, y}) == colour) == equal;
  return count;
}

double ShareOfMixedBlocks(const desktop::Image& shot) {
  int drawn = 0;
  int mixed = 0;
  for (int y = 0; y + 1 < shot.height(); y += 2)
    for (int x = 0; x + 1 < shot.width(); x += 2) {
      const desktop::Rgb a = shot.at({x, y}), b = shot.at({x + 1, y}), c = shot.at({x, y + 1}),
                         d = shot.at({x + 1, y + 1});
      if (a == desktop::kProbeColour || b == desktop::kProbeColour || c == desktop::kProbeColour ||
          d == desktop::kProbeColour)
        continue;
      ++drawn;
      mixed += !(a == b && b == c && c == d);
    }
  return drawn ? static_cast<double>(mixed) / drawn : 0.0;
}

}  // namespace reliability
