/*
 * Turns the compositor's pointer events into synchronous Qt mouse events for the window under the
 * pointer, and draws that window's cursor on a surface of its own. An enter event fixes the target
 * window and the serial that later cursor requests repeat; motion and buttons go to that window
 * until the pointer leaves or the window is forgotten. A press records its serial before Qt sees
 * it, so a handler that calls startMove during delivery hands the compositor the right one.
 */
#include "shm_seat.h"

#include <qpa/qwindowsysteminterface.h>
#include <QPainter>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "pointer_buttons.h"
#include "shm_connection.h"
#include "shm_window.h"

namespace qt_host {
namespace {

using Delivery = QWindowSystemInterface::SynchronousDelivery;

// Cursor themes' size without XCURSOR_SIZE, as libXcursor's.
constexpr int kDefaultCursorSize = 24;

QPointF ToPoint(wl_fixed_t x, wl_fixed_t y) {
  return {wl_fixed_to_double(x), wl_fixed_to_double(y)};
}

}  // namespace

const wl_seat_listener ShmSeat::kSeatListener{Capabilities, SeatName};
// The handlers are matched to the protocol's events by position, so their order here must stay the
// protocol's.
const wl_pointer_listener ShmSeat::kPointerListener{
    Entered, Left, Moved, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, AxisValue120};

ShmSeat::ShmSeat(wl_seat* seat, uint32_t name) : seat_(seat), name_(name) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

// What was made from another object goes before it: the viewport before the cursor surface,
// pointer and keyboard before the seat.
ShmSeat::~ShmSeat() {
  if (theme_) wl_cursor_theme_destroy(theme_);
  cursorBuffer_.reset();
  if (cursorViewport_) wp_viewport_destroy(cursorViewport_);
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (pointer_) wl_pointer_destroy(pointer_);
  keyboard_.reset();
  wl_seat_destroy(seat_);
}

// The compositor sends the full set again whenever it changes, so a device is made only if it is
// absent and dropped once its bit is gone.
void ShmSeat::Capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
  auto* self = static_cast<ShmSeat*>(data);
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (pointer && !self->pointer_) {
    self->pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self->pointer_, &kPointerListener, self);
  } else if (!pointer && self->pointer_) {
    wl_pointer_destroy(std::exchange(self->pointer_, nullptr));
    // The destroyed pointer will send no leave event, so the window is let go of here.
    self->pointerWindow_ = nullptr;
  }
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (keyboard && !self->keyboard_)
    self->keyboard_ = std::make_unique<ShmKeyboard>(wl_seat_get_keyboard(seat));
  else if (!keyboard)
    self->keyboard_.reset();
}

void ShmSeat::Entered(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y) {
  auto* self = static_cast<ShmSeat*>(data);
  // Null for a surface that is not a ShmWindow's; the later handlers then deliver nothing.
  self->pointerWindow_ = ShmWindow::OfSurface(surface);
  // Stored before showCursor, since the compositor ignores a cursor request that does not name the
  // latest enter.
  self->enterSerial_ = serial;
  self->position_ = ToPoint(x, y);
  self->buttons_ = Qt::NoButton;
  if (!self->pointerWindow_) return;
  self->showCursor();
  // The local position stands in for the global one too, as Wayland does not tell a client where
  // its window lies.
  QWindowSystemInterface::handleEnterEvent<Delivery>(self->pointerWindow_->window(), self->position_,
                                                     self->position_);
}

void ShmSeat::Left(void* data, wl_pointer*, uint32_t, wl_surface*) {
  auto* self = static_cast<ShmSeat*>(data);
  ShmWindow* window = self->pointerWindow_;
  // Cleared before the delivery, which runs Qt's handlers at once: they already find no window
  // under the pointer.
  self->pointerWindow_ = nullptr;
  self->buttons_ = Qt::NoButton;
  if (window) QWindowSystemInterface::handleLeaveEvent<Delivery>(window->window());
}

void ShmSeat::Moved(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<ShmSeat*>(data);
  self->position_ = ToPoint(x, y);
  if (!self->pointerWindow_) return;
  QWindowSystemInterface::handleMouseEvent<Delivery>(self->pointerWindow_->window(), time, self->position_,
                                                     self->position_, self->buttons_, Qt::NoButton,
                                                     QEvent::MouseMove);
}

// The held set is changed before the event goes out, as Qt expects: with left held, a right press
// carries left and right, and releasing left then carries right alone.
void ShmSeat::Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t code, uint32_t state) {
  auto* self = static_cast<ShmSeat*>(data);
  const Qt::MouseButton button = QtButtonOf(code);
  if (button == Qt::NoButton || !self->pointerWindow_) return;
  const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (press) {
    self->buttons_ |= button;
    self->pressSerial_ = serial;
  } else {
    if (!(self->buttons_ & button)) return;  // its press went to the compositor's move
    self->buttons_ &= ~button;
  }
  QWindowSystemInterface::handleMouseEvent<Delivery>(
      self->pointerWindow_->window(), time, self->position_, self->position_, self->buttons_, button,
      press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
}

// Works only between a press and its release over one of our windows, because the compositor
// checks the serial against a button still held.
bool ShmSeat::startMove(xdg_toplevel* toplevel) {
  if (!pointerWindow_ || buttons_ == Qt::NoButton) return false;
  xdg_toplevel_move(toplevel, seat_, pressSerial_);
  ShmConnection::instance().flush();
  buttons_ = Qt::NoButton;  // the compositor has the pointer now, and sends no release after its move
  return true;
}

// ShmWindow::destroy calls this before its surface goes; otherwise the next event would be
// delivered through a dangling pointer.
void ShmSeat::forget(ShmWindow* window) {
  if (pointerWindow_ == window) pointerWindow_ = nullptr;
  if (keyboard_) keyboard_->forget(window);
}

// Another window's cursor needs nothing now: it is read when the pointer enters that window.
void ShmSeat::cursorChanged(ShmWindow* window) {
  if (window && window == pointerWindow_) showCursor();
}

// Needs a pointer window, which both callers check. The cursor surface is made at the first use
// and kept for later cursors.
void ShmSeat::showCursor() {
  if (!pointer_) return;
  ShmConnection& connection = ShmConnection::instance();
  if (!cursorSurface_) {
    cursorSurface_ = wl_compositor_create_surface(connection.compositor());
    if (wp_viewporter* viewporter = connection.viewporter())
      cursorViewport_ = wp_viewporter_get_viewport(viewporter, cursorSurface_);
  }
  QWindow* window = pointerWindow_->window();
  const QCursor cursor = window->cursor();
  if (cursor.shape() == Qt::BitmapCursor)
    showBitmapCursor(cursor, window->devicePixelRatio());
  else
    showThemeCursor(window->devicePixelRatio());
  connection.flush();
}

// Loads the theme at the next whole scale and lets showCursorBuffer reduce it. With ratio 1.5 and
// size 24 the scale is 2, the theme is loaded at 48, and the arrow covers 24 surface pixels again.
void ShmSeat::showThemeCursor(qreal ratio) {
  const int scale = std::max(1, static_cast<int>(std::ceil(ratio)));
  // The theme owns its cursors' buffers, so it is kept in theme_ and replaced only when the scale
  // changes.
  if (!theme_ || themeScale_ != scale) {
    if (theme_) wl_cursor_theme_destroy(theme_);
    const char* size = std::getenv("XCURSOR_SIZE");
    // atoi gives 0 for text that is no number, so such a value falls back to the default as an
    // unset one does.
    const int base = size && std::atoi(size) > 0 ? std::atoi(size) : kDefaultCursorSize;
    theme_ =
        wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), base * scale, ShmConnection::instance().shm());
    themeScale_ = scale;
  }
  wl_cursor* arrow = theme_ ? wl_cursor_theme_get_cursor(theme_, "left_ptr") : nullptr;
  if (!arrow && theme_) arrow = wl_cursor_theme_get_cursor(theme_, "default");
  if (!arrow || arrow->image_count == 0) {
    // A null surface hides the pointer.
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
    return;
  }
  wl_cursor_image* image = arrow->images[0];
  // Drawn for the whole scale above the ratio: shown at the theme's size.
  showCursorBuffer(wl_cursor_image_get_buffer(image),
                   QSize(static_cast<int>(image->width), static_cast<int>(image->height)),
                   QPoint(static_cast<int>(image->hotspot_x), static_cast<int>(image->hotspot_y)), scale);
}

void ShmSeat::showBitmapCursor(const QCursor& cursor, qreal ratio) {
  // The program's cursor pixmaps are drawn in device pixels for the window's ratio.
  const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  cursorBuffer_ = std::make_unique<ShmBuffer>(ShmConnection::instance().shm(), picture.size(), 1);
  if (!cursorBuffer_->valid()) return;
  {
    // The painter's block ends before the buffer is handed over, so that all drawing is finished
    // by then.
    QPainter painter(&cursorBuffer_->image());
    // Source copies the picture's alpha as it is instead of blending it over what the buffer
    // holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
  }
  showCursorBuffer(cursorBuffer_->buffer(), picture.size(), cursor.hotSpot(), ratio);
}

void ShmSeat::showCursorBuffer(wl_buffer* buffer, QSize pixels, QPoint hotSpot, qreal ratio) {
  int scale = 1;
  QPoint surfaceHotSpot = hotSpot;
  // With a viewport, 48 pixels at ratio 1.5 are shown as 32, and a hot spot at 10 moves to 6. The
  // size is kept at 1 or more, because the protocol refuses a destination of 0.
  if (cursorViewport_) {
    const QSize shown(std::max(1, static_cast<int>(std::lround(pixels.width() / ratio))),
                      std::max(1, static_cast<int>(std::lround(pixels.height() / ratio))));
    wp_viewport_set_destination(cursorViewport_, shown.width(), shown.height());
    surfaceHotSpot = QPoint(static_cast<int>(hotSpot.x() / ratio), static_cast<int>(hotSpot.y() / ratio));
  } else {
    // Without a viewport, ratio 1.5 rounds to scale 2; a picture 33 pixels wide does not divide by
    // it and is shown at scale 1, 33 surface pixels wide.
    scale = std::max(1, static_cast<int>(std::round(ratio)));
    if (pixels.width() % scale || pixels.height() % scale) scale = 1;  // Wayland takes only whole multiples
    surfaceHotSpot /= scale;
  }
  // Buffer, scale and damage are only pending until the commit, which applies them together. The
  // damage is in buffer pixels and so needs no scaling.
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, pixels.width(), pixels.height());
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, surfaceHotSpot.x(), surfaceHotSpot.y());
}

}  // namespace qt_host
