#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/geometry.h"

namespace desktop {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
// The probe's colour: one that the stopwatch's picture does not use, so that it stands out.
inline constexpr Rgb kProbeColour{255, 0, 255};

std::string Describe(Rgb colour);

// Pixels in rows from the top, each row from the left.
class Image {
 public:
  Image() = default;
  explicit Image(Size size) : size_(size), pixels_(static_cast<std::size_t>(size.width * size.height)) {}

  Size size() const { return size_; }
  int width() const { return size_.width; }
  int height() const { return size_.height; }
  Rgb& at(Point p) { return pixels_[static_cast<std::size_t>(p.y * size_.width + p.x)]; }
  const Rgb& at(Point p) const { return pixels_[static_cast<std::size_t>(p.y * size_.width + p.x)]; }
  Image crop(Rect area) const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  Size size_;
  std::vector<Rgb> pixels_;
};

// Binary PPM, which ImageMagick and most viewers read: for looking at what a failing check saw.
void WritePpm(const Image& image, const std::string& path);
// A binary PPM file with 8-bit channels, as WritePpm and Wayland's screenshot tools write it; empty if the
// file is not one.
Image ReadPpm(const std::string& path);

}  // namespace desktop
