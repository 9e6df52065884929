#include <QCoreApplication>
#include <cstdint>
#include <optional>

#include "backing_store_output.h"
#include "outside_destroy_watch.h"
#include "platform.h"
#include "qt_geometry.h"
#include "stay_on_screen.h"
#include "x_shape.h"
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

// The window on X11: the server keeps its picture where it can, the SHAPE extension cuts it, the window
// manager moves it, and the program ends when another client destroys it.
class XPlatform final : public Platform {
 public:
  void prepare(QWindow& window) override { StayOnScreen(window); }

  void created(QWindow& window) override {
    destroyWatch_.emplace(static_cast<std::uint32_t>(window.winId()));
    QCoreApplication::instance()->installNativeEventFilter(&*destroyWatch_);
  }

  std::unique_ptr<WindowMove> move(QWindow& window) override { return WindowMove::OnX(window); }

  std::unique_ptr<WindowOutput> output(QWindow& window, FormLook& look, bool serverMayKeepPicture) override {
    if (serverMayKeepPicture && BoxesApart(look.form.labels()))
      if (auto output = XWindowOutput::ForWindow(window, look)) return output;
    return std::make_unique<BackingStoreOutput>(window, look);
  }

  void setShape(QWindow& window, const QRegion& devicePixels) override { SetXShape(window, devicePixels); }

 private:
  std::optional<OutsideDestroyWatch> destroyWatch_;  // from the window's creation
};

}  // namespace

std::unique_ptr<Platform> Platform::OnX() {
  return std::make_unique<XPlatform>();
}

}  // namespace qt_host
