#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A property of 32-bit items (CARDINAL, WINDOW, _MOTIF_WM_HINTS...), or nullopt where it is not set.
std::optional<std::vector<unsigned long>> Property32(Display* display, Window window, const char* name);

// A property of 8-bit items, as text, or nullopt where it is not set.
std::optional<std::string> StringProperty(Display* display, Window window, const char* name);

// The decorations field of _MOTIF_WM_HINTS, where the hints set it.
std::optional<unsigned long> MotifDecorations(Display* display, Window window);

}  // namespace desktop
