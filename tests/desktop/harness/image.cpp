#include "harness/image.h"

#include <cstdio>
#include <fstream>

namespace desktop {

std::string Describe(Rgb colour) {
  char text[32];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

Image Image::crop(Rect area) const {
  Image part(area.size());
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) part.at({x, y}) = at({area.left + x, area.top + y});
  return part;
}

void WritePpm(const Image& image, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb& c = image.at({x, y});
      out.put(static_cast<char>(c.red)).put(static_cast<char>(c.green)).put(static_cast<char>(c.blue));
    }
}

Image ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();  // the one white-space character before the pixels
  if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return {};
  Image image({width, height});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char rgb[3];
      if (!in.read(rgb, 3)) return {};
      image.at({x, y}) = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                          static_cast<std::uint8_t>(rgb[2])};
    }
  return image;
}

}  // namespace desktop
