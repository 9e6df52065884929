#include "window_move.h"

namespace qt_host {
namespace {

// The compositor's interactive move (xdg_toplevel.move), asked for at the press's first motion, while its
// button is held, naming the press. A tap asks for nothing: kwin 5.27 ends a move begun half a logical pixel
// into a pixel (a press on an odd device pixel at scale 2) a pixel up or left of where it was, so a move
// asked at every press made the window creep under taps. weston and mutter take the move from the press;
// kwin and sway from the pointer's place at the request, which leaves the first motion to the pointer alone.
// After the compositor's move no release arrives.
class WaylandMove final : public WindowMove {
 public:
  explicit WaylandMove(QWindow& window) : window_(window) {}

  void releaseCapture() override {}  // a Wayland client holds no grab of its own to let go of
  void start() override { asked_ = true; }
  bool pressed(const QMouseEvent&) override {
    asked_ = false;  // the form asks again while this press is delivered, if it is a move's
    return false;
  }
  bool moved(const QMouseEvent& event) override {
    if (!asked_ || event.buttons() == Qt::NoButton) return false;
    asked_ = false;
    return window_.startSystemMove();
  }
  bool released(const QMouseEvent&) override {
    asked_ = false;  // a tap
    return false;
  }

 private:
  QWindow& window_;
  bool asked_ = false;
};

}  // namespace

std::unique_ptr<WindowMove> WindowMove::OnWayland(QWindow& window) {
  return std::make_unique<WaylandMove>(window);
}

}  // namespace qt_host
