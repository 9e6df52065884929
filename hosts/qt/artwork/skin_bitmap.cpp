#include "skin_bitmap.h"

#include "resources/pixel_rules.h"

namespace qt_host {
namespace {

pixel_rules::Rgb555Rows RowsOf(const QByteArray& file) {
  return pixel_rules::Rgb555FileRows(reinterpret_cast<const unsigned char*>(file.constData()),
                                     static_cast<std::size_t>(file.size()));
}

QImage Widened(const pixel_rules::Rgb555Rows& rows, const QRect& area) {
  const QRect shown = area & QRect(0, 0, rows.width, rows.height);
  if (shown.isEmpty()) return {};
  // Widened here, on this thread: Qt converts a picture of twice 65,536 pixels or more on threads of a pool
  // that it then keeps for 30 s.
  QImage image(shown.size(), QImage::Format_RGB32);
  pixel_rules::WidenRows(rows, shown.left(), shown.top(),
                         {reinterpret_cast<std::uint32_t*>(image.bits()), shown.width(), shown.height(),
                          image.bytesPerLine() / 4},
                         0xFF000000);  // Qt's RGB32 pixels are opaque
  return image;
}

}  // namespace

QImage DecodeSkinBitmap(const QByteArray& file) {
  const pixel_rules::Rgb555Rows rows = RowsOf(file);
  return Widened(rows, QRect(0, 0, rows.width, rows.height));
}

QImage DecodeSkinBitmap(const QByteArray& file, const QRect& area) {
  return Widened(RowsOf(file), area);
}

}  // namespace qt_host
