#include "resources/skin_scaling.h"

#include <cstdlib>

namespace skin_scaling {
namespace {

// The render's pixel under the centre of shown pixel `index`, along one axis.
long long Under(int index, int renderPercent, int percent, int renderOrigin) {
  return ((2LL * index + 1) * renderPercent) / (2LL * percent) - renderOrigin;
}

}  // namespace

const scaled_artwork::SkinRender& NearestRender(int percent) {
  const scaled_artwork::SkinRender* nearest = &scaled_artwork::kSkinRenders.front();
  for (const auto& render : scaled_artwork::kSkinRenders) {
    const int distance = std::abs(render.percent - percent);
    const int best = std::abs(nearest->percent - percent);
    if (distance < best || (distance == best && render.percent > nearest->percent)) nearest = &render;
  }
  return *nearest;
}

void ScaleRender(Pixels<const std::uint32_t> drawn, const scaled_artwork::SkinRender& render, int percent,
                 Pixels<std::uint32_t> shown) {
  for (int y = 0; y < shown.height; ++y) {
    const long long sourceY = Under(y, render.percent, percent, render.top);
    if (sourceY < 0 || sourceY >= drawn.height) continue;
    const std::uint32_t* from = drawn.data + sourceY * drawn.stride;
    std::uint32_t* to = shown.data + y * shown.stride;
    for (int x = 0; x < shown.width; ++x) {
      const long long sourceX = Under(x, render.percent, percent, render.left);
      if (sourceX >= 0 && sourceX < drawn.width) to[x] = from[sourceX];
    }
  }
}

}  // namespace skin_scaling
