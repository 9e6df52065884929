#pragma once

#include <QImage>
#include <QRect>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "box_drawing.h"
#include "rendered_boxes.h"
#include "window_output.h"

namespace qt_host {

// The buffers a surface's pictures go into, which the compositor takes turns with: each an image of the
// window's device pixels in QImage::Format_ARGB32_Premultiplied.
class SurfaceFrames {
 public:
  virtual ~SurfaceFrames() = default;
  // A frame the compositor does not hold: `preferred` where it is free; null if none can be had.
  virtual QImage* freeFrame(const QImage* preferred) = 0;
  // Shows `frame`, with `damage` (its device pixels) new.
  virtual void commit(QImage& frame, std::span<const QRect> damage) = 0;
};

// Sends pixels straight to a Wayland surface's buffers, as XWindowOutput does to an X window: the picture
// with the key's pixels transparent once into each buffer, and each label's box drawn once per text
// (BoxDrawing) with its key pixels transparent, kept as an image (RenderedBoxes) that a tick copies into the
// buffer the compositor does not hold, with damage for the box alone. A buffer is brought up to date from
// the one shown only in the boxes that changed since it was last shown. Once a picture is shown the client
// lets go of its own copy, keeping the pieces under the labels' boxes.
class SurfaceOutput final : public WindowOutput {
 public:
  SurfaceOutput(double ratio, FormLook& look, std::unique_ptr<SurfaceFrames> frames);

  double ratio() const override { return ratio_; }
  const QImage& picture() override;
  void shown() override;
  void exposed() override;
  void paint(const std::vector<const forms::Label*>& labels) override;
  void restyled() override;
  void keyed(QRgb key) override;
  QImage drawnBox(const forms::Label& label) override { return drawing_.draw(label); }

 private:
  struct Frame {
    const QImage* image;
    bool wholeStale = true;          // holds nothing of the latest picture
    std::vector<char> staleBoxes{};  // for each label: its box differs from the latest picture's
  };
  QImage keyedBox(const forms::Label& label) const;
  // A free frame brought up to date with the latest picture, but for the boxes of `repainted`.
  QImage* backFrame(std::span<const std::size_t> repainted = {});
  Frame& stateOf(const QImage* image);
  void putBox(QImage& frame, std::size_t label);
  void show(QImage& frame);

  double ratio_;
  FormLook& look_;
  std::unique_ptr<SurfaceFrames> frames_;
  std::optional<QRgb> key_;
  QImage picture_;  // until a picture is shown
  BoxDrawing drawing_;
  RenderedBoxes<QImage> boxes_;
  std::vector<Frame> states_;
  QImage* latest_ = nullptr;  // the frame last shown, or null where none holds the picture
  bool textsStale_ = true;    // the latest picture's texts are not those to show
  bool pictureShown_ = false;
  std::vector<QRect> damage_;           // of the frame being drawn; as many as there are labels, or the whole
  std::vector<std::size_t> repainted_;  // the labels being painted, by index
};

}  // namespace qt_host
