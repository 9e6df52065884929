#include "backing_store_output.h"
#include "input_region.h"
#include "platform.h"
#include "surface_alpha.h"

namespace qt_host {
namespace {

// The window on Wayland: painted into Qt's backing store on a surface with an alpha channel, the key's pixels
// transparent in it and left out of its input region, moved by the compositor.
class WaylandPlatform final : public Platform {
 public:
  void prepare(QWindow& window) override { AskForAlphaChannel(window); }
  void created(QWindow&) override {}  // no other client can destroy a Wayland surface
  std::unique_ptr<WindowMove> move(QWindow& window) override { return WindowMove::OnWayland(window); }

  std::unique_ptr<WindowOutput> output(QWindow& window, FormLook& look, bool) override {
    return std::make_unique<BackingStoreOutput>(window, look, /*keyAsAlpha=*/true);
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
