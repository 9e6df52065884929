#include "harness/ewmh_window_manager.h"

#include <algorithm>
#include <stdexcept>

#include "harness/wait.h"
#include "harness/window_properties.h"
#include "harness/x_connection.h"

namespace desktop {
namespace {

bool OffersMove(const XConnection& x) {
  if (XGetSelectionOwner(x.get(), x.atom("WM_S0")) == None) return false;
  const auto check = Property32(x.get(), x.root(), "_NET_SUPPORTING_WM_CHECK");
  if (!check || check->empty()) return false;
  const auto supported = Property32(x.get(), x.root(), "_NET_SUPPORTED");
  return supported &&
         std::find(supported->begin(), supported->end(), x.atom("_NET_WM_MOVERESIZE")) != supported->end();
}

}  // namespace

EwmhWindowManager::EwmhWindowManager(const std::string& display, const ScratchDirectory& scratch,
                                     const std::vector<std::string>& command) {
  LaunchOptions options;
  options.command = command;
  options.environment["DISPLAY"] = display;
  // Keeps the manager's own files out of the user's home.
  options.environment["HOME"] = scratch.path();
  options.environment["XDG_CONFIG_HOME"] = scratch.file("config");
  options.environment["XDG_CACHE_HOME"] = scratch.file("cache");
  options.error_path = scratch.file("window-manager.log");
  process_ = std::make_unique<ChildProcess>(options);

  const XConnection x(display);
  if (!WaitUntil([&] { return OffersMove(x) || process_->poll(); }, kProcessTimeout) || process_->poll())
    throw std::runtime_error(command.front() +
                             " did not start: " + ReadTextFile(scratch.file("window-manager.log")));
}

}  // namespace desktop
