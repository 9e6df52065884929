/*
 * Requests an alpha channel for a window and clears an image's pixels of one colour.
 */
#include "surface_alpha.h"

#include <QSurfaceFormat>

namespace qt_host {

void AskForAlphaChannel(QWindow& window) {
  QSurfaceFormat format = window.requestedFormat();
  format.setAlphaBufferSize(8);
  window.setFormat(format);
}

void MakeColourTransparent(QImage& image, const QRegion& devicePixels, QRgb key) {
  // The key's own alpha is ignored: 0x00112233 matches the pixel 0xFF112233.
  const QRgb opaqueKey = key | 0xFF000000u;
  // Clipped to the image, so no row is overrun.
  for (const QRect& rect : devicePixels& image.rect())
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (row[x] == opaqueKey) row[x] = 0;
    }
}

}  // namespace qt_host
