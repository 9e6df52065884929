#pragma once

#include <string>
#include <vector>

#include "harness/geometry.h"
#include "harness/x_connection.h"

namespace desktop {

enum class Button { kLeft = 1, kMiddle = 2, kRight = 3 };

std::string Describe(Button button);

// The mouse, driven through xdotool in screen coordinates. Each call returns once the X server has the
// input: once xdotool has ended, and for a move once the pointer is there.
class Pointer {
 public:
  explicit Pointer(std::string display) : display_(std::move(display)), x_(display_) {}

  void moveTo(Point screen);
  void press(Button button);
  void release(Button button);
  void click(Point screen, Button button = Button::kLeft);
  // A press and release within a millisecond or so, as a touchpad tap sends them.
  void tap(Point screen, Button button = Button::kLeft);

 private:
  void run(const std::vector<std::string>& arguments);
  Point position() const;

  std::string display_;
  XConnection x_;
};

}  // namespace desktop
