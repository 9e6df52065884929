#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

#include "box_drawing.h"
#include "rendered_boxes.h"
#include "window_output.h"

namespace qt_host {

// Sends pixels straight to an X window: the picture once, as the window's background, which the server
// paints exposed parts with itself, and each label's box, drawn once per text and kept by the server as a
// pixmap (RenderedBoxes), which one request copies in. Cheaper than a backing store, which keeps a copy of
// the whole window and sends through Qt's flush. Once the window is shown the client keeps only the picture's
// pixels under each label's box. At every device pixel ratio, in device pixels: the picture drawn for the
// ratio, and each box over the device pixels the display scale's rounding gives it. Only for the usual
// visual, 24-bit true colour in 32-bit pixels in the client's byte order, whose pixels are those of
// QImage::Format_RGB32; elsewhere `ForWindow` gives none.
class XWindowOutput final : public WindowOutput {
 public:
  static std::unique_ptr<XWindowOutput> ForWindow(const QWindow& window, FormLook& look);
  ~XWindowOutput() override;
  XWindowOutput(const XWindowOutput&) = delete;
  XWindowOutput& operator=(const XWindowOutput&) = delete;

  double ratio() const override { return ratio_; }
  const QImage& picture() override;
  void shown() override;
  void exposed() override;
  void paint(const std::vector<const forms::Label*>& labels) override;
  void restyled() override { boxes_.clear(); }
  QImage drawnBox(const forms::Label& label) override { return drawing_.draw(label); }

 private:
  XWindowOutput(const QWindow& window, FormLook& look, xcb_connection_t* connection, std::uint8_t depth);
  xcb_pixmap_t keepOnServer(const QImage& box);
  void putBox(const forms::Label& label);
  void putImage(xcb_drawable_t drawable, const QImage& image, QPoint position);

  const QWindow& window_;
  FormLook& look_;
  xcb_connection_t* connection_;
  xcb_window_t id_;
  std::uint8_t depth_;
  double ratio_;
  xcb_gcontext_t gc_;
  QImage picture_;  // until the window is shown
  BoxDrawing drawing_;  // keeps what drawing a box needs of the picture
  RenderedBoxes<std::uint32_t> boxes_;
};

}  // namespace qt_host
