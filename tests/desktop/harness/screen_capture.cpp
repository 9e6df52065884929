#include "harness/screen_capture.h"

#include <X11/Xutil.h>

#include <bit>
#include <stdexcept>

namespace desktop {
namespace {

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
}

}  // namespace

Image CaptureScreen(Display* display, Rect area) {
  XImage* shot =
      XGetImage(display, DefaultRootWindow(display), area.left, area.top, static_cast<unsigned>(area.width),
                static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!shot) throw std::runtime_error("XGetImage failed");
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  Image image(area.size());
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.at({x, y}) = {Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                          Channel(pixel, visual->blue_mask)};
    }
  XDestroyImage(shot);
  return image;
}

}  // namespace desktop
