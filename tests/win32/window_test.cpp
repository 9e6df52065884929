// The form's window as the system reports it.

#include <gtest/gtest.h>

#include <string>

#include "forms/run.h"
#include "tests/win32/open_stopwatch.h"
#include "tests/win32/probe_form.h"

namespace {

class StopwatchWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(watch.opened()); }
  OpenStopwatch watch;
};

TEST_F(StopwatchWindow, IsAVisibleCaptionlessPopupTitledForm1) {
  const LONG style = GetWindowLongA(watch.handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "not resizable";
  EXPECT_TRUE(IsWindowVisible(watch.handle()));
  char title[32] = {};
  GetWindowTextA(watch.handle(), title, sizeof title);
  EXPECT_STREQ(title, "Form1");
}

TEST_F(StopwatchWindow, HasTheFormsClientSizeAndNoFrameCentredOnTheScreen) {
  RECT client, frame;
  GetClientRect(watch.handle(), &client);
  GetWindowRect(watch.handle(), &frame);
  EXPECT_EQ(client.right - client.left, 408);
  EXPECT_EQ(client.bottom - client.top, 348);
  EXPECT_EQ(frame.right - frame.left, 408);
  EXPECT_EQ(frame.bottom - frame.top, 348);

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(watch.handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  EXPECT_NEAR(frame.left + frame.right, work.left + work.right, 1);
  EXPECT_NEAR(frame.top + frame.bottom, work.top + work.bottom, 1);
}

TEST_F(StopwatchWindow, IsLayeredWithWhiteAsItsColourKey) {
  EXPECT_TRUE(GetWindowLongA(watch.handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(watch.handle(), &key, &alpha, &flags));
  EXPECT_EQ(key, 0x00FFFFFFu);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
}

TEST_F(StopwatchWindow, ItsClassTurnsTheSecondPressOfADoubleClickIntoADoubleClickMessage) {
  EXPECT_TRUE(GetClassLongPtrA(watch.handle(), GCL_STYLE) & CS_DBLCLKS);
}

TEST_F(StopwatchWindow, CarriesTheApplicationIconInBothSizes) {
  struct Row {
    WPARAM which;
    int widthMetric;
  };
  for (const Row& row : {Row{ICON_BIG, SM_CXICON}, Row{ICON_SMALL, SM_CXSMICON}}) {
    SCOPED_TRACE(row.which == ICON_BIG ? "big" : "small");
    auto icon = reinterpret_cast<HICON>(SendMessageA(watch.handle(), WM_GETICON, row.which, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, GetSystemMetrics(row.widthMetric));
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

TEST(FormWindowOpening, LoadsTheFormOnItsHiddenWindowThenShowsIt) {
  ProbeForm probe;
  HWND handleAtLoad = nullptr;
  bool visibleAtLoad = true;
  probe.form.Load = [&] {
    handleAtLoad = static_cast<HWND>(probe.form.hWnd());
    visibleAtLoad = IsWindowVisible(handleAtLoad);
  };
  ASSERT_TRUE(forms::Open(probe.form, probe.window));
  EXPECT_NE(handleAtLoad, nullptr);
  EXPECT_EQ(handleAtLoad, probe.window.handle());
  EXPECT_FALSE(visibleAtLoad);
  EXPECT_TRUE(IsWindowVisible(probe.window.handle()));
}

// A form that ends from a handler ends the event loop, not the process: forms::Run returns the status.
TEST(FormWindowEnding, EndFromAHandlerReturnsFromRunWithStatusZero) {
  ProbeForm probe;
  probe.form.Load = [&] { probe.timer.setEnabled(true); };
  probe.timer.Tick = [&] { probe.form.end(); };
  EXPECT_EQ(forms::Run(probe.form, probe.window), 0);
  EXPECT_FALSE(IsWindowVisible(probe.window.handle()));
}

}  // namespace
