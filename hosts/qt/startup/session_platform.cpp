#include "session_platform.h"

#include <wayland-client.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace qt_host {
namespace {

// What a shaped top level needs of the compositor, by global interface name.
constexpr const char* kNeededGlobals[] = {"wl_compositor", "wl_shm", "xdg_wm_base"};

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::vector<std::string>*>(data)->emplace_back(interface);
}
void IgnoreRemoval(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{NoteGlobal, IgnoreRemoval};

// Why the compositor behind `socket` cannot show the shaped window, or empty where it can.
std::string WhatTheCompositorLacks(const char* socket) {
  wl_display* display = wl_display_connect(socket);
  if (!display) return std::string("cannot connect to the Wayland compositor \"") + socket + "\"";
  std::vector<std::string> offered;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &offered);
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

}  // namespace

PlatformChoice ChoosePlatform() {
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  if (asked && std::string_view(asked).starts_with("xcb")) return {"xcb", {}};
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (!socket || !*socket) return {"xcb", {}};
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u'/' +
                         PlatformPluginFile(QStringLiteral("wayland"))))
    return {"xcb", "Qt's Wayland plugin is not installed (Debian: qt6-wayland)"};
  std::string lacking = WhatTheCompositorLacks(socket);
  if (lacking.empty()) return {"wayland", {}};
  return {"xcb", std::move(lacking)};
}

QString PlatformPluginFile(const QString& platform) {
  // Qt's Wayland plugin for shared-memory surfaces is the "generic" one.
  if (platform == QLatin1String("wayland")) return QStringLiteral("platforms/libqwayland-generic.so");
  return QStringLiteral("platforms/libq") + platform + QStringLiteral(".so");
}

}  // namespace qt_host
