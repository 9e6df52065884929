#include "harness/stopwatch_session.h"

#include <sys/stat.h>

#include <stdexcept>

#include "harness/screen_capture.h"
#include "harness/test_settings.h"
#include "harness/wait.h"
#include "harness/window_search.h"
#include "harness/window_shape.h"

namespace desktop {
namespace {

std::vector<std::string> ServerArguments(const SessionOptions& options) {
  std::vector<std::string> arguments = options.server_arguments;
  if (options.hide_shape) {
    // Shared memory images hand file descriptors over the connection, which the proxy does not carry.
    arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
  }
  return arguments;
}

}  // namespace

StopwatchSession::StopwatchSession(SessionOptions options)
    : server_(scratch_.file("xvfb.log"), ServerArguments(options)),
      proxy_(options.hide_shape
                 ? std::make_unique<ExtensionHidingProxy>(server_.display(), std::set<std::string>{"SHAPE"})
                 : nullptr),
      display_(proxy_ ? proxy_->display() : server_.display()),
      x_(display_),
      pointer_(display_),
      program_environment_(options.program_environment) {
  if (options.window_manager) window_manager_.emplace(display_, scratch_);
  if (options.probe)
    probe_.emplace(display_, Rect{0, 0, kScreenSize.width, kScreenSize.height}, kProbeColour);
}

void StopwatchSession::start() {
  if (Settings().program.empty()) throw std::runtime_error("no program to test: pass --program COMMAND");
  const std::string runtime_directory = scratch_.file("runtime");
  mkdir(runtime_directory.c_str(), 0700);

  LaunchOptions options;
  options.command = Settings().program;
  options.environment["DISPLAY"] = display_;
  // A desktop session provides a private runtime directory; without one Qt complains on stderr.
  options.environment["XDG_RUNTIME_DIR"] = runtime_directory;
  for (const auto& [name, value] : program_environment_) options.environment[name] = value;
  options.output_path = scratch_.file("program.stdout");
  options.error_path = scratch_.file("program.stderr");
  program_ = std::make_unique<ChildProcess>(options);
}

void StopwatchSession::launch() {
  start();
  std::optional<Window> found;
  if (!WaitUntil([&] { return (found = findWindow()) || program_->poll(); },
                 Settings().first_window_timeout) ||
      !found) {
    const auto status = program_->poll();
    throw std::runtime_error(std::string("no viewable window titled \"") + kWindowTitle + "\" appeared" +
                             (status ? "; the program ended with " + Describe(*status) : "") +
                             "; it printed: " + programErrors() + "\nwindows:\n" +
                             DescribeWindowTree(x_.get()));
  }
  client_ = *found;
  watch_.emplace(display_, client_);
  // Once the program has caught up with its events it has handled its first expose, and painted.
  if (!watch_->waitUntilCaughtUp()) throw std::runtime_error("the program does not answer _NET_WM_PING");
  // Shown means placed and painted: the same place, shape and pixels on two looks in a row.
  std::optional<Rect> last_rect;
  PixelMask last_shape;
  Image last_picture;
  WaitUntil([&] {
    const auto rect = windowRect();
    if (!rect) return false;
    const PixelMask now_shape = shape();
    const Image now_picture = capture();
    const bool settled = rect == last_rect && now_shape == last_shape && now_picture == last_picture;
    last_rect = rect;
    last_shape = now_shape;
    last_picture = now_picture;
    return settled;
  });
}

std::optional<Window> StopwatchSession::findWindow() const {
  const std::vector<Window> found = ViewableWindowsTitled(x_.get(), kWindowTitle);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::optional<Rect> StopwatchSession::windowRect() const {
  return ScreenRect(x_.get(), client_);
}

Point StopwatchSession::windowOrigin() const {
  const auto rect = windowRect();
  if (!rect) throw std::runtime_error("the program's window is gone");
  return rect->origin();
}

Point StopwatchSession::toScreen(Point inside) const {
  return windowOrigin() + inside;
}

Image StopwatchSession::capture() const {
  const auto rect = windowRect();
  if (!rect) throw std::runtime_error("the program's window is gone");
  return CaptureScreen(x_.get(), *rect);
}

Image StopwatchSession::capture(Rect inside) const {
  const Point origin = toScreen(inside.origin());
  return CaptureScreen(x_.get(), {origin.x, origin.y, inside.width, inside.height});
}

PixelMask StopwatchSession::shape() const {
  const auto rect = windowRect();
  return BoundingShape(x_.get(), client_, rect ? rect->size() : Size{});
}

void StopwatchSession::click(Point inside, Button button) {
  pointer_.click(toScreen(inside), button);
}

std::optional<ExitStatus> StopwatchSession::waitForExit(std::chrono::milliseconds timeout) {
  return program_->waitForExit(timeout);
}

std::string StopwatchSession::keepPicture(const Image& image, const std::string& name) const {
  const std::string path = "/tmp/stopwatch-desktop-" + name + ".ppm";
  WritePpm(image, path);
  return path;
}

}  // namespace desktop
