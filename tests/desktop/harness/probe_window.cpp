#include "harness/probe_window.h"

#include <algorithm>
#include <stdexcept>

#include "harness/wait.h"
#include "harness/window_search.h"

namespace desktop {

ProbeWindow::ProbeWindow(const std::string& display, Rect area, Rgb colour) : x_(display), colour_(colour) {
  Display* d = x_.get();
  XColor exact{};
  exact.red = static_cast<unsigned short>(colour.red * 257);
  exact.green = static_cast<unsigned short>(colour.green * 257);
  exact.blue = static_cast<unsigned short>(colour.blue * 257);
  XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &exact);

  XSetWindowAttributes attributes{};
  attributes.background_pixel = exact.pixel;
  attributes.override_redirect = True;  // a window manager leaves it where it is, undecorated
  attributes.event_mask = ButtonPressMask;
  window_ = XCreateWindow(d, x_.root(), area.left, area.top, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XStoreName(d, window_, "stopwatch test probe");
  XMapWindow(d, window_);
  XLowerWindow(d, window_);
  XSync(d, False);
  if (!WaitUntil([&] { return IsOnScreen(d, window_); }))
    throw std::runtime_error("the probe window did not map");
}

ProbeWindow::~ProbeWindow() {
  XDestroyWindow(x_.get(), window_);
  XSync(x_.get(), False);
}

std::optional<std::vector<ProbePress>> ProbeWindow::waitForPressAt(Point at) {
  const auto matches = [at](const ProbePress& press) { return press.at == at; };
  std::optional<std::vector<ProbePress>> before;
  WaitUntil([&] {
    readEvents();
    const auto found = std::find_if(presses_.begin(), presses_.end(), matches);
    if (found == presses_.end()) return false;
    before.emplace(presses_.begin(), found);
    presses_.erase(presses_.begin(), found + 1);
    return true;
  });
  return before;
}

void ProbeWindow::readEvents() {
  Display* d = x_.get();
  XSync(d, False);
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == ButtonPress)
      presses_.push_back({{event.xbutton.x_root, event.xbutton.y_root}, event.xbutton.button});
  }
}

}  // namespace desktop
