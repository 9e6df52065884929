// The stopwatch as a screen reader sees it through Microsoft Active Accessibility: the real form in the real
// host, reached as a screen reader reaches it, with AccessibleObjectFromWindow.

#include <gtest/gtest.h>
#include <oleacc.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/win32/accessible_child.h"
#include "tests/win32/control_children.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/open_stopwatch.h"
#include "translations/messages.h"

namespace {

constexpr long kMinutes = ChildIdOf("lblmin"), kSeconds = ChildIdOf("lblsec"),
               kTicks = ChildIdOf("lblmilsec"), kStartStop = ChildIdOf("cmdstart"),
               kReset = ChildIdOf("cmdreset");

struct Seen {
  long role = 0;
  std::optional<std::string> name, value, action;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  const auto text = [](const std::optional<std::string>& s) {
    return s ? '"' + *s + '"' : std::string("none");
  };
  *out << "role " << seen.role << ", name " << text(seen.name) << ", value " << text(seen.value)
       << ", action " << text(seen.action);
}

Seen SeenOf(IAccessible* accessible, long id) {
  Seen seen;
  seen.name = Ask(accessible, &IAccessible::get_accName, id);
  seen.value = Ask(accessible, &IAccessible::get_accValue, id);
  seen.action = Ask(accessible, &IAccessible::get_accDefaultAction, id);
  VARIANT role;
  VariantInit(&role);
  if (accessible->get_accRole(Child(id), &role) == S_OK && role.vt == VT_I4) seen.role = role.lVal;
  return seen;
}

// Window events as an out-of-context screen reader receives them, from the host's own loop.
std::vector<std::pair<DWORD, long>>* gEvents = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
  if (gEvents && object == OBJID_CLIENT) gEvents->emplace_back(event, child);
}

// Alerts as a screen reader reads them when the event comes, from the object the event names: its name, or
// what it is where it is no alert.
std::vector<std::string>* gAlerts = nullptr;

void CALLBACK OnAlert(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  IAccessible* alert = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (!gAlerts) return;
  if (AccessibleObjectFromEvent(window, object, child, &alert, &id) != S_OK) {
    gAlerts->push_back("(no object for child " + std::to_string(child) + ")");
    return;
  }
  VARIANT role;
  VariantInit(&role);
  const bool isAlert =
      alert->get_accRole(id, &role) == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_ALERT;
  gAlerts->push_back(isAlert ? Ask(alert, &IAccessible::get_accName, id.lVal).value_or("(no name)")
                             : "(child " + std::to_string(child) + ", no alert)");
  alert->Release();
}

class AccessibleStopwatch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(watch.opened());
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(AccessibleObjectFromWindow(watch.handle(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&window)),
              S_OK);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (window) window->Release();
    CoUninitialize();
  }

  std::optional<std::string> name(long id) { return SeenOf(window, id).name; }
  bool press(long id) { return window->accDoDefaultAction(Child(id)) == S_OK; }
  std::vector<std::pair<DWORD, long>> eventsOf(DWORD event) const {
    std::vector<std::pair<DWORD, long>> found;
    for (const auto& seen : events)
      if (seen.first == event) found.push_back(seen);
    return found;
  }
  long count(DWORD event, long child) const {
    long n = 0;
    for (const auto& seen : events) n += seen == std::pair{event, child};
    return n;
  }

  OpenStopwatch watch;
  IAccessible* window = nullptr;
  std::vector<std::pair<DWORD, long>> events;
};

TEST_F(AccessibleStopwatch, TheClientAreaIsTheWindowWithALabelsSimpleChildrenAndTheAlert) {
  EXPECT_EQ(SeenOf(window, CHILDID_SELF),
            (Seen{ROLE_SYSTEM_WINDOW, "Split Second", std::nullopt, std::nullopt}));
  EXPECT_EQ(Ask(window, &IAccessible::get_accDescription, CHILDID_SELF), "stopwatch");
  long count = 0;
  ASSERT_EQ(window->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, kAlert);
  std::vector<VARIANT> children(static_cast<std::size_t>(kAlert));
  long obtained = 0;
  ASSERT_TRUE(SUCCEEDED(AccessibleChildren(window, 0, kAlert, children.data(), &obtained)));
  ASSERT_EQ(obtained, kAlert);
  for (long i = 0; i < obtained; ++i) {
    EXPECT_EQ(children[static_cast<std::size_t>(i)].vt, VT_I4);
    EXPECT_EQ(children[static_cast<std::size_t>(i)].lVal, i + 1);
  }
}

TEST_F(AccessibleStopwatch, EachChildHasItsRoleNameValueAndAction) {
  long id = 0;
  for (const ChildAtStart& child : ChildrenAtStart())
    EXPECT_EQ(SeenOf(window, ++id), (Seen{child.role, child.name, child.value, child.action}))
        << "child " << id;
  watch.show("12", "34", "56");
  EXPECT_EQ(SeenOf(window, kMinutes).value, "12") << "always the display's current text";
  EXPECT_EQ(SeenOf(window, kMinutes).name, "12 minutes") << "read as its count";
  EXPECT_EQ(SeenOf(window, kTicks).value, "56");
  watch.show("1", "1", "1");
  EXPECT_EQ(SeenOf(window, kSeconds).name, "1 second");
  EXPECT_EQ(SeenOf(window, kAlert), (Seen{ROLE_SYSTEM_ALERT, "", std::nullopt, std::nullopt}))
      << "the alert, named by nothing until something is announced";
  VARIANT state;
  VariantInit(&state);
  ASSERT_EQ(window->get_accState(Child(kAlert), &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_INVISIBLE) << "never drawn";
  long left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(window->accLocation(&left, &top, &width, &height, Child(kAlert)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(SeenOf(window, kAlert + 1), Seen{}) << "there is no child after the alert";
}

// At each dpi, in the screen pixels of GetWindowRect, where the window draws each box: a form coordinate x at
// round(x * dpi / 96).
class AccessibleStopwatchAtDpi : public AccessibleStopwatch, public testing::WithParamInterface<int> {};

TEST_P(AccessibleStopwatchAtDpi, EachChildLiesOnItsDrawnBoxOnTheScreenAndIsFoundThere) {
  const int dpi = GetParam();
  SIZE asked{};
  SendMessageA(watch.handle(), 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi, reinterpret_cast<LPARAM>(&asked));
  RECT suggested{0, 0, asked.cx, asked.cy};
  SendMessageA(watch.handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  const win32_host::DisplayScale scale{dpi};
  ASSERT_EQ(watch.window().scale().dpi, dpi);
  RECT frame;
  GetWindowRect(watch.handle(), &frame);  // no frame: the client area is the whole window
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(window->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ((std::vector{left, top, width, height}),
            (std::vector<long>{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}));
  long id = 0;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    SCOPED_TRACE(row.name);
    ++id;
    const forms::Rect drawn = scale.toDevice(row.box);
    ASSERT_EQ(window->accLocation(&left, &top, &width, &height, Child(id)), S_OK);
    EXPECT_EQ((std::vector{left, top, width, height}),
              (std::vector<long>{frame.left + drawn.left, frame.top + drawn.top, drawn.width, drawn.height}));
    const POINT corners[] = {{left, top}, {left + width - 1, top + height - 1}};
    for (const POINT corner : corners) {
      VARIANT hit;
      VariantInit(&hit);
      ASSERT_EQ(window->accHitTest(corner.x, corner.y, &hit), S_OK);
      EXPECT_EQ(hit.vt, VT_I4);
      EXPECT_EQ(hit.lVal, id) << "at " << corner.x << ", " << corner.y;
    }
    VARIANT beside;
    VariantInit(&beside);
    ASSERT_EQ(window->accHitTest(left - 1, top, &beside), S_OK);
    EXPECT_NE(beside.lVal, id) << "just left of its drawn box";
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, AccessibleStopwatchAtDpi, testing::Values(96, 144, 192));

TEST_F(AccessibleStopwatch, TheStartStopDefaultActionTwiceStartsTheCount) {
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return name(kStartStop) == "Start"; }));
  EXPECT_FALSE(watch.ticksWithin(250)) << "the first press only shows Start";
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return name(kStartStop) == "Stop"; }));
  ASSERT_TRUE(watch.pumpTicks(3));
  EXPECT_EQ(SeenOf(window, kTicks).value, watch.label("lblmilsec").text());
  EXPECT_NE(watch.label("lblmilsec").text(), "0");
}

TEST_F(AccessibleStopwatch, TheResetDefaultActionZeroesTheDisplays) {
  watch.show("1", "2", "3");
  ASSERT_TRUE(press(kReset));
  EXPECT_TRUE(PumpMessagesUntil(watch.window(), [&] { return watch.shown() == "0 0 0"; }));
}

TEST_F(AccessibleStopwatch, TheWindowAndTheDisplaysHaveNoDefaultAction) {
  for (const long id : std::initializer_list<long>{CHILDID_SELF, kMinutes, kSeconds, kTicks})
    EXPECT_EQ(window->accDoDefaultAction(Child(id)), DISP_E_MEMBERNOTFOUND) << "child " << id;
  EXPECT_EQ(window->accDoDefaultAction(Child(kAlert)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(window->accDoDefaultAction(Child(kAlert + 1)), E_INVALIDARG);
  // The close action ends this process: the accessibility client test runs it on the program.
}

TEST_F(AccessibleStopwatch, WhileCountingOnlyTheSecondsAndMinutesTellTheirChangesOncePerChange) {
  gEvents = &events;
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                             &OnWinEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  watch.show("0", "59", "50");
  HandleReadyEvents(watch.window());
  events.clear();

  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(
      PumpMessagesUntil(watch.window(), [&] { return count(EVENT_OBJECT_NAMECHANGE, kStartStop) == 1; }));
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(watch.pumpTicks(11 + 61 + 5));  // the carry into the minutes, one more seconds step and a bit
  ASSERT_EQ(watch.shown(), "1 1 5");
  PumpMessagesFor(watch.window(), 100);  // for the last events to arrive
  UnhookWinEvent(hook);
  gEvents = nullptr;

  EXPECT_EQ(count(EVENT_OBJECT_NAMECHANGE, kStartStop), 2) << "Start, then Stop";
  EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE, kTicks), 0) << "the tick display is read on demand only";
  EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE, kSeconds), 2) << "once for the carry (never its 60), once for 1";
  EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE, kMinutes), 1);
}

// A screen reader speaks an alert though nothing has the focus: the first press, which only shows the word,
// starting and stopping the count and a reset raise one each, and the count raises none.
TEST_F(AccessibleStopwatch, TheFirstPressAStartAStopAndAResetAreEachAnnouncedOnceAsAnAlert) {
  std::vector<std::string> alerts;
  gAlerts = &alerts;
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, &OnAlert,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);

  ASSERT_TRUE(press(kStartStop));  // shows Start only
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return alerts.size() == 1; }));
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return alerts.size() == 2; }));
  ASSERT_TRUE(watch.pumpTicks(3));
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return alerts.size() == 3; }));
  ASSERT_TRUE(press(kReset));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return alerts.size() == 4; }));
  PumpMessagesFor(watch.window(), 100);  // for anything late
  UnhookWinEvent(hook);
  gAlerts = nullptr;
  EXPECT_EQ(alerts, (std::vector<std::string>{"Ready", "Started", "Stopped", "Reset to zero"}));
}

// The host passes on the form's language: a count's name in Polish takes each of the language's three plural
// forms, and the alert says the announcement in Polish.
TEST_F(AccessibleStopwatch, ACountsNameAndAnAlertComeInTheFormsLanguage) {
  watch.form().setMessages(translations::Messages::ForLanguages({"pl_PL"}));
  std::vector<std::string> seconds;
  for (const char* count : {"1", "2", "5", "22"}) {
    watch.show("0", count, "0");
    seconds.push_back(name(kSeconds).value_or("(none)"));
  }
  EXPECT_EQ(seconds, (std::vector<std::string>{"1 sekunda", "2 sekundy", "5 sekund", "22 sekundy"}));
  std::vector<std::string> alerts;
  gAlerts = &alerts;
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, &OnAlert,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  ASSERT_TRUE(press(kReset));
  ASSERT_TRUE(PumpMessagesUntil(watch.window(), [&] { return alerts.size() == 1; }));
  UnhookWinEvent(hook);
  gAlerts = nullptr;
  EXPECT_EQ(alerts, std::vector<std::string>{"Wyzerowano"});
}

}  // namespace
