/*
 * Makes one short connection to the compositor, collects the names of the globals it advertises
 * and compares them with the needed ones. The result is a sentence for the user, empty when
 * nothing is missing.
 */
#include "compositor_check.h"

#include <wayland-client.h>

#include <vector>

namespace qt_host {
namespace {

// What a shaped top level needs of the compositor, by global interface name.
constexpr const char* kNeededGlobals[] = {"wl_compositor", "wl_shm", "xdg_wm_base"};

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
}
// libwayland calls the listener's entry for each event, so removals need a function even though
// they change nothing here.
void IgnoreRemoval(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{NoteGlobal, IgnoreRemoval};

}  // namespace

std::string WhatTheCompositorLacks(const char* socket) {
  wl_display* display = wl_display_connect(socket);
  if (!display) return std::string("cannot connect to the Wayland compositor \"") + socket + "\"";
  std::vector<std::string> offered;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &offered);
  // The globals arrive as events, which this round trip dispatches: `offered` is filled before it
  // returns.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return "the Wayland compositor did not answer";
  std::string missing;
  for (const char* needed : kNeededGlobals) {
    bool found = false;
    for (const std::string& name : offered) found = found || name == needed;
    if (!found) missing += (missing.empty() ? "" : ", ") + std::string(needed);
  }
  if (missing.empty()) return {};
  return "the Wayland compositor offers no " + missing + ", which the shaped window needs";
}

}  // namespace qt_host
