#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/scaled_artwork.h"

// How a host shows the skin at a display scale it carries no render for, the same on every host.
namespace skin_scaling {

// The render to scale for a display at `percent` %: the nearest; of two as near, the larger, since scaling
// down keeps more of the drawing's detail.
const scaled_artwork::SkinRender& NearestRender(int percent);

// Rows of 32-bit pixels, `stride` pixels from the start of one row to the next.
template <class Pixel>
struct Pixels {
  Pixel* data;
  int width;
  int height;
  std::ptrdiff_t stride;
};

// Scales `drawn`, the pixels of `render`, to a display at `percent` %: each pixel of `shown` takes the
// render's pixel under its centre, so exactly the pure-white pixels stay pure white. Pixels of `shown` that
// the render does not reach are left as they are.
void ScaleRender(Pixels<const std::uint32_t> drawn, const scaled_artwork::SkinRender& render, int percent,
                 Pixels<std::uint32_t> shown);

}  // namespace skin_scaling
