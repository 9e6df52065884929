#include "harness/window_search.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <sstream>

#include "harness/window_properties.h"

namespace desktop {
namespace {

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::vector<Window> result(children, children + count);
  if (children) XFree(children);
  return result;
}

void CollectTitled(Display* display, Window window, std::string_view title, std::vector<Window>& found) {
  for (Window child : Children(display, window)) {
    if (WindowTitle(display, child) == title && IsOnScreen(display, child)) found.push_back(child);
    CollectTitled(display, child, title, found);
  }
}

void Describe(Display* display, Window window, int depth, std::ostringstream& out) {
  for (Window child : Children(display, window)) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, child, &attributes)) continue;
    const char* state = attributes.map_state == IsViewable     ? "viewable"
                        : attributes.map_state == IsUnviewable ? "unviewable"
                                                               : "unmapped";
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "0x" << std::hex << child << std::dec
        << " \"" << WindowTitle(display, child) << "\" " << state << " " << attributes.width << "x"
        << attributes.height << "+" << attributes.x << "+" << attributes.y
        << (attributes.override_redirect ? " override-redirect" : "") << "\n";
    Describe(display, child, depth + 1, out);
  }
}

}  // namespace

std::string DescribeWindowTree(Display* display) {
  std::ostringstream out;
  Describe(display, DefaultRootWindow(display), 0, out);
  return out.str();
}

std::string WindowTitle(Display* display, Window window) {
  if (auto utf8 = StringProperty(display, window, "_NET_WM_NAME")) return *utf8;
  return StringProperty(display, window, "WM_NAME").value_or("");
}

std::vector<Window> ViewableWindowsTitled(Display* display, std::string_view title) {
  std::vector<Window> found;
  CollectTitled(display, DefaultRootWindow(display), title, found);
  return found;
}

bool IsOnScreen(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<Rect> ScreenRect(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child)) return std::nullopt;
  return Rect{x, y, attributes.width, attributes.height};
}

Window TopLevelAncestor(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

}  // namespace desktop
