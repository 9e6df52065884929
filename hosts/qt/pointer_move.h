#pragma once

#include <QPoint>

class QWindow;

namespace qt_host {

// Moves a window with the pointer while a button is held: the fallback where no window manager runs the move.
// Works in the device pixels that X counts, so that the window follows the pointer exactly on a scaled
// screen, where positions in Qt's pixels are rounded.
class PointerMove {
 public:
  // `pointerAtPress`: where the press was, in device pixels; motions since then count.
  void begin(QWindow& window, QPoint pointerAtPress);
  bool active() const { return active_; }
  void follow(QWindow& window, QPoint pointer);
  void finish(QWindow& window);

 private:
  bool active_ = false;
  QPoint windowAtPress_;   // the window's origin on the screen, in device pixels
  QPoint pointerAtPress_;  // in device pixels
};

}  // namespace qt_host
