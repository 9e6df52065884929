#include "colour_key.h"

#include <algorithm>
#include <vector>

namespace qt_host {
namespace {

QRgb Opaque(QRgb colour) {
  return colour | 0xFF000000u;
}

}  // namespace

QRegion RegionWithoutColour(const QImage& image, QRgb key) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const QRgb keyed = Opaque(key);
  // Each row's runs of other colours, rows alike and adjacent joined into one band: the rectangles as
  // QRegion keeps them, sorted by top, then left.
  std::vector<QRect> rects;
  std::size_t band = 0;  // where the band above starts
  const auto sameRun = [](const QRect& a, const QRect& b) {
    return a.left() == b.left() && a.width() == b.width();
  };
  const int width = rgb.width(), height = rgb.height();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    const std::size_t start = rects.size();
    for (int x = 0; x < width; ++x) {
      if (row[x] == keyed) continue;
      const int left = x;
      while (x + 1 < width && row[x + 1] != keyed) ++x;
      rects.emplace_back(left, y, x + 1 - left, 1);
    }
    const auto above = rects.begin() + static_cast<std::ptrdiff_t>(band);
    const auto mine = rects.begin() + static_cast<std::ptrdiff_t>(start);
    if (start > band && above->bottom() == y - 1 && std::equal(above, mine, mine, rects.end(), sameRun)) {
      for (auto r = above; r != mine; ++r) r->setBottom(y);
      rects.resize(start);
    } else {
      band = start;
    }
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

bool CoversColour(const QImage& image, const QRect& box, QRgb key) {
  const QRect area = box & image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Opaque(image.pixel(x, y)) == Opaque(key)) return true;
  return false;
}

}  // namespace qt_host
