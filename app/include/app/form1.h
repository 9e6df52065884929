#pragma once

#include "user32/user32.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/mouse.h"
#include "forms/timer.h"
#include "timekeeping/elapsed_count.h"

namespace app {

// The program's only window: the stopwatch face with its displays, hot spots and tick timer.
class Form1 : public forms::Form {
 public:
  Form1();

  forms::Label lblmin;
  forms::Label lblsec;
  forms::Label lblmilsec;
  forms::Label cmdstart;
  forms::Label cmdreset;
  forms::Label Label1;
  forms::Timer Timer;

  timekeeping::CounterDisplays displays() { return {lblmin, lblsec, lblmilsec}; }

  void Form_Load();
  void Form_MouseDown(forms::MouseButton button, int shift, int x, int y);
  void Label1_Click();

 private:
  void ApplyColourKey();
  HWND hWnd() const { return static_cast<HWND>(Form::hWnd()); }
};

}  // namespace app
