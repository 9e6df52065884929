#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/geometry.h"

namespace desktop {

// _NET_WM_NAME, or WM_NAME where that is missing.
std::string WindowTitle(Display* display, Window window);

// Every mapped and viewable window with that title, anywhere in the tree: a window manager may have
// reparented the client into a frame.
std::vector<Window> ViewableWindowsTitled(Display* display, std::string_view title);

bool IsOnScreen(Display* display, Window window);

// The window's inside on the screen; nullopt once the window is gone.
std::optional<Rect> ScreenRect(Display* display, Window window);

// One line per window in the tree, with its title, state and place: for failure messages.
std::string DescribeWindowTree(Display* display);

// The child of the root that holds `window`: the window itself, or a window manager's frame.
Window TopLevelAncestor(Display* display, Window window);

}  // namespace desktop
