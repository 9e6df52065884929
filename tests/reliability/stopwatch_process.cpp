#include "tests/reliability/stopwatch_process.h"

#include <algorithm>
#include <stdexcept>

#include "harness/screen_capture.h"
#include "harness/wait.h"
#include "harness/window_search.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"
#include "tests/reliability/skin_check.h"

namespace reliability {
StopwatchProcess::StopwatchProcess(const std::string& display, const desktop::ScratchDirectory& scratch,
                                   StopwatchLaunch launch, const std::vector<Window>& windowsBefore)
    : errorPath_(scratch.file(launch.name + ".stderr")), percent_(launch.percent) {
  desktop::LaunchOptions options;
  options.command = launch.command;
  // A desktop session's environment.
  options.environment = {{"DISPLAY", display},
                         {"XDG_RUNTIME_DIR", scratch.path()},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt},
                         {"QT_SCALE_FACTOR", std::nullopt}};
  for (const auto& [name, value] : launch.environment) options.environment[name] = value;
  options.output_path = scratch.file(launch.name + ".stdout");
  options.error_path = errorPath_;
  process_ = std::make_unique<desktop::ChildProcess>(options);
  x_ = std::make_unique<desktop::XConnection>(display);

  desktop::WaitUntil(
      [&] {
        for (Window w : desktop::ViewableWindowsTitled(x_->get(), "Form1"))
          if (std::find(windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end()) window_ = w;
        return window_ != 0 || process_->poll();
      },
      launch.windowTimeout);
  if (!window_) throw std::runtime_error(launch.name + " showed no window; its stderr: " + errorOutput());
  watch_ = std::make_unique<desktop::WindowWatch>(display, window_);
}

std::string StopwatchProcess::errorOutput() const {
  return desktop::ReadTextFile(errorPath_);
}

desktop::Rect StopwatchProcess::screenRect() const {
  const auto rect = desktop::ScreenRect(x_->get(), window_);
  if (!rect) throw std::runtime_error("the stopwatch window is gone");
  return *rect;
}

desktop::Point StopwatchProcess::onScreen(desktop::Point client) const {
  return screenRect().origin() + DisplayScale{percent_}.middleOf(client);
}

desktop::Point StopwatchProcess::centreOf(desktop::Rect clientBox) const {
  return screenRect().origin() + DisplayScale{percent_}.toDevice(clientBox).centre();
}

desktop::Image StopwatchProcess::capture(desktop::Rect clientBox) const {
  const desktop::Rect device = DisplayScale{percent_}.toDevice(clientBox);
  const desktop::Point origin = screenRect().origin();
  return desktop::CaptureScreen(x_->get(),
                                {origin.x + device.left, origin.y + device.top, device.width, device.height});
}

bool StopwatchProcess::waitUntilPainted() const {
  // The window as first painted whole: the skin around the boxes, and a digit in every counter. The skin
  // may show before the texts are drawn over it.
  const DisplayScale scale{percent_};
  const desktop::Image& skin = SkinAt(percent_);
  return desktop::WaitUntil([&] {
    if (!ShowsSkin(capture(layout::kDisplayPanel), layout::kDisplayPanel, percent_)) return false;
    for (const desktop::Rect& box : layout::kCounters)
      if (capture(box) == skin.crop(scale.toDevice(box))) return false;
    return true;
  });
}

bool StopwatchProcess::waitForChange(desktop::Rect clientBox) const {
  const desktop::Image before = capture(clientBox);
  return desktop::WaitUntil([&] { return capture(clientBox) != before; });
}

bool StopwatchProcess::staysUnchanged(desktop::Rect clientBox, std::chrono::milliseconds period) const {
  const desktop::Image before = capture(clientBox);
  return desktop::HoldsThroughout([&] { return capture(clientBox) == before; }, period);
}

void StopwatchProcess::disconnect() {
  watch_.reset();
  x_.reset();
}

desktop::Point StopwatchProcess::nextStartStopSpot() {
  return onScreen(startStopClicks_++ % 2 == 0 ? layout::kStartStopSpots[0] : layout::kStartStopSpots[1]);
}

}  // namespace reliability
