#include "wayland_move.h"

#include <QTimer>

namespace qt_host {

void WaylandMove::start(QWindow& window) {
  QTimer::singleShot(0, &window, [this, &window] {
    if (!held_) return;  // a tap: the window stays
    held_ = false;       // the compositor has the pointer now
    window.startSystemMove();
  });
}

}  // namespace qt_host
