#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "harness/geometry.h"

// Xlib's None, where a scenario has included it, is a name of the control table's.
#pragma push_macro("None")
#undef None
#include "app/control_table.h"
#include "app/form1_spec.h"
#pragma pop_macro("None")

// Where things are on the stopwatch, in the window's own pixels, as a person sees and clicks it.
namespace layout {

using desktop::Point;
using desktop::Rect;

inline constexpr desktop::Size kWindowSize{app::kForm1Spec.clientSize.width,
                                           app::kForm1Spec.clientSize.height};

// The box of the control table's row `name`.
consteval Rect BoxOf(const char* name) {
  const forms::Rect box = app::LabelNamed(name).box;
  return {box.left, box.top, box.width, box.height};
}

inline constexpr Rect kMinutes = BoxOf("lblmin");
inline constexpr Rect kSeconds = BoxOf("lblsec");
inline constexpr Rect kTicks = BoxOf("lblmilsec");
inline constexpr Rect kStartStop = BoxOf("cmdstart");
inline constexpr Rect kReset = BoxOf("cmdreset");
inline constexpr Rect kClose = BoxOf("Label1");

// Two spots on start/stop, far enough apart that clicks alternating between them never make a double click,
// however fast they come.
inline constexpr Point kStartStopSpots[] = {{218, 116}, {238, 116}};

inline constexpr Rect kCounters[] = {kMinutes, kSeconds, kTicks};
// The green panel behind the three displays.
inline constexpr Rect kDisplayPanel{176, 203, 128, 37};
// Every box that draws text or takes clicks of its own: every row's of the control table.
inline constexpr auto kBoxes = [] {
  std::array<Rect, std::size(app::kLabelTable)> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const forms::Rect& box = app::kLabelTable[i].box;
    boxes[i] = {box.left, box.top, box.width, box.height};
  }
  return boxes;
}();

// Visible parts of the stopwatch's body, away from every box: a press there moves the window.
inline constexpr Point kBody{240, 300};
inline constexpr Point kOtherBody{170, 260};
// White, so not part of the window.
inline constexpr Point kOutsideTopLeft{20, 20};
inline constexpr Point kOutsideRight{400, 300};

inline bool InAnyBox(Point p) {
  for (const Rect& box : kBoxes)
    if (box.contains(p)) return true;
  return false;
}

}  // namespace layout
