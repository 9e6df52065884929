#include "harness/pointer.h"

#include <stdexcept>

#include "harness/child_process.h"
#include "harness/wait.h"

namespace desktop {
namespace {

std::string Number(Button button) {
  return std::to_string(static_cast<int>(button));
}

}  // namespace

std::string Describe(Button button) {
  switch (button) {
    case Button::kLeft:
      return "left button";
    case Button::kMiddle:
      return "middle button";
    case Button::kRight:
      return "right button";
  }
  return "button " + Number(button);
}

void Pointer::moveTo(Point screen) {
  // Not xdotool's --sync: that waits for a motion, and there is none when the pointer is there already.
  run({"mousemove", std::to_string(screen.x), std::to_string(screen.y)});
  if (!WaitUntil([&] { return position() == screen; }))
    throw std::runtime_error("the pointer did not get to the place it was moved to");
}

void Pointer::press(Button button) {
  run({"mousedown", Number(button)});
}

void Pointer::release(Button button) {
  run({"mouseup", Number(button)});
}

void Pointer::click(Point screen, Button button) {
  moveTo(screen);
  press(button);
  release(button);
}

void Pointer::tap(Point screen, Button button) {
  moveTo(screen);
  run({"click", Number(button)});
}

Point Pointer::position() const {
  Window root = 0, child = 0;
  int x = 0, y = 0, window_x = 0, window_y = 0;
  unsigned buttons = 0;
  XQueryPointer(x_.get(), x_.root(), &root, &child, &x, &y, &window_x, &window_y, &buttons);
  return {x, y};
}

void Pointer::run(const std::vector<std::string>& arguments) {
  LaunchOptions options;
  options.command = {"xdotool"};
  options.command.insert(options.command.end(), arguments.begin(), arguments.end());
  options.environment["DISPLAY"] = display_;
  ChildProcess xdotool(options);
  const auto status = xdotool.waitForExit(kProcessTimeout);
  if (!status || *status != ExitStatus{true, 0})
    throw std::runtime_error("xdotool " + arguments.front() +
                             " failed: " + (status ? Describe(*status) : "still running"));
}

}  // namespace desktop
