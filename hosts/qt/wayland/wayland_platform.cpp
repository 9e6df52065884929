#include <cmath>

#include "input_region.h"
#include "platform.h"
#include "shm_frames.h"
#include "surface_alpha.h"
#include "surface_output.h"

namespace qt_host {
namespace {

// The window on Wayland: its pixels sent straight to its surface's buffers, which have an alpha channel, the
// key's pixels transparent in them and left out of its input region, moved by the compositor.
class WaylandPlatform final : public Platform {
 public:
  void prepare(QWindow& window) override { AskForAlphaChannel(window); }
  void created(QWindow&) override {}  // no other client can destroy a Wayland surface
  std::unique_ptr<WindowMove> move(QWindow& window) override { return WindowMove::OnWayland(window); }

  std::unique_ptr<WindowOutput> output(QWindow& window, FormLook& look, bool) override {
    const double ratio = window.devicePixelRatio();
    const QSize devicePixels(static_cast<int>(std::round(window.width() * ratio)),
                             static_cast<int>(std::round(window.height() * ratio)));
    return std::make_unique<SurfaceOutput>(
        ratio, look,
        std::make_unique<ShmFrames>(*static_cast<ShmWindow*>(window.handle()), devicePixels, ratio));
  }

  // What shows is the surface's alpha: only input needs the region.
  void setShape(QWindow& window, const QRegion& devicePixels) override {
    SetWaylandInputRegion(window, devicePixels);
  }
};

}  // namespace

std::unique_ptr<Platform> Platform::OnWayland() {
  return std::make_unique<WaylandPlatform>();
}

}  // namespace qt_host
