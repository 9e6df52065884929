#pragma once

#include <QMouseEvent>
#include <QWindow>
#include <memory>

namespace qt_host {

// Moves a window with the pointer from a press until the press's button is released, when the form asks
// for it while the press is delivered (SendMessage WM_NCLBUTTONDOWN). The window's pointer events pass
// through it before they reach the form: each call says whether the event was the move's own.
class WindowMove {
 public:
  // The move on X: the window manager's where it offers one, the window's own otherwise.
  static std::unique_ptr<WindowMove> OnX(QWindow& window);
  // The move on Wayland: the compositor's.
  static std::unique_ptr<WindowMove> OnWayland(QWindow& window);
  virtual ~WindowMove() = default;

  // The form lets go of the pointer (ReleaseCapture) before it asks for the move.
  virtual void releaseCapture() = 0;
  virtual void start() = 0;
  virtual bool pressed(const QMouseEvent& event) = 0;
  virtual bool moved(const QMouseEvent& event) = 0;
  virtual bool released(const QMouseEvent& event) = 0;
};

}  // namespace qt_host
