#include "tests/reliability/wayland_desktops.h"

#include <pwd.h>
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

// A scale as compositors' options and commands take it: "1.25", "1.50", "2.00".
std::string ScaleText(int percent) {
  return std::to_string(percent / 100) + (percent % 100 < 10 ? ".0" : ".") + std::to_string(percent % 100);
}

void WaitForSocket(const std::string& path, desktop::ChildProcess& compositor, const std::string& log) {
  struct stat info {};
  if (!desktop::WaitUntil([&] { return stat(path.c_str(), &info) == 0 || compositor.poll(); }, 30s) ||
      compositor.poll())
    throw std::runtime_error("the compositor did not come up: " + desktop::ReadTextFile(log));
}

// weston, kwin_wayland or mutter with its output as a window on a private X server, whose mouse the harness
// drives.
class NestedDesktop final : public WaylandDesktop {
 public:
  NestedDesktop(Compositor compositor, int percent, const desktop::ScratchDirectory& scratch)
      : log_(scratch.file("compositor.log")),
        xvfb_(scratch.file("xvfb.log"),
              {"-screen", "0",
               std::to_string(kOuterScreen.width) + "x" + std::to_string(kOuterScreen.height) + "x24"}),
        x_(xvfb_.display()),
        pointer_(xvfb_.display()) {
    const desktop::Size logical = kLogicalOutput;
    output_ = {logical.width * percent / 100, logical.height * percent / 100};
    const int scale = percent / 100;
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
    } else if (compositor == Compositor::kMutter) {
      // mutter's nested output is a dummy monitor: its mode (in device pixels) and scale come from its debug
      // settings. It wants a session bus, one of its own; without XWayland only Wayland clients can show.
      options.environment["MUTTER_DEBUG_DUMMY_MODE_SPECS"] =
          std::to_string(output_.width) + "x" + std::to_string(output_.height);
      options.environment["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = std::to_string(scale);
      // Its settings from a file: new windows centred, as the pixel checks want all of the window on the
      // output (mutter would put the window geometry, the drawing's bounds, at the corner).
      std::filesystem::create_directories(scratch.file("glib-2.0/settings"));
      std::ofstream(scratch.file("glib-2.0/settings/keyfile"))
          << "[org/gnome/mutter]\ncenter-new-windows=true\n";
      options.environment["GSETTINGS_BACKEND"] = "keyfile";
      options.command = {"dbus-run-session",
                         "--",
                         "mutter",
                         "--wayland",
                         "--nested",
                         "--no-x11",
                         "--wayland-display=" + std::string(kSocket)};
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
                         ScaleText(percent)};
    }
    process_ = std::make_unique<desktop::ChildProcess>(options);
    WaitForSocket(scratch.file(kSocket), *process_, log_);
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

void Run(const std::vector<std::string>& command, const std::string& socket, const std::string& output) {
  desktop::LaunchOptions options;
  options.command = command;
  options.environment = {{"WAYLAND_DISPLAY", socket}};
  options.output_path = output;
  options.error_path = output + ".stderr";
  if (desktop::ChildProcess(options).waitForExit(desktop::kProcessTimeout) != desktop::ExitStatus{true, 0})
    throw std::runtime_error(command[0] + " failed: " + desktop::ReadTextFile(options.error_path));
}

// sway on no screen of its own (headless), as an unprivileged user when the tests run as root, for sway
// refuses root. grim takes its pictures; it has no mouse, so a virtual pointer is its mouse.
class HeadlessSway final : public WaylandDesktop {
 public:
  HeadlessSway(int percent, const desktop::ScratchDirectory& scratch)
      : runtime_(runtimeFolder_.path()),
        log_(scratch.file("compositor.log")),
        shot_(scratch.file("shot.ppm")),
        pointerLog_(scratch.file("pointer.stdout")),
        scale_(ScaleText(percent)),
        output_{kLogicalOutput.width * percent / 100, kLogicalOutput.height * percent / 100} {
    const std::string config = runtime_ + "/config";
    // The resolution is the output's mode, in device pixels; the scale then makes it logical.
    std::ofstream(config) << "output HEADLESS-1 resolution " << output_.width << "x" << output_.height
                          << " bg #000000 solid_color\n"
                          << "default_border none\ndefault_floating_border none\nxwayland disable\n";
    desktop::LaunchOptions options;
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody) throw std::runtime_error("there is no user nobody to run sway as");
      if (chown(runtime_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
          chown(config.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
        throw std::runtime_error("cannot hand the runtime folder to nobody");
      options.command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    options.command.insert(options.command.end(), {"sway", "--config", config});
    options.environment = {{"XDG_RUNTIME_DIR", runtime_},     {"HOME", runtime_},
                           {"XDG_CONFIG_HOME", runtime_},     {"WLR_BACKENDS", "headless"},
                           {"WLR_LIBINPUT_NO_DEVICES", "1"},  {"WLR_RENDERER", "pixman"},
                           {"WAYLAND_DISPLAY", std::nullopt}, {"DISPLAY", std::nullopt},
                           {"SWAYSOCK", std::nullopt}};
    options.error_path = log_;
    process_ = std::make_unique<desktop::ChildProcess>(options);
    socket_ = runtime_ + "/wayland-1";  // the first free name in a runtime folder of its own
    WaitForSocket(socket_, *process_, log_);
    if (percent != 100) {
      std::string ipc;
      desktop::WaitUntil([&] {
        for (const auto& entry : std::filesystem::directory_iterator(runtime_))
          if (entry.path().filename().string().starts_with("sway-ipc.")) ipc = entry.path();
        return !ipc.empty();
      });
      Run({"swaymsg", "--socket", ipc, "output", "HEADLESS-1", "scale", scale_}, socket_,
          scratch.file("swaymsg.stdout"));
    }
    startPointer(percent);
    parkPointer();
  }
  ~HeadlessSway() override {
    if (commands_ >= 0) close(commands_);
  }

  const std::string& socket() const override { return socket_; }
  std::string log() const override { return desktop::ReadTextFile(log_); }
  desktop::Image capture() const override {
    // At a fractional scale sway tells clients the next integer, which grim would enlarge its picture to.
    Run({"grim", "-s", scale_, "-t", "ppm", shot_}, socket_, shot_ + ".stdout");
    return desktop::ReadPpm(shot_);
  }
  void moveTo(desktop::Point output) override {
    send("move " + std::to_string(output.x) + " " + std::to_string(output.y));
  }
  void press() override { send("press"); }
  void release() override { send("release"); }
  void parkPointer() override { moveTo({output_.width - 1, output_.height - 1}); }
  // sway draws the cursor into the output, at the output's scale.
  desktop::Rect parkedCursor() const override { return {output_.width - 48, output_.height - 48, 48, 48}; }

 private:
  void startPointer(int percent) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("no pipe for the pointer's commands");
    desktop::LaunchOptions options;
    options.command = {STOPWATCH_WAYLAND_POINTER, std::to_string(ends[0]), std::to_string(percent)};
    options.environment = {{"WAYLAND_DISPLAY", socket_}};
    options.inherited_descriptor = ends[0];
    options.output_path = pointerLog_;
    options.error_path = pointerLog_ + ".stderr";
    pointer_ = std::make_unique<desktop::ChildProcess>(options);
    close(ends[0]);
    commands_ = ends[1];
  }
  // Sends one command and waits until the compositor has had it.
  void send(const std::string& command) {
    const std::string line = command + "\n";
    if (write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      throw std::runtime_error("the virtual pointer is gone: " +
                               desktop::ReadTextFile(pointerLog_ + ".stderr"));
    ++sent_;
    if (!desktop::WaitUntil([&] { return Count(desktop::ReadTextFile(pointerLog_), "done") == sent_; }))
      throw std::runtime_error("the virtual pointer did not answer: " +
                               desktop::ReadTextFile(pointerLog_ + ".stderr"));
  }
  static int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  }

  desktop::ScratchDirectory runtimeFolder_;  // sway's own, which its user can write in
  std::string runtime_, log_, shot_, pointerLog_, socket_;
  std::string scale_;  // as swaymsg and grim write it
  desktop::Size output_;
  std::unique_ptr<desktop::ChildProcess> process_;
  std::unique_ptr<desktop::ChildProcess> pointer_;
  int commands_ = -1;
  int sent_ = 0;
};

}  // namespace

std::string Describe(Compositor compositor) {
  switch (compositor) {
    case Compositor::kWeston:
      return "weston";
    case Compositor::kKwin:
      return "kwin";
    case Compositor::kSway:
      return "sway";
    case Compositor::kMutter:
      return "mutter";
  }
  return "?";
}

std::string WhatIsMissing(Compositor compositor) {
  switch (compositor) {
    case Compositor::kWeston:
      return OnPath("weston") ? "" : "weston is not installed";
    case Compositor::kKwin:
      return OnPath("kwin_wayland") ? "" : "kwin_wayland is not installed";
    case Compositor::kSway:
      return OnPath("sway") && OnPath("swaymsg") && OnPath("grim") ? "" : "sway or grim is not installed";
    case Compositor::kMutter:
      return OnPath("mutter") && OnPath("dbus-run-session") ? ""
                                                            : "mutter or dbus-run-session is not installed";
  }
  return "unknown compositor";
}

std::unique_ptr<WaylandDesktop> StartWaylandDesktop(Compositor compositor, int percent,
                                                    const desktop::ScratchDirectory& scratch) {
  if (compositor == Compositor::kSway) return std::make_unique<HeadlessSway>(percent, scratch);
  if (percent % 100 != 0 && compositor != Compositor::kKwin)
    throw std::invalid_argument("only sway and kwin are started at a fractional scale");
  return std::make_unique<NestedDesktop>(compositor, percent, scratch);
}

}  // namespace reliability
