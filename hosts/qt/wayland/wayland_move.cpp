#include <QTimer>

#include "window_move.h"

namespace qt_host {
namespace {

// The compositor's interactive move (xdg_toplevel.move). Qt's request names the latest input serial, not the
// press's: asked for after a quick tap it names the release's, and a compositor that takes that moves the
// window with no button down until the next click. So the move is asked for from the event loop's next pass
// after the press, once the events already read are handled, and only while the press's button is still
// held. After the compositor's move no release arrives.
class WaylandMove final : public WindowMove {
 public:
  explicit WaylandMove(QWindow& window) : window_(window) {}

  void releaseCapture() override {}  // a Wayland client holds no grab of its own to let go of

  void start() override {
    QTimer::singleShot(0, &window_, [this] {
      if (!held_) return;  // a tap: the window stays
      held_ = false;       // the compositor has the pointer now
      window_.startSystemMove();
    });
  }
  bool pressed(const QMouseEvent&) override {
    held_ = true;
    return false;
  }
  bool moved(const QMouseEvent&) override { return false; }
  bool released(const QMouseEvent&) override {
    held_ = false;
    return false;
  }

 private:
  QWindow& window_;
  bool held_ = false;
};

}  // namespace

std::unique_ptr<WindowMove> WindowMove::OnWayland(QWindow& window) {
  return std::make_unique<WaylandMove>(window);
}

}  // namespace qt_host
