#include "artwork.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <utility>
#include <vector>

#include "cursor_hot_spots.h"
#include "skin_bitmap.h"

namespace qt_host {
namespace {

QString ResourcePath(std::string_view name, const char* extension) {
  return QStringLiteral(":/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
         QLatin1String(extension);
}

// Every image of an .ico file, with its mask, in the file's order, through Qt's ICO reader.
std::vector<QImage> ReadIconImages(std::string_view name) {
  QImageReader reader(ResourcePath(name, ".ico"), "ico");
  reader.setAutoDetectImageFormat(false);  // Qt's ICO reader alone, not every image plugin asked in turn
  std::vector<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i)
    if (reader.jumpToImage(i))
      if (QImage image = reader.read(); !image.isNull()) images.push_back(std::move(image));
  return images;
}

}  // namespace

QImage LoadPicture(std::string_view name) {
  return DecodeSkinBitmap(QResource(ResourcePath(name, ".bmp")).uncompressedData());
}

QImage LoadPicture(std::string_view name, const QRect& area) {
  // The resource's own bytes where it is stored as it is; one copy where it is compressed.
  return DecodeSkinBitmap(QResource(ResourcePath(name, ".bmp")).uncompressedData(), area);
}

QIcon LoadIcon(std::string_view name) {
  // The file holds each size at rising colour depths, and the last image of a size is the one shown: only
  // that one is decoded (the sizes are read from the file's directory).
  QImageReader reader(ResourcePath(name, ".ico"), "ico");
  reader.setAutoDetectImageFormat(false);
  std::vector<std::pair<QSize, int>> lastOfSize;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) continue;
    const QSize size = reader.size();
    const auto known =
        std::find_if(lastOfSize.begin(), lastOfSize.end(), [&](const auto& s) { return s.first == size; });
    if (known == lastOfSize.end())
      lastOfSize.emplace_back(size, i);
    else
      known->second = i;
  }
  QIcon icon;
  for (const auto& [size, index] : lastOfSize)
    if (reader.jumpToImage(index))
      if (const QImage image = reader.read(); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QCursor LoadCursor(std::string_view name) {
  constexpr int kCursorSize = 32;  // the hot spots are given for this size
  const auto spot = cursor_hot_spots::HotSpotOf(name);
  for (const QImage& image : ReadIconImages(name))
    if (image.width() == kCursorSize) return QCursor(QPixmap::fromImage(image), spot.x, spot.y);
  return QCursor();
}

}  // namespace qt_host
