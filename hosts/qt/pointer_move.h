#pragma once

#include <QPoint>

class QWindow;

namespace qt_host {

// Moves a window with the pointer while a button is held: the fallback where no window manager runs the move.
class PointerMove {
 public:
  void begin(QWindow& window, QPoint pointerOnScreen);
  bool active() const { return active_; }
  void follow(QWindow& window, QPoint pointerOnScreen);
  void finish(QWindow& window);

 private:
  bool active_ = false;
  QPoint grabOffset_;  // pointer position minus window position at the press
};

}  // namespace qt_host
