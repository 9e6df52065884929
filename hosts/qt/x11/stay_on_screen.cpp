#include "stay_on_screen.h"

#include <xcb/shape.h>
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

// The drawing's box in the window: the bounding box of the window's shape, or all of it where it has none.
xcb_rectangle_t DrawingBox(xcb_connection_t* connection, xcb_window_t id,
                           const xcb_get_geometry_reply_t& own) {
  const ReplyPtr<xcb_shape_get_rectangles_reply_t> shape(
      xcb_shape_get_rectangles_reply(
          connection, xcb_shape_get_rectangles(connection, id, XCB_SHAPE_SK_BOUNDING), nullptr),
      &std::free);
  const int count = shape ? xcb_shape_get_rectangles_rectangles_length(shape.get()) : 0;
  if (count == 0) return {0, 0, own.width, own.height};
  const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(shape.get());
  int left = rectangles[0].x, top = rectangles[0].y, right = left, bottom = top;
  for (int i = 0; i < count; ++i) {
    left = std::min<int>(left, rectangles[i].x);
    top = std::min<int>(top, rectangles[i].y);
    right = std::max(right, rectangles[i].x + rectangles[i].width);
    bottom = std::max(bottom, rectangles[i].y + rectangles[i].height);
  }
  return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
          static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top)};
}

// In device pixels, as X counts them, so that the window ends exactly at the edge on a scaled screen too.
// Without a window manager the whole window comes back onto the screen. A manager places windows by its own
// rule, which may leave only a corner on the screen: the program asks it, as any client may, for the least
// move that brings the drawing back, and leaves a window whose drawing is on the screen where it is.
void BringBack(QWindow& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || !window.isVisible()) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_get_geometry_reply_t> own(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
  if (!own) return;
  const xcb_rectangle_t kept = WindowManagerRuns(connection, own->root)
                                   ? DrawingBox(connection, id, *own)
                                   : xcb_rectangle_t{0, 0, own->width, own->height};
  const ReplyPtr<xcb_get_geometry_reply_t> screen(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, own->root), nullptr), &std::free);
  const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
      xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, own->root, 0, 0),
                                      nullptr),
      &std::free);
  if (!screen || !origin) return;
  const int x = std::clamp<int>(origin->dst_x + kept.x, 0, std::max(0, screen->width - kept.width)) - kept.x;
  const int y =
      std::clamp<int>(origin->dst_y + kept.y, 0, std::max(0, screen->height - kept.height)) - kept.y;
  if (x == origin->dst_x && y == origin->dst_y) return;
  const std::uint32_t position[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  xcb_flush(connection);
}

}  // namespace

void StayOnScreen(QWindow& window) {
  // Every screen, since the window may be on any of them by the time one changes.
  const auto follow = [&window](QScreen* screen) {
    QObject::connect(screen, &QScreen::virtualGeometryChanged, &window, [&window] { BringBack(window); });
  };
  for (QScreen* screen : QGuiApplication::screens()) follow(screen);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &window, follow);
}

}  // namespace qt_host
