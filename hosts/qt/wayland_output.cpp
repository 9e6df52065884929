#include "wayland_output.h"

#include <QGuiApplication>
#include <QSurfaceFormat>
#include <cmath>

namespace qt_host {

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void AskForAlphaChannel(QWindow& window) {
  QSurfaceFormat format = window.requestedFormat();
  format.setAlphaBufferSize(8);
  window.setFormat(format);
}

void MakeColourTransparent(QImage& image, const QRegion& devicePixels, QRgb key) {
  const QRgb opaqueKey = key | 0xFF000000u;
  for (const QRect& rect : devicePixels& image.rect())
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (row[x] == opaqueKey) row[x] = 0;
    }
}

void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels) {
  const double scale = window.devicePixelRatio();
  QRegion surfacePixels;
  for (const QRect& r : devicePixels) {
    const int left = static_cast<int>(std::floor(r.x() / scale));
    const int top = static_cast<int>(std::floor(r.y() / scale));
    surfacePixels += QRect(left, top, static_cast<int>(std::ceil((r.x() + r.width()) / scale)) - left,
                           static_cast<int>(std::ceil((r.y() + r.height()) / scale)) - top);
  }
  window.setMask(surfacePixels);
}

}  // namespace qt_host
