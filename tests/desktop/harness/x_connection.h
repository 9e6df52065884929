#pragma once

#include <X11/Xlib.h>

#include <string>

namespace desktop {

// One Xlib connection. Errors from requests on windows that have gone away are ignored rather than fatal:
// callers look at the requests' results instead.
class XConnection {
 public:
  explicit XConnection(const std::string& display_name);  // throws std::runtime_error if it cannot connect
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* get() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

 private:
  Display* display_;
};

}  // namespace desktop
