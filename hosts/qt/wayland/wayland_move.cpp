#include "window_move.h"

namespace qt_host {
namespace {

// The compositor's interactive move (xdg_toplevel.move), asked for while the press is delivered, so that it
// names the press, whose button the compositor knows to be held; after a tap, whose release the compositor
// has already sent, it moves nothing. After the compositor's move no release arrives.
class WaylandMove final : public WindowMove {
 public:
  explicit WaylandMove(QWindow& window) : window_(window) {}

  void releaseCapture() override {}  // a Wayland client holds no grab of its own to let go of
  void start() override { window_.startSystemMove(); }
  bool pressed(const QMouseEvent&) override { return false; }
  bool moved(const QMouseEvent&) override { return false; }
  bool released(const QMouseEvent&) override { return false; }

 private:
  QWindow& window_;
};

}  // namespace

std::unique_ptr<WindowMove> WindowMove::OnWayland(QWindow& window) {
  return std::make_unique<WaylandMove>(window);
}

}  // namespace qt_host
