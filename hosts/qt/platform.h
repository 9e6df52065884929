#pragma once

#include <QRegion>
#include <QWindow>
#include <memory>

#include "window_move.h"
#include "window_output.h"

namespace qt_host {

// What a form window does through its window system, X11's or Wayland's: how its pixels reach the screen,
// how it is cut to its shape and moved, and what it watches. The one place that asks which it is runs on is
// `ForApplication`; each window has its own, which keeps what it watches with.
class Platform {
 public:
  // Wayland's where the application's surfaces are Wayland ones, X11's otherwise.
  static std::unique_ptr<Platform> ForApplication();
  static std::unique_ptr<Platform> OnX();        // x11/x_platform.cpp
  static std::unique_ptr<Platform> OnWayland();  // wayland/wayland_platform.cpp
  virtual ~Platform() = default;

  // Before the native window is made: what it is asked for, and what follows it from then on.
  virtual void prepare(QWindow& window) = 0;
  // The native window exists.
  virtual void created(QWindow& window) = 0;
  virtual std::unique_ptr<WindowMove> move(QWindow& window) = 0;
  // How the window's pixels reach the screen; see WindowOutput.
  virtual std::unique_ptr<WindowOutput> output(QWindow& window, FormLook& look,
                                               bool serverMayKeepPicture) = 0;
  // Leaves the window only `devicePixels`, a region in its device pixels, for sight and input.
  virtual void setShape(QWindow& window, const QRegion& devicePixels) = 0;
};

}  // namespace qt_host
