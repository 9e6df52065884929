#include "artwork.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <utility>
#include <vector>

#include "icon_bitmap.h"
#include "resources/cursor_hot_spots.h"
#include "skin_bitmap.h"

namespace qt_host {
namespace {

QString ResourcePath(std::string_view name, const char* extension) {
  return QStringLiteral(":/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
         QLatin1String(extension);
}

// The images of an .ico file that `choose` picks from the sizes in the file's directory (their indexes),
// decoded through Qt's ICO reader; the others are never decoded.
template <typename Choose>
std::vector<QImage> ReadIconImages(std::string_view name, Choose choose) {
  QImageReader reader(ResourcePath(name, ".ico"), "ico");
  reader.setAutoDetectImageFormat(false);  // Qt's ICO reader alone, not every image plugin asked in turn
  std::vector<QSize> sizes;
  for (int i = 0; i < reader.imageCount(); ++i)
    sizes.push_back(reader.jumpToImage(i) ? reader.size() : QSize());
  std::vector<QImage> images;
  for (const int index : choose(sizes))
    if (reader.jumpToImage(index))
      if (QImage image = reader.read(); !image.isNull()) images.push_back(std::move(image));
  return images;
}

}  // namespace

QImage LoadPicture(std::string_view name, const QRect& area) {
  return DecodeSkinBitmap(QResource(ResourcePath(name, ".bmp")).uncompressedData(), area);
}

QIcon LoadIcon(std::string_view name) {
  // The file holds each size at rising colour depths, and the last image of a size is the one shown. Only
  // the sizes of title and task bars: the 256-pixel picture is Explorer's, a desktop here takes its large
  // icons from the icon theme, and decoding it would only add a quarter megabyte to the window's properties.
  constexpr int kLargestWindowIcon = 64;
  const auto lastOfEachSize = [](const std::vector<QSize>& sizes) {
    std::vector<int> chosen;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
      if (sizes[i].width() > kLargestWindowIcon) continue;
      const auto same =
          std::find_if(chosen.begin(), chosen.end(), [&](int c) { return sizes[c] == sizes[i]; });
      if (same == chosen.end())
        chosen.push_back(i);
      else
        *same = i;
    }
    return chosen;
  };
  QIcon icon;
  for (const QImage& image : ReadIconImages(name, lastOfEachSize)) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QImage LoadIconImage(std::string_view name, int width) {
  if (QImage image = DecodeIconImage(QResource(ResourcePath(name, ".ico")).uncompressedData(), width);
      !image.isNull())
    return image;
  const auto firstOfWidth = [width](const std::vector<QSize>& sizes) {
    const auto found = std::find_if(sizes.begin(), sizes.end(),
                                    [width](const QSize& size) { return size.width() == width; });
    return found == sizes.end() ? std::vector<int>{}
                                : std::vector<int>{static_cast<int>(found - sizes.begin())};
  };
  std::vector<QImage> images = ReadIconImages(name, firstOfWidth);
  return images.empty() ? QImage() : std::move(images.front());
}

QCursor LoadCursor(std::string_view name) {
  constexpr int kCursorSize = 32;  // the hot spots are given for this size
  const auto spot = cursor_hot_spots::HotSpotOf(name);
  const QImage image = LoadIconImage(name, kCursorSize);
  return image.isNull() ? QCursor() : QCursor(QPixmap::fromImage(image), spot.x, spot.y);
}

}  // namespace qt_host
