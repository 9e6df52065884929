// Mouse messages as the form receives them.

#include <gtest/gtest.h>

#include <functional>

#include "forms/run.h"
#include "tests/win32/open_stopwatch.h"
#include "tests/win32/probe_form.h"

namespace {

struct PressRow {
  const char* what;
  UINT message;
  WPARAM keys;
  forms::MouseButton button;
  int shift;
};

TEST(MouseInput, EveryPressReachesTheFormWithItsButtonModifiersAndPosition) {
  const PressRow rows[] = {
      {"left", WM_LBUTTONDOWN, MK_LBUTTON, forms::MouseButton::Left, forms::kNoShift},
      {"right with shift", WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, forms::MouseButton::Right,
       forms::kShiftKey},
      {"middle with ctrl", WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, forms::MouseButton::Middle,
       forms::kCtrlKey},
      {"second left of a double click", WM_LBUTTONDBLCLK, MK_LBUTTON, forms::MouseButton::Left,
       forms::kNoShift},
      {"second right of a double click", WM_RBUTTONDBLCLK, MK_RBUTTON | MK_SHIFT | MK_CONTROL,
       forms::MouseButton::Right, forms::kShiftKey | forms::kCtrlKey},
  };
  for (const PressRow& row : rows) {
    SCOPED_TRACE(row.what);
    ProbeForm probe;
    ASSERT_TRUE(forms::Open(probe.form, probe.window));
    SendMessageA(probe.window.handle(), row.message, row.keys, MAKELPARAM(70, 9));
    ASSERT_EQ(probe.mouseDowns.size(), 1u);
    EXPECT_EQ(probe.mouseDowns[0].button, row.button);
    EXPECT_EQ(probe.mouseDowns[0].shift, row.shift);
    EXPECT_EQ(probe.mouseDowns[0].position.x, 70);
    EXPECT_EQ(probe.mouseDowns[0].position.y, 9);
  }
}

TEST(MouseInput, APressCapturesTheMouseUntilTheLastButtonIsReleased) {
  ProbeForm probe;
  ASSERT_TRUE(forms::Open(probe.form, probe.window));
  HWND window = probe.window.handle();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), window) << "so that a release off the window still arrives";
  SendMessageA(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(5, 5));
  SendMessageA(window, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), window) << "the right button is still down";
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
}

struct LostPressRow {
  const char* what;
  std::function<void(HWND window, HWND other)> betweenPressAndRelease;
  const char* startStopShows;  // "Start" when the press still clicked
};

TEST(MouseInput, APressThatLosesTheCaptureClicksNothingWhenItsReleaseComes) {
  const LostPressRow rows[] = {
      {"nothing in between: it clicks", [](HWND, HWND) {}, "Start"},
      {"another window takes the capture", [](HWND, HWND other) { SetCapture(other); }, ""},
      {"the capture is released", [](HWND, HWND) { ReleaseCapture(); }, ""},
      {"the system cancels the mode", [](HWND window, HWND) { SendMessageA(window, WM_CANCELMODE, 0, 0); },
       ""},
  };
  for (const LostPressRow& row : rows) {
    SCOPED_TRACE(row.what);
    OpenStopwatch watch;
    ASSERT_TRUE(watch.opened());
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    const forms::Rect& box = watch.label("cmdstart").box();
    const LPARAM centre = MAKELPARAM(box.left + box.width / 2, box.top + box.height / 2);
    SendMessageA(watch.handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
    row.betweenPressAndRelease(watch.handle(), other);
    SendMessageA(watch.handle(), WM_LBUTTONUP, 0, centre);  // over the same label, as a late release is
    EXPECT_EQ(watch.label("cmdstart").text(), row.startStopShows);
    ReleaseCapture();
    DestroyWindow(other);
  }
}

}  // namespace
