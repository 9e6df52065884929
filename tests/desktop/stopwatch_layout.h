#pragma once

#include "harness/geometry.h"

// Where things are on the stopwatch, in the window's own pixels, as a person sees and clicks it.
namespace layout {

using desktop::Point;
using desktop::Rect;

inline constexpr desktop::Size kWindowSize{408, 348};

inline constexpr Rect kMinutes{192, 216, 17, 17};
inline constexpr Rect kSeconds{232, 216, 17, 17};
inline constexpr Rect kTicks{272, 216, 17, 17};
inline constexpr Rect kStartStop{216, 112, 25, 9};
inline constexpr Rect kReset{160, 144, 9, 17};
inline constexpr Rect kClose{288, 128, 17, 9};

// Two spots on start/stop, far enough apart that clicks alternating between them never make a double click,
// however fast they come.
inline constexpr Point kStartStopSpots[] = {{218, 116}, {238, 116}};

inline constexpr Rect kCounters[] = {kMinutes, kSeconds, kTicks};
// The green panel behind the three displays.
inline constexpr Rect kDisplayPanel{176, 203, 128, 37};
// Every box that draws text or takes clicks of its own.
inline constexpr Rect kBoxes[] = {kMinutes, kSeconds, kTicks, kStartStop, kReset, kClose};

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
