#pragma once

#include "harness/geometry.h"

namespace reliability {

// The stopwatch's face in its own client pixels, as a person sees and clicks it.
inline constexpr desktop::Size kClientSize{408, 348};
inline constexpr desktop::Rect kMinutesBox{192, 216, 17, 17};
inline constexpr desktop::Rect kSecondsBox{232, 216, 17, 17};
inline constexpr desktop::Rect kTicksBox{272, 216, 17, 17};
inline constexpr desktop::Rect kStartStopBox{216, 112, 25, 9};
inline constexpr desktop::Rect kResetBox{160, 144, 9, 17};
inline constexpr desktop::Rect kCloseBox{288, 128, 17, 9};
inline constexpr desktop::Rect kTextBoxes[] = {kMinutesBox,   kSecondsBox, kTicksBox,
                                               kStartStopBox, kResetBox,   kCloseBox};
// The green panel behind the three displays.
inline constexpr desktop::Rect kDisplayPanel{176, 203, 128, 37};
inline constexpr desktop::Point kWhitePixel{20, 20};   // white in the skin: cut out of the window
inline constexpr desktop::Point kBodyPixel{240, 300};  // the case: a press there moves the window

// Two points of the start/stop hot spot far enough apart that clicks alternating between them never make a
// double click, however fast they come.
inline constexpr desktop::Point kStartStopLeft{218, 116};
inline constexpr desktop::Point kStartStopRight{238, 116};

inline bool InAnyTextBox(desktop::Point p) {
  for (const desktop::Rect& box : kTextBoxes)
    if (box.contains(p)) return true;
  return false;
}

}  // namespace reliability
