// Mouse messages as the form receives them.

#include <gtest/gtest.h>

#include "forms/run.h"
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

}  // namespace
