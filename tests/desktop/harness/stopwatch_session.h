#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/ewmh_window_manager.h"
#include "harness/extension_hiding_proxy.h"
#include "harness/geometry.h"
#include "harness/image.h"
#include "harness/openbox.h"
#include "harness/pixel_mask.h"
#include "harness/pointer.h"
#include "harness/probe_window.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/window_watch.h"
#include "harness/x_connection.h"
#include "harness/xvfb_server.h"

namespace desktop {

inline constexpr char kWindowTitle[] = "Form1";

struct SessionOptions {
  bool window_manager = false;                    // openbox
  std::vector<std::string> other_window_manager;  // the command of another one, instead
  bool probe = true;  // a probe window over the whole screen, under the program's window
  std::vector<std::string> server_arguments;
  bool hide_shape = false;  // everyone, the harness too, sees a server without the SHAPE extension
  std::map<std::string, std::string> program_environment;  // added to the program's environment
};

inline SessionOptions WithWindowManager(bool window_manager) {
  SessionOptions options;
  options.window_manager = window_manager;
  return options;
}

inline SessionOptions WithoutShapeExtension() {
  SessionOptions options;
  options.hide_shape = true;
  return options;
}

// One scenario's desktop: a private X server, optionally a window manager and a probe window, and the
// program under test on it. Tears everything down when destroyed, program first.
class StopwatchSession {
 public:
  explicit StopwatchSession(SessionOptions options = {});

  // Starts the program and waits for its window to show. Throws, with what the program printed, if the
  // window does not appear.
  void launch();
  // Starts the program without waiting for anything.
  void start();

  const std::string& display() const { return display_; }
  Display* x() const { return x_.get(); }
  Window client() const { return client_; }
  std::optional<Rect> windowRect() const;  // nullopt once the window is gone
  Point windowOrigin() const;              // throws once the window is gone
  Point toScreen(Point inside) const;
  Image capture() const;
  Image capture(Rect inside) const;
  PixelMask shape() const;

  // The process group of the window manager other than openbox; none without one.
  std::optional<pid_t> otherWindowManager() const {
    return other_window_manager_ ? std::optional<pid_t>(other_window_manager_->pid()) : std::nullopt;
  }
  Pointer& pointer() { return pointer_; }
  ProbeWindow& probe() { return *probe_; }
  WindowWatch& watch() { return *watch_; }
  void click(Point inside, Button button = Button::kLeft);

  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = kProcessTimeout);
  std::string programErrors() const { return ReadTextFile(scratch_.file("program.stderr")); }
  // Saves a picture under the scratch directory's parent, kept for a person to look at after a failure.
  std::string keepPicture(const Image& image, const std::string& name) const;

 private:
  std::optional<Window> findWindow() const;

  ScratchDirectory scratch_;
  XvfbServer server_;
  std::unique_ptr<ExtensionHidingProxy> proxy_;
  std::string display_;
  std::optional<Openbox> window_manager_;
  std::optional<EwmhWindowManager> other_window_manager_;
  XConnection x_;
  std::optional<ProbeWindow> probe_;
  Pointer pointer_;
  std::unique_ptr<ChildProcess> program_;
  std::optional<WindowWatch> watch_;
  Window client_ = 0;
  std::map<std::string, std::string> program_environment_;
};

}  // namespace desktop
