#pragma once

#include <windows.h>

#include <vector>

#include "forms/form.h"
#include "forms/mouse.h"
#include "forms/timer.h"
#include "hosts/win32/form_window.h"

// A small form of the tests' own on the program's artwork: one slow timer, so a test can keep the thread busy
// for several of its intervals, and handlers that record what reaches them.
struct ProbeForm {
  static constexpr int kTimerIntervalMs = 500;

  ProbeForm() {
    form.MouseDown = [this](const forms::MouseDownArgs& args) { mouseDowns.push_back(args); };
    timer.Tick = [this] { ++ticks; };
  }

  forms::Form form{{"Probe", {96, 64}, "skin", "appicon"}};
  forms::Timer timer{form, {"Timer", kTimerIntervalMs}};
  std::vector<forms::MouseDownArgs> mouseDowns;
  int ticks = 0;
  win32_host::FormWindow window{form, GetModuleHandleA(nullptr)};  // last: it reads the form's timers
};
