#pragma once

#include <string>

#include "app/event_binding.h"
#include "app/form1.h"
#include "tests/unit/fake_host.h"

// The real form with its real event bindings on a host without a window.
struct Stopwatch {
  Stopwatch() { app::BindEvents(form); }

  // "minutes seconds ticks", as the three displays show them.
  std::string shown() const {
    return form.lblmin.text() + " " + form.lblsec.text() + " " + form.lblmilsec.text();
  }
  void show(const char* minutes, const char* seconds, const char* ticks) {
    form.lblmin.setText(minutes);
    form.lblsec.setText(seconds);
    form.lblmilsec.setText(ticks);
  }
  void click(const forms::Label& label) {
    const forms::Point centre{label.box().left + label.box().width / 2,
                              label.box().top + label.box().height / 2};
    form.mousePressed(forms::MouseButton::Left, forms::kNoShift, centre);
    form.mouseReleased(forms::MouseButton::Left, centre);
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) form.Timer.tick();
  }

  app::Form1 form;
  FakeHost host{form};
};
