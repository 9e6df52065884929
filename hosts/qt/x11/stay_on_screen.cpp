#include "stay_on_screen.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "xcb_reply.h"

namespace qt_host {
namespace {

// A window manager is the one client that redirects the root window's structure requests.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
  const ReplyPtr<xcb_get_window_attributes_reply_t> root_attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr),
      &std::free);
  return !root_attributes || (root_attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

// In device pixels, as X counts them, so that the window ends exactly at the edge on a scaled screen too.
void BringBack(QWindow& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || !window.isVisible()) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_get_geometry_reply_t> own(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
  if (!own || WindowManagerRuns(connection, own->root)) return;
  const ReplyPtr<xcb_get_geometry_reply_t> screen(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, own->root), nullptr), &std::free);
  const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
      xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, own->root, 0, 0),
                                      nullptr),
      &std::free);
  if (!screen || !origin) return;
  const int x = std::clamp<int>(origin->dst_x, 0, std::max(0, screen->width - own->width));
  const int y = std::clamp<int>(origin->dst_y, 0, std::max(0, screen->height - own->height));
  if (x == origin->dst_x && y == origin->dst_y) return;
  const std::uint32_t position[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  xcb_flush(connection);
}

}  // namespace

void StayOnScreenWithoutWindowManager(QWindow& window) {
  // Every screen, since the window may be on any of them by the time one changes.
  const auto follow = [&window](QScreen* screen) {
    QObject::connect(screen, &QScreen::virtualGeometryChanged, &window, [&window] { BringBack(window); });
  };
  for (QScreen* screen : QGuiApplication::screens()) follow(screen);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &window, follow);
}

}  // namespace qt_host
