#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/geometry.h"
#include "harness/image.h"
#include "harness/x_connection.h"

namespace desktop {

struct ProbePress {
  Point at;  // screen coordinates
  unsigned button = 0;
  friend bool operator==(const ProbePress&, const ProbePress&) = default;
};

// A plain window of the harness's own under everything else, in one flat colour, that records the button
// presses that reach it: what shows and what is clicked through a shaped window lands here.
class ProbeWindow {
 public:
  ProbeWindow(const std::string& display, Rect area, Rgb colour);
  ~ProbeWindow();

  Rgb colour() const { return colour_; }
  // Waits for a press at `at`; returns the presses that came before it, or nullopt on timeout.
  std::optional<std::vector<ProbePress>> waitForPressAt(Point at);

 private:
  void readEvents();

  XConnection x_;
  Window window_ = 0;
  Rgb colour_;
  std::vector<ProbePress> presses_;
};

}  // namespace desktop
