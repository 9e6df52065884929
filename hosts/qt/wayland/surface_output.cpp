#include "surface_output.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "surface_alpha.h"

namespace qt_host {
namespace {

// Copies `area` of `from` into `to` at the same place; both in 32-bit pixels.
void CopyArea(const QImage& from, QImage& to, QPoint origin, QRect area) {
  const QRect target = QRect(area.topLeft() + origin, area.size()) & to.rect();
  if (target.isEmpty()) return;
  const auto bytes = static_cast<std::size_t>(target.width()) * 4;
  // The rows and strides found once: each scanLine of a frame would check whether it is shared, and each
  // bytesPerLine is a call into Qt.
  uchar* toRow = to.scanLine(target.top()) + target.left() * 4;
  const uchar* fromRow = from.constScanLine(target.top() - origin.y()) + (target.left() - origin.x()) * 4;
  const qsizetype toStride = to.bytesPerLine();
  const qsizetype fromStride = from.bytesPerLine();
  for (int rows = target.height(); rows > 0; --rows) {
    std::memcpy(toRow, fromRow, bytes);
    toRow += toStride;
    fromRow += fromStride;
  }
}

}  // namespace

SurfaceOutput::SurfaceOutput(double ratio, FormLook& look, std::unique_ptr<SurfaceFrames> frames)
    : ratio_(ratio),
      look_(look),
      frames_(std::move(frames)),
      picture_(LoadBackground(look.form, ratio)),
      drawing_(picture_, ratio, look),
      boxes_(kBoxesPerLabel, [this](const forms::Label& label) { return keyedBox(label); }) {
  damage_.reserve(look.form.labels().size() + 1);
  repainted_.reserve(look.form.labels().size());
}

const QImage& SurfaceOutput::picture() {
  // Only the colour key asks for it once it is shown.
  if (picture_.isNull()) picture_ = LoadBackground(look_.form, ratio_);
  return picture_;
}

QImage SurfaceOutput::keyedBox(const forms::Label& label) const {
  QImage box = drawing_.draw(label);
  if (key_) MakeColourTransparent(box, box.rect(), *key_);
  // Opaque RGB32 pixels are those of premultiplied ARGB32, and the key's are now 0: transparent.
  box.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return box;
}

void SurfaceOutput::shown() {
  // The boxes of the texts shown are drawn while the compositor maps the window.
  for (const forms::Label* label : look_.form.labels())
    if (!label->text().empty() && !drawing_.area(*label).isEmpty()) boxes_.get(*label);
}

void SurfaceOutput::restyled() {
  boxes_.clear();
  textsStale_ = true;
}

void SurfaceOutput::keyed(QRgb key) {
  key_ = key;
  boxes_.clear();
  latest_ = nullptr;  // no frame holds the picture with this key
  for (Frame& state : states_) state.wholeStale = true;
  if (pictureShown_) exposed();
}

SurfaceOutput::Frame& SurfaceOutput::stateOf(const QImage* image) {
  const auto found =
      std::find_if(states_.begin(), states_.end(), [&](const Frame& f) { return f.image == image; });
  if (found != states_.end()) return *found;
  states_.push_back({image, true, std::vector<char>(look_.form.labels().size(), 0)});
  return states_.back();
}

QImage* SurfaceOutput::backFrame(std::span<const std::size_t> repainted) {
  QImage* frame = frames_->freeFrame(latest_);
  if (!frame) return nullptr;
  Frame& state = stateOf(frame);
  if (!latest_) {
    // The whole picture, the key's pixels transparent, then every text over it.
    const QImage premultiplied = picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    CopyArea(premultiplied, *frame, QPoint(), premultiplied.rect());
    if (key_) MakeColourTransparent(*frame, frame->rect(), *key_);
    textsStale_ = true;
  } else if (frame != latest_) {
    const auto& labels = look_.form.labels();
    if (state.wholeStale) CopyArea(*latest_, *frame, QPoint(), latest_->rect());
    // A box about to be put over again is not brought up to date first: the put covers all of it.
    for (std::size_t i = 0; i < labels.size() && !state.wholeStale; ++i)
      if (state.staleBoxes[i] && std::find(repainted.begin(), repainted.end(), i) == repainted.end())
        CopyArea(*latest_, *frame, QPoint(), drawing_.area(*labels[i]));
  }
  state.wholeStale = false;
  std::fill(state.staleBoxes.begin(), state.staleBoxes.end(), 0);
  return frame;
}

void SurfaceOutput::putBox(QImage& frame, std::size_t label) {
  const forms::Label& shownLabel = *look_.form.labels()[label];
  const QRect area = drawing_.area(shownLabel);
  if (area.isEmpty()) return;  // outside the window
  CopyArea(boxes_.get(shownLabel), frame, area.topLeft(), QRect(QPoint(), area.size()));
  damage_.push_back(area);
  for (Frame& state : states_)
    if (state.image != &frame) state.staleBoxes[label] = 1;
}

void SurfaceOutput::show(QImage& frame) {
  frames_->commit(frame, damage_);
  latest_ = &frame;
  if (pictureShown_) return;
  pictureShown_ = true;
  picture_ = QImage();  // the buffers hold it
  malloc_trim(0);
}

void SurfaceOutput::exposed() {
  QImage* frame = backFrame();
  if (!frame) return;
  const auto& labels = look_.form.labels();
  if (textsStale_)
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (!labels[i]->text().empty()) putBox(*frame, i);
  textsStale_ = false;
  for (Frame& state : states_)
    if (state.image != frame) state.wholeStale = true;
  damage_.assign(1, frame->rect());
  show(*frame);
}

void SurfaceOutput::paint(const std::vector<const forms::Label*>& labels) {
  const auto& all = look_.form.labels();
  repainted_.clear();
  for (const forms::Label* label : labels)
    repainted_.push_back(static_cast<std::size_t>(std::find(all.begin(), all.end(), label) - all.begin()));
  QImage* frame = backFrame(repainted_);
  if (!frame) return;
  damage_.clear();
  for (const std::size_t label : repainted_) putBox(*frame, label);
  show(*frame);
}

}  // namespace qt_host
