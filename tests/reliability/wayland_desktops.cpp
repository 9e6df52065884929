#include "tests/reliability/wayland_desktops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "harness/pointer.h"
#include "harness/screen_capture.h"
#include "harness/wait.h"
#include "harness/x_connection.h"
#include "harness/xvfb_server.h"

namespace reliability {
using namespace std::chrono_literals;
namespace {

constexpr const char* kSocket = "stopwatch-wayland-0";

bool OnPath(const std::string& program) {
  desktop::LaunchOptions options;
  options.command = {"sh", "-c", "command -v " + program};
  return desktop::ChildProcess(options).waitForExit(desktop::kProcessTimeout) == desktop::ExitStatus{true, 0};
}

// The output's size in its own (logical) pixels, with room to move the window clear of the edges, which
// compositors snap windows to. The outer X screen holds it at scale 2.
constexpr desktop::Size kLogicalOutput{800, 600};
constexpr desktop::Size kOuterScreen{1700, 1300};

void WaitForSocket(const desktop::ScratchDirectory& scratch, desktop::ChildProcess& compositor,
                   const std::string& log) {
  const std::string path = scratch.file(kSocket);
  struct stat info {};
  if (!desktop::WaitUntil([&] { return stat(path.c_str(), &info) == 0 || compositor.poll(); }, 30s) ||
      compositor.poll())
    throw std::runtime_error("the compositor did not come up: " + desktop::ReadTextFile(log));
}

// weston or kwin_wayland with its output as a window on a private X server, whose mouse xdotool drives.
class NestedDesktop final : public WaylandDesktop {
 public:
  NestedDesktop(Compositor compositor, int scale, const desktop::ScratchDirectory& scratch)
      : log_(scratch.file("compositor.log")),
        xvfb_(scratch.file("xvfb.log"),
              {"-screen", "0",
               std::to_string(kOuterScreen.width) + "x" + std::to_string(kOuterScreen.height) + "x24"}),
        x_(xvfb_.display()),
        pointer_(xvfb_.display()) {
    const desktop::Size logical = kLogicalOutput;
    output_ = {logical.width * scale, logical.height * scale};
    desktop::LaunchOptions options;
    options.environment = {{"DISPLAY", xvfb_.display()},
                           {"XDG_RUNTIME_DIR", scratch.path()},
                           {"HOME", scratch.path()},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"XDG_CONFIG_HOME", scratch.path()}};
    options.error_path = log_;
    if (compositor == Compositor::kWeston) {
      const std::string config = scratch.file("weston.ini");
      std::ofstream(config) << "[shell]\nbackground-color=0xff000000\npanel-position=none\n"
                            << "[output]\nname=X1\nscale=" << scale << "\n";
      options.command = {"weston",
                         "--backend=x11-backend.so",
                         "--use-pixman",
                         "--socket=" + std::string(kSocket),
                         "--width=" + std::to_string(logical.width),
                         "--height=" + std::to_string(logical.height),
                         "--config=" + config,
                         "--idle-time=0"};
    } else {
      // kwin_wayland carries a file capability that this machine's bounding set lacks, so the kernel refuses
      // to run it; a plain copy, which must keep the name, runs.
      const std::string copy = scratch.file("kwin_wayland");
      std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
      options.command = {copy,
                         "--x11-display",
                         xvfb_.display(),
                         "--socket",
                         kSocket,
                         "--width",
                         std::to_string(logical.width),
                         "--height",
                         std::to_string(logical.height),
                         "--scale",
                         std::to_string(scale)};
    }
    process_ = std::make_unique<desktop::ChildProcess>(options);
    WaitForSocket(scratch, *process_, log_);
    // weston follows the pointer's relative motion: it knows where the pointer is once it has come in.
    pointer_.moveTo({kOuterScreen.width - 2, kOuterScreen.height - 2});
    parkPointer();
  }

  const std::string& socket() const override {
    static const std::string name = kSocket;
    return name;
  }
  std::string log() const override { return desktop::ReadTextFile(log_); }
  // The outer screen has no window manager: the output's window is at its top-left.
  desktop::Image capture() const override {
    return desktop::CaptureScreen(x_.get(), {0, 0, output_.width, output_.height});
  }
  void moveTo(desktop::Point output) override { pointer_.moveTo(output); }
  void press() override { pointer_.press(desktop::Button::kLeft); }
  void release() override { pointer_.release(desktop::Button::kLeft); }
  // The output's window keeps the pointer from its first click on, so the cursor is parked in a corner.
  void parkPointer() override { pointer_.moveTo({output_.width - 1, output_.height - 1}); }
  desktop::Rect parkedCursor() const override { return {output_.width - 32, output_.height - 32, 32, 32}; }

 private:
  std::string log_;
  desktop::XvfbServer xvfb_;
  desktop::XConnection x_;
  desktop::Pointer pointer_;
  desktop::Size output_;
  std::unique_ptr<desktop::ChildProcess> process_;
};

}  // namespace

std::string Describe(Compositor compositor) {
  switch (compositor) {
    case Compositor::kWeston:
      return "weston";
    case Compositor::kKwin:
      return "kwin";
  }
  return "?";
}

std::string WhatIsMissing(Compositor compositor) {
  switch (compositor) {
    case Compositor::kWeston:
      return OnPath("weston") ? "" : "weston is not installed";
    case Compositor::kKwin:
      return OnPath("kwin_wayland") ? "" : "kwin_wayland is not installed";
  }
  return "unknown compositor";
}

std::unique_ptr<WaylandDesktop> StartWaylandDesktop(Compositor compositor, int scale,
                                                    const desktop::ScratchDirectory& scratch) {
  return std::make_unique<NestedDesktop>(compositor, scale, scratch);
}

}  // namespace reliability
