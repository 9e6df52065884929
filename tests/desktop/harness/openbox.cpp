#include "harness/openbox.h"

#include <filesystem>
#include <stdexcept>

#include "harness/wait.h"
#include "harness/window_properties.h"
#include "harness/x_connection.h"

namespace desktop {
namespace {

// EWMH: the root names a check window, which names itself, while a compliant window manager runs.
bool WindowManagerAnnounced(const XConnection& x) {
  if (XGetSelectionOwner(x.get(), x.atom("WM_S0")) == None) return false;
  const auto check = Property32(x.get(), x.root(), "_NET_SUPPORTING_WM_CHECK");
  if (!check || check->empty()) return false;
  const auto self = Property32(x.get(), static_cast<Window>(check->front()), "_NET_SUPPORTING_WM_CHECK");
  return self && !self->empty() && self->front() == check->front();
}

}  // namespace

Openbox::Openbox(const std::string& display, const ScratchDirectory& scratch) {
  // Openbox announces itself before it has finished starting, and a window mapped in between can stay
  // unmanaged and unmapped for good; it runs the --startup command once it is done.
  const std::string started = scratch.file("openbox.started");
  LaunchOptions options;
  options.command = {"openbox", "--sm-disable", "--startup", "touch " + started};
  options.environment["DISPLAY"] = display;
  // Keeps openbox's session files out of the user's home.
  options.environment["HOME"] = scratch.path();
  options.environment["XDG_CONFIG_HOME"] = scratch.file("config");
  options.environment["XDG_CACHE_HOME"] = scratch.file("cache");
  options.error_path = scratch.file("openbox.log");
  process_ = std::make_unique<ChildProcess>(options);

  const XConnection x(display);
  const auto ready = [&] { return WindowManagerAnnounced(x) && std::filesystem::exists(started); };
  if (!WaitUntil([&] { return ready() || process_->poll(); }, kProcessTimeout) || process_->poll())
    throw std::runtime_error("openbox did not start: " + ReadTextFile(scratch.file("openbox.log")));
}

}  // namespace desktop
