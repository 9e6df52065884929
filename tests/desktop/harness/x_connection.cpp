#include "harness/x_connection.h"

#include <stdexcept>

namespace desktop {
namespace {

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

XConnection::XConnection(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  if (!display_) throw std::runtime_error("cannot connect to X display " + display_name);
  XSetErrorHandler(IgnoreError);
}

XConnection::~XConnection() {
  XCloseDisplay(display_);
}

}  // namespace desktop
