#pragma once

#include <QString>
#include <string>

namespace qt_host {

// Which Qt platform the window runs on, and why not the session's own where it falls back.
struct PlatformChoice {
  const char* platform;        // "wayland-shm" (the program's own, wayland/shm_integration.h) or "xcb"
  std::string fallbackReason;  // why a Wayland session's window runs through XWayland; empty otherwise
};

// On a Wayland session (WAYLAND_DISPLAY set) the program's own Wayland platform, where the compositor offers
// what a shaped window needs: an xdg-shell top level on a surface with
// an alpha channel, whose input region Wayland's core sets. X11 otherwise, and wherever QT_QPA_PLATFORM asks
// for xcb.
PlatformChoice ChoosePlatform();

// The file of Qt's plugin for a platform loaded at run time, under a plugin folder.
QString PlatformPluginFile(const QString& platform);

}  // namespace qt_host
