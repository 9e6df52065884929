#pragma once

#include <string>

namespace qt_host {

// Why the compositor behind the Wayland socket `socket` cannot show the shaped window (it lacks an
// xdg-shell top level on a shared-memory surface), or empty where it can. Connects and disconnects once.
std::string WhatTheCompositorLacks(const char* socket);

}  // namespace qt_host
