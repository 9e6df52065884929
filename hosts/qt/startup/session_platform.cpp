/*
 * Settles the platform from the environment first; the compositor is contacted only when
 * WAYLAND_DISPLAY names a socket and xcb was not requested.
 */
#include "session_platform.h"

#include <QtPlugin>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "wayland/compositor_check.h"

Q_IMPORT_PLUGIN(ShmPlatformPlugin)  // wayland/shm_platform_plugin.cpp

namespace qt_host {

PlatformChoice ChoosePlatform() {
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  // A prefix match, so a list such as "xcb;wayland" selects X11 too.
  if (asked && std::string_view(asked).starts_with("xcb")) return {"xcb", {}};
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (!socket || !*socket) return {"xcb", {}};
  std::string lacking = WhatTheCompositorLacks(socket);
  if (lacking.empty()) return {"wayland-shm", {}};
  return {"xcb", std::move(lacking)};
}

QString PlatformPluginFile(const QString& platform) {
  return QStringLiteral("platforms/libq") + platform + QStringLiteral(".so");
}

}  // namespace qt_host
