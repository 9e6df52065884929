#include "backing_store_output.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt_geometry.h"
#include "qt_painter.h"

namespace qt_host {

BackingStoreOutput::BackingStoreOutput(QWindow& window, FormLook& look)
    : window_(window),
      look_(look),
      ratio_(window.devicePixelRatio()),
      store_(&window) {
  store_.resize(window.size());
  picture();
  // At a whole-number ratio a piece's form pixels fall on whole device pixels, so it draws exactly as the
  // picture around it would.
  if (ratio_ != std::floor(ratio_)) return;
  const QRect client = QRect(QPoint(), picture_.deviceIndependentSize().toSize());
  for (const forms::Label* label : look.form.labels()) {
    const QRect area = AroundBox(ToQRect(label->box())) & client;
    QImage image = picture_.copy(DeviceRect(area, ratio_));
    image.setDevicePixelRatio(ratio_);
    underLabels_.push_back({area, std::move(image)});
  }
}

const QImage& BackingStoreOutput::picture() {
  if (picture_.isNull()) picture_ = LoadBackground(look_.form, ratio_);
  return picture_;
}

QRegion BackingStoreOutput::Boxes(const std::vector<const forms::Label*>& labels) {
  QRegion region;
  for (const forms::Label* label : labels) region += ToQRect(label->box());
  return region;
}

void BackingStoreOutput::exposed() {
  const QRect whole(QPoint(), window_.size());
  if (!storeHoldsPicture_)
    draw(whole);
  else if (textsStale_)
    draw(Boxes({look_.form.labels().begin(), look_.form.labels().end()}));
  storeHoldsPicture_ = true;
  textsStale_ = false;
  store_.flush(whole);
  letGoOfPicture();
}

void BackingStoreOutput::paint(const std::vector<const forms::Label*>& labels) {
  const QRegion region = Boxes(labels);
  draw(region);
  store_.flush(region);
  letGoOfPicture();
}

void BackingStoreOutput::letGoOfPicture() {
  // The colour key asks for the picture again when a text over key pixels changes: it is loaded for that.
  if (storeHoldsPicture_ && !underLabels_.empty()) picture_ = QImage();
}

void BackingStoreOutput::draw(const QRegion& region) {
  store_.beginPaint(region);
  {
    QPainter painter(store_.paintDevice());
    for (const QRect& rect : region) {
      const auto piece = std::find_if(underLabels_.begin(), underLabels_.end(),
                                      [&](const Piece& p) { return p.area.contains(rect); });
      const bool whole = !picture_.isNull() || piece == underLabels_.end();
      QtPainter formPainter(painter, whole ? picture() : piece->image, look_.textColour, look_.fonts,
                            whole ? QPoint() : piece->area.topLeft());
      look_.form.paint(formPainter, {rect.x(), rect.y(), rect.width(), rect.height()});
    }
  }
  store_.endPaint();
}

}  // namespace qt_host
