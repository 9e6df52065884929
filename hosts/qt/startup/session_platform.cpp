#include "session_platform.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "wayland/compositor_check.h"

namespace qt_host {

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
