#include "palette_quantizer.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace artwork {
namespace {

struct ColourCount {
  QRgb colour;
  long long count;
};

using Box = std::vector<ColourCount>;

int channel(QRgb colour, int which) {
  switch (which) {
    case 0:
      return qRed(colour);
    case 1:
      return qGreen(colour);
    default:
      return qBlue(colour);
  }
}

// The channel with the widest spread in the box, and that spread.
std::pair<int, int> widestChannel(const Box& box) {
  int bestChannel = 0;
  int bestRange = -1;
  for (int which = 0; which < 3; ++which) {
    int low = 255;
    int high = 0;
    for (const ColourCount& entry : box) {
      low = std::min(low, channel(entry.colour, which));
      high = std::max(high, channel(entry.colour, which));
    }
    if (high - low > bestRange) {
      bestRange = high - low;
      bestChannel = which;
    }
  }
  return {bestChannel, bestRange};
}

// Splits at the count-weighted median along the widest channel.
std::pair<Box, Box> split(Box box) {
  const int which = widestChannel(box).first;
  std::sort(box.begin(), box.end(), [which](const ColourCount& a, const ColourCount& b) {
    const int ca = channel(a.colour, which);
    const int cb = channel(b.colour, which);
    return ca != cb ? ca < cb : a.colour < b.colour;
  });
  long long total = 0;
  for (const ColourCount& entry : box) total += entry.count;
  long long running = 0;
  std::size_t cut = 1;
  for (std::size_t i = 0; i + 1 < box.size(); ++i) {
    running += box[i].count;
    cut = i + 1;
    if (running * 2 >= total) break;
  }
  return {Box(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(cut)),
          Box(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end())};
}

QRgb weightedMean(const Box& box) {
  std::array<long long, 3> sum{};
  long long total = 0;
  for (const ColourCount& entry : box) {
    for (int which = 0; which < 3; ++which)
      sum[static_cast<std::size_t>(which)] += channel(entry.colour, which) * entry.count;
    total += entry.count;
  }
  auto mean = [&](int which) {
    return static_cast<int>((sum[static_cast<std::size_t>(which)] + total / 2) / total);
  };
  return qRgb(mean(0), mean(1), mean(2));
}

}  // namespace

std::vector<QRgb> classicPalette16() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

std::vector<QRgb> medianCutPalette(const QImage& image, int entries, int opaqueAlpha) {
  // An ordered map keeps the result independent of hashing or pixel order.
  std::map<QRgb, long long> histogram;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QRgb pixel = source.pixel(x, y);
      if (qAlpha(pixel) >= opaqueAlpha) ++histogram[qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel))];
    }
  }

  std::vector<Box> boxes;
  if (!histogram.empty()) {
    Box all;
    for (const auto& [colour, count] : histogram) all.push_back({colour, count});
    boxes.push_back(std::move(all));
  }
  const std::size_t wanted = static_cast<std::size_t>(entries - 1);  // entry 0 is reserved
  while (boxes.size() < wanted) {
    std::size_t widest = boxes.size();
    int widestRange = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const int range = widestChannel(boxes[i]).second;
      if (boxes[i].size() > 1 && range > widestRange) {
        widestRange = range;
        widest = i;
      }
    }
    if (widest == boxes.size()) break;  // every remaining box is a single colour
    auto [low, high] = split(std::move(boxes[widest]));
    boxes[widest] = std::move(low);
    boxes.insert(boxes.begin() + static_cast<std::ptrdiff_t>(widest) + 1, std::move(high));
  }

  std::vector<QRgb> palette(static_cast<std::size_t>(entries), qRgb(0, 0, 0));
  for (std::size_t i = 0; i < boxes.size(); ++i) palette[i + 1] = weightedMean(boxes[i]);
  return palette;
}

int nearestPaletteIndex(const std::vector<QRgb>& palette, QRgb colour) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = qRed(palette[i]) - qRed(colour);
    const int dg = qGreen(palette[i]) - qGreen(colour);
    const int db = qBlue(palette[i]) - qBlue(colour);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace artwork
