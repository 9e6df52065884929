#include "window_output.h"

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <optional>

#include "artwork/scaled_pictures.h"
#include "qt_geometry.h"
#include "qt_painter.h"
#include "wayland/wayland_output.h"
#include "x11/x_window_output.h"

namespace qt_host {
namespace {

// Boxes are kept per label and text, which holds only while no label draws into another's box.
bool BoxesApart(const std::vector<forms::Label*>& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      if (AroundBox(ToQRect(labels[i]->box())).intersects(AroundBox(ToQRect(labels[j]->box())))) return false;
  return true;
}

// Paints the whole form, picture and texts, into a Qt backing store: at any device pixel ratio and visual.
// The store keeps what was painted, so once it holds the picture the client lets go of its own copy where
// the ratio is a whole number, keeping only the pieces around each label's box that repainting a box needs.
class BackingStoreOutput final : public WindowOutput {
 public:
  // `keyAsAlpha`: the surface has an alpha channel, and the key's pixels are made transparent in it.
  BackingStoreOutput(QWindow& window, FormLook& look, bool keyAsAlpha = false);

  double ratio() const override { return ratio_; }
  const QImage& picture() override;
  void exposed() override;
  void paint(const std::vector<const forms::Label*>& labels) override;
  void restyled() override { textsStale_ = true; }
  void keyed(QRgb key) override;

 private:
  struct Piece {
    QRect area;  // in form pixels
    QImage image;
  };
  static QRegion Boxes(const std::vector<const forms::Label*>& labels);
  void draw(const QRegion& region);
  void letGoOfPicture();

  QWindow& window_;
  FormLook& look_;
  const bool keyAsAlpha_;
  std::optional<QRgb> key_;
  double ratio_;
  QImage picture_;                  // until the store holds it, where the pieces can stand for it
  std::vector<Piece> underLabels_;  // empty where the picture is kept
  QBackingStore store_;
  bool storeHoldsPicture_ = false;
  bool textsStale_ = false;  // the texts in the store are drawn in a colour no longer shown
};

BackingStoreOutput::BackingStoreOutput(QWindow& window, FormLook& look, bool keyAsAlpha)
    : window_(window),
      look_(look),
      keyAsAlpha_(keyAsAlpha),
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

void BackingStoreOutput::keyed(QRgb key) {
  if (!keyAsAlpha_) return;
  key_ = key;
  if (!storeHoldsPicture_) return;  // the first expose draws it all with the key
  const QRect whole(QPoint(), window_.size());
  draw(whole);
  store_.flush(whole);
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
  if (key_ && store_.paintDevice()->devType() == QInternal::Image) {
    QRegion devicePixels;
    for (const QRect& rect : region) devicePixels += ToDevicePixels(rect, ratio_);
    MakeColourTransparent(*static_cast<QImage*>(store_.paintDevice()), devicePixels, *key_);
  }
  store_.endPaint();
}

}  // namespace

std::unique_ptr<WindowOutput> ChooseOutput(QWindow& window, FormLook& look, bool serverMayKeepPicture) {
  if (OnWayland()) return std::make_unique<BackingStoreOutput>(window, look, /*keyAsAlpha=*/true);
  if (serverMayKeepPicture && window.devicePixelRatio() == 1.0 && BoxesApart(look.form.labels()))
    if (auto output = XWindowOutput::ForWindow(window, look)) return output;
  return std::make_unique<BackingStoreOutput>(window, look);
}

QImage LoadBackground(const forms::Form& form, double ratio) {
  // Only the client area of the picture is ever shown.
  return LoadPictureForRatio(form.background(), {form.clientSize().width, form.clientSize().height}, ratio);
}

}  // namespace qt_host
