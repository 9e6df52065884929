#include "pointer_move.h"

#include <QWindow>

namespace qt_host {

void PointerMove::begin(QWindow& window, QPoint pointerOnScreen) {
  active_ = true;
  grabOffset_ = pointerOnScreen - window.position();
  window.setMouseGrabEnabled(true);
}

void PointerMove::follow(QWindow& window, QPoint pointerOnScreen) {
  if (active_) window.setPosition(pointerOnScreen - grabOffset_);
}

void PointerMove::finish(QWindow& window) {
  if (!active_) return;
  active_ = false;
  window.setMouseGrabEnabled(false);
}

}  // namespace qt_host
