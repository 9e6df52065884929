#include "x_shape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <vector>

namespace qt_host {

void SetXShape(QWindow& window, const QRegion& devicePixels) {
  if (window.devicePixelRatio() == 1.0) return window.setMask(devicePixels);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return window.setMask(devicePixels);
  if (!window.mask().isEmpty()) window.setMask(QRegion());  // Qt would apply its own again, rounded
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
  for (const QRect& r : devicePixels)
    rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                          static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
  xcb_connection_t* connection = x11->connection();
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(window.winId()), 0, 0,
                       static_cast<uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection);
}

}  // namespace qt_host
