#include "window_output.h"

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <optional>

#include "qt_geometry.h"
#include "qt_painter.h"
#include "scaled_pictures.h"
#include "wayland_output.h"
#include "x_window_output.h"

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
class BackingStoreOutput final : public WindowOutput {
 public:
  // `keyAsAlpha`: the surface has an alpha channel, and the key's pixels are made transparent in it.
  BackingStoreOutput(QWindow& window, FormLook& look, bool keyAsAlpha = false);

  double ratio() const override { return picture_.devicePixelRatio(); }
  const QImage& picture() override { return picture_; }
  void exposed() override { paint(QRect(QPoint(), window_.size())); }
  void paint(const std::vector<const forms::Label*>& labels) override;
  void keyed(QRgb key) override;

 private:
  void paint(const QRegion& region);

  QWindow& window_;
  FormLook& look_;
  const bool keyAsAlpha_;
  std::optional<QRgb> key_;
  QImage picture_;
  QBackingStore store_;
};

BackingStoreOutput::BackingStoreOutput(QWindow& window, FormLook& look, bool keyAsAlpha)
    : window_(window),
      look_(look),
      keyAsAlpha_(keyAsAlpha),
      picture_(LoadBackground(look.form, window.devicePixelRatio())),
      store_(&window) {
  store_.resize(window.size());
}

void BackingStoreOutput::paint(const std::vector<const forms::Label*>& labels) {
  QRegion region;
  for (const forms::Label* label : labels) region += ToQRect(label->box());
  paint(region);
}

void BackingStoreOutput::paint(const QRegion& region) {
  store_.beginPaint(region);
  {
    QPainter painter(store_.paintDevice());
    QtPainter formPainter(painter, picture_, look_.textColour, look_.fonts);
    for (const QRect& rect : region)
      look_.form.paint(formPainter, {rect.x(), rect.y(), rect.width(), rect.height()});
  }
  if (key_ && store_.paintDevice()->devType() == QInternal::Image) {
    QRegion devicePixels;
    for (const QRect& rect : region) devicePixels += ToDevicePixels(rect, ratio());
    MakeColourTransparent(*static_cast<QImage*>(store_.paintDevice()), devicePixels, *key_);
  }
  store_.endPaint();
  store_.flush(region);
}

void BackingStoreOutput::keyed(QRgb key) {
  if (!keyAsAlpha_) return;
  key_ = key;
  if (window_.isExposed()) paint(QRect(QPoint(), window_.size()));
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
