#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/control_table.h"
#include "app/form1_spec.h"
#include "app/row_check.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/mouse.h"
#include "forms/timer.h"
#include "timekeeping/elapsed_count.h"

// The form's labels: one member for each row of the control table, named as the row and built from it.
// clang-format off
#define STOPWATCH_FORM1_LABELS(LABEL) \
  LABEL(lblmin) LABEL(lblsec) LABEL(lblmilsec) LABEL(cmdstart) LABEL(cmdreset) LABEL(Label1)
// clang-format on
#define STOPWATCH_LABEL_MEMBER(name) forms::Label name{*this, LabelNamed(#name)};

namespace app {

// The program's only window: the stopwatch face with its displays, hot spots and tick timer.
class Form1 : public forms::Form {
 public:
  Form1() : Form(kForm1Spec) { announceClicks(kClickAnnouncements); }

  STOPWATCH_FORM1_LABELS(STOPWATCH_LABEL_MEMBER)
  forms::Timer Timer{*this, TimerNamed("Timer")};

  timekeeping::CounterDisplays displays() { return {lblmin, lblsec, lblmilsec}; }

  void Form_Load();
  void Form_MouseDown(forms::MouseButton button, int shift, int x, int y);
  void Label1_Click();

 private:
  void ApplyColourKey();
};
#undef STOPWATCH_LABEL_MEMBER

// A row without a member would have no label to show it or to run its bound events.
struct NoMemberOfForm1;
#define STOPWATCH_LABEL_NAME(name) #name,
inline constexpr std::string_view kForm1Members[] = {STOPWATCH_FORM1_LABELS(STOPWATCH_LABEL_NAME)};
#undef STOPWATCH_LABEL_NAME
static_assert(RowCheck<FirstRowThat(
                           kLabelTable, [](const forms::LabelSpec& row) consteval {
                             return std::find(std::begin(kForm1Members), std::end(kForm1Members), row.name) ==
                                    std::end(kForm1Members);
                           }),
                       NoMemberOfForm1>::kPassed);

}  // namespace app
