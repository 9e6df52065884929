#include "pointer_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

namespace qt_host {
namespace {

xcb_connection_t* Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

void PointerMove::begin(QWindow& window, QPoint pointerAtPress) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
  if (!geometry) return;
  const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr),
      &std::free);
  if (!origin) return;
  active_ = true;
  windowAtPress_ = {origin->dst_x, origin->dst_y};
  pointerAtPress_ = pointerAtPress;
  window.setMouseGrabEnabled(true);
}

void PointerMove::follow(QWindow& window, QPoint pointer) {
  xcb_connection_t* connection = Connection();
  if (!active_ || !connection) return;
  const QPoint to = windowAtPress_ + pointer - pointerAtPress_;
  const std::uint32_t position[] = {static_cast<std::uint32_t>(to.x()), static_cast<std::uint32_t>(to.y())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  xcb_flush(connection);
}

void PointerMove::finish(QWindow& window) {
  if (!active_) return;
  active_ = false;
  window.setMouseGrabEnabled(false);
}

}  // namespace qt_host
