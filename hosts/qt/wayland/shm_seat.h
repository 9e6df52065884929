#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <QCursor>
#include <QPointF>
#include <memory>

#include "shm_buffer.h"
#include "shm_keyboard.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace qt_host {

class ShmWindow;

// The seat's pointer, handed to Qt as mouse events that carry the compositor's times (Qt finds double
// clicks by them), and its keyboard (`ShmKeyboard`). A press is delivered while its
// wl_pointer.button event is handled, so a move the form asks for then names the press, which the
// compositor still knows to be held.
class ShmSeat {
 public:
  ShmSeat(wl_seat* seat, uint32_t name);
  ~ShmSeat();
  uint32_t globalName() const { return name_; }

  // Hands the held press to the compositor's move of `toplevel`; false without one.
  bool startMove(xdg_toplevel* toplevel);
  // Shows `window`'s cursor where the pointer is over it.
  void cursorChanged(ShmWindow* window);
  // The window's surface goes.
  void forget(ShmWindow* window);

 private:
  static void Capabilities(void* data, wl_seat*, uint32_t capabilities);
  static void SeatName(void*, wl_seat*, const char*) {}
  static void Entered(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y);
  static void Left(void* data, wl_pointer*, uint32_t serial, wl_surface* surface);
  static void Moved(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t code, uint32_t state);
  static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, uint32_t) {}
  static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
  static void AxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;
  void showCursor();
  void showThemeCursor(qreal ratio);
  void showBitmapCursor(const QCursor& cursor, qreal ratio);
  // `pixels` of `buffer` are `ratio` to a surface pixel.
  void showCursorBuffer(wl_buffer* buffer, QSize pixels, QPoint hotSpot, qreal ratio);

  wl_seat* seat_;
  uint32_t name_;
  wl_pointer* pointer_ = nullptr;
  std::unique_ptr<ShmKeyboard> keyboard_;
  ShmWindow* pointerWindow_ = nullptr;
  uint32_t enterSerial_ = 0;
  QPointF position_;  // in the pointer window's surface pixels
  Qt::MouseButtons buttons_;
  uint32_t pressSerial_ = 0;

  wl_surface* cursorSurface_ = nullptr;
  wp_viewport* cursorViewport_ = nullptr;    // where the compositor shows fractional scales exactly
  std::unique_ptr<ShmBuffer> cursorBuffer_;  // a bitmap cursor's picture
  wl_cursor_theme* theme_ = nullptr;
  int themeScale_ = 0;
};

}  // namespace qt_host
