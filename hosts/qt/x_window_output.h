#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QWindow>
#include <memory>

namespace qt_host {

// Sends pixels straight to an X window, in the window's device pixels: the picture the server paints
// exposed parts with by itself, and small boxes put over it with one request each. Cheaper than a client
// backing store, which keeps a copy of the whole window and sends through Qt's flush.
// Only for the usual visual, 24-bit true colour in 32-bit pixels in the client's byte order, whose pixels are
// those of QImage::Format_RGB32; elsewhere `ForWindow` gives none and the window paints through Qt.
class XWindowOutput {
 public:
  static std::unique_ptr<XWindowOutput> ForWindow(const QWindow& window);
  ~XWindowOutput();
  XWindowOutput(const XWindowOutput&) = delete;
  XWindowOutput& operator=(const XWindowOutput&) = delete;

  // Makes `picture` the window's background, kept by the server: it paints exposed parts with it itself.
  void setBackground(const QImage& picture);
  // Puts `image` (Format_RGB32) at `position` in the window and sends it.
  void put(const QImage& image, QPoint position);

 private:
  XWindowOutput(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
  void putImage(xcb_drawable_t drawable, const QImage& image, QPoint position);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::uint8_t depth_;
  xcb_gcontext_t gc_;
};

}  // namespace qt_host
