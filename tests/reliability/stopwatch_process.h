#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/image.h"
#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/window_watch.h"
#include "harness/x_connection.h"

namespace reliability {

using namespace std::chrono_literals;

struct StopwatchLaunch {
  std::vector<std::string> command{STOPWATCH_PROGRAM};
  // On top of a desktop session's usual environment; nullopt removes a variable.
  std::map<std::string, std::optional<std::string>> environment;
  int percent = 100;               // the display's scale: device pixels per 100 client pixels
  std::string name = "stopwatch";  // names its output files in the scratch directory
  std::chrono::milliseconds windowTimeout = 20s;
};

// One copy of the program on a display, from its window's appearance on; ended when destroyed.
class StopwatchProcess {
 public:
  // Starts the program and waits for a viewable "Form1" window that is none of `windowsBefore`.
  // Throws std::runtime_error if none appears.
  StopwatchProcess(const std::string& display, const desktop::ScratchDirectory& scratch,
                   StopwatchLaunch launch = {}, const std::vector<Window>& windowsBefore = {});

  desktop::ChildProcess& process() { return *process_; }
  Window window() const { return window_; }
  std::string errorOutput() const;

  // Where the window is now, in device pixels.
  desktop::Rect screenRect() const;
  // The screen point at the middle of a client pixel, and of a client box.
  desktop::Point onScreen(desktop::Point client) const;
  desktop::Point centreOf(desktop::Rect clientBox) const;
  // What the screen shows over a client box, in device pixels.
  desktop::Image capture(desktop::Rect clientBox) const;

  // Waits until the display panel shows the skin around the displays and a digit in each of them.
  bool waitUntilPainted() const;
  bool waitForChange(desktop::Rect clientBox) const;
  bool staysUnchanged(desktop::Rect clientBox, std::chrono::milliseconds period = 500ms) const;
  // Waits until the program has handled every event that reached it so far.
  bool catchUp() { return watch_->waitUntilCaughtUp(); }

  // Closes this side's connections to the display, before the display goes away under the program.
  void disconnect();

  // A point of the start/stop hot spot on the screen, alternating between two far apart, so that clicks on
  // them never pair into a double click however fast they come.
  desktop::Point nextStartStopSpot();
  void clickStartStop(desktop::Pointer& pointer) { pointer.click(nextStartStopSpot()); }
  void click(desktop::Pointer& pointer, desktop::Rect clientBox) const { pointer.click(centreOf(clientBox)); }

 private:
  std::string errorPath_;
  int percent_;
  int startStopClicks_ = 0;
  std::unique_ptr<desktop::ChildProcess> process_;
  std::unique_ptr<desktop::XConnection> x_;
  Window window_ = 0;
  std::unique_ptr<desktop::WindowWatch> watch_;
};

}  // namespace reliability
