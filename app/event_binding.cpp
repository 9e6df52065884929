#include "app/event_binding.h"

#include <string_view>

#include "app/control_table.h"
#include "app/form1.h"
#include "app/form1_spec.h"
#include "app/row_check.h"
#include "timekeeping/elapsed_count.h"
#include "timekeeping/run_control.h"

namespace app {

struct BindingToNoControl;  // what the compiler names a binding to a control the form does not have

namespace {

using Args = forms::MouseDownArgs;

enum class Event { Load, MouseDown, Click, Change, Tick };

// One row of the event binding table: which handler runs for which event of which control.
struct EventBinding {
  const char* source;  // a control's name, or the form's title for the form itself
  Event event;
  void (*handler)(Form1& form, const Args& args);
};

constexpr EventBinding kEventBindings[] = {
    {"Form1", Event::Load, [](Form1& f, const Args&) { f.Form_Load(); }},
    {"Form1", Event::MouseDown,
     [](Form1& f, const Args& a) { f.Form_MouseDown(a.button, a.shift, a.position.x, a.position.y); }},
    {"Label1", Event::Click, [](Form1& f, const Args&) { f.Label1_Click(); }},
    {"cmdreset", Event::Click, [](Form1& f, const Args&) { timekeeping::cmdreset_Click(f.displays()); }},
    {"cmdstart", Event::Click,
     [](Form1& f, const Args&) { timekeeping::cmdstart_Click(f.cmdstart, f.Timer); }},
    {"lblsec", Event::Change, [](Form1& f, const Args&) { timekeeping::lblsec_Change(f.displays()); }},
    {"Timer", Event::Tick, [](Form1& f, const Args&) { timekeeping::Timer_Timer(f.displays()); }},
};

consteval bool NamesAControl(const EventBinding& row) {
  switch (row.event) {
    case Event::Load:
    case Event::MouseDown:
      return std::string_view(row.source) == kForm1Spec.title;
    case Event::Click:
    case Event::Change:
      return HasRow(kLabelTable, row.source);
    case Event::Tick:
      return HasRow(kTimerTable, row.source);
  }
  return false;
}

static_assert(
    RowCheck<FirstRowThat(
                 kEventBindings, [](const EventBinding& row) consteval { return !NamesAControl(row); },
                 [](const EventBinding& row) consteval { return row.source; }),
             BindingToNoControl>::kPassed);

void Bind(Form1& form, const EventBinding& row) {
  const auto run = [&form, handler = row.handler] { handler(form, {}); };
  switch (row.event) {
    case Event::Load:
      form.Load = run;
      return;
    case Event::MouseDown:
      form.MouseDown = [&form, handler = row.handler](const Args& args) { handler(form, args); };
      return;
    case Event::Click:
    case Event::Change: {
      forms::Label& label = *form.findLabel(row.source);  // checked while compiling: a row, with its member
      (row.event == Event::Click ? label.Click : label.Change) = run;
      return;
    }
    case Event::Tick: {
      form.findTimer(row.source)->Tick = run;
      return;
    }
  }
}

}  // namespace

void BindEvents(Form1& form) {
  for (const EventBinding& row : kEventBindings) Bind(form, row);
}

}  // namespace app
