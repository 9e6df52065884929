// The Windows program as a screen reader in another process reaches it: started on its own, found by its
// window, walked and operated through the IAccessible that Active Accessibility carries across processes.
//
// usage: screen_reader_client_tests.exe PATH-TO-stopwatch.exe [GoogleTest arguments]

#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/win32/accessible_child.h"

namespace {

std::string gProgram;

constexpr DWORD kPatienceMs = 20'000;  // nothing waits this long on success
constexpr long kTicks = 3, kStartStop = 4, kClose = 6;

long RoleOf(IAccessible* accessible, long id) {
  VARIANT role;
  VariantInit(&role);
  return accessible->get_accRole(Child(id), &role) == S_OK && role.vt == VT_I4 ? role.lVal : 0;
}

bool WaitUntil(const std::function<bool()>& done) {
  const ULONGLONG end = GetTickCount64() + kPatienceMs;
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(20);
  }
  return true;
}

// The program in a process of its own, and its window's IAccessible as a screen reader gets it.
class StopwatchProcess : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    std::string command = '"' + gProgram + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << "cannot start " << gProgram;
    CloseHandle(process.hThread);
    ASSERT_TRUE(WaitUntil([&] {
      HWND found = nullptr;
      while ((found = FindWindowExA(nullptr, found, "StopwatchForm", "Form1"))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == process.dwProcessId && IsWindowVisible(found)) return (window = found) != nullptr;
      }
      return false;
    })) << "the stopwatch's window did not appear";
    ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
  }

  void TearDown() override {
    if (accessible) accessible->Release();
    if (process.hProcess) {
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
      CloseHandle(process.hProcess);
    }
    CoUninitialize();
  }

  std::optional<std::string> name(long id) { return Ask(accessible, &IAccessible::get_accName, id); }
  std::optional<std::string> value(long id) { return Ask(accessible, &IAccessible::get_accValue, id); }
  bool press(long id) { return accessible->accDoDefaultAction(Child(id)) == S_OK; }

  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  IAccessible* accessible = nullptr;
};

struct ChildRow {
  long role;
  const char* name;
  std::optional<std::string> value;
};

TEST_F(StopwatchProcess, TheWindowGivesItsSixChildrenWithRolesNamesAndValuesAndTheAlert) {
  EXPECT_EQ(RoleOf(accessible, CHILDID_SELF), ROLE_SYSTEM_WINDOW);
  EXPECT_EQ(name(CHILDID_SELF), "Split Second");
  long count = 0;
  ASSERT_EQ(accessible->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, 7);
  const ChildRow rows[] = {
      {ROLE_SYSTEM_STATICTEXT, "0 minutes", "0"},      {ROLE_SYSTEM_STATICTEXT, "0 seconds", "0"},
      {ROLE_SYSTEM_STATICTEXT, "0 ticks", "0"},        {ROLE_SYSTEM_PUSHBUTTON, "Start/Stop", std::nullopt},
      {ROLE_SYSTEM_PUSHBUTTON, "Reset", std::nullopt}, {ROLE_SYSTEM_PUSHBUTTON, "Close", std::nullopt},
      {ROLE_SYSTEM_ALERT, "", std::nullopt},
  };
  for (long id = 1; id <= 7; ++id) {
    SCOPED_TRACE(rows[id - 1].name);
    EXPECT_EQ(RoleOf(accessible, id), rows[id - 1].role);
    EXPECT_EQ(name(id), rows[id - 1].name);
    EXPECT_EQ(value(id), rows[id - 1].value);
  }
}

TEST_F(StopwatchProcess, TheStartStopDefaultActionTwiceStartsTheCount) {
  ASSERT_TRUE(press(kStartStop));
  ASSERT_TRUE(WaitUntil([&] { return name(kStartStop) == "Start"; }));
  Sleep(300);  // apart, and long enough for a dozen ticks were the count running
  EXPECT_EQ(value(kTicks), "0") << "the first press only shows Start";
  ASSERT_TRUE(press(kStartStop));
  EXPECT_TRUE(WaitUntil([&] { return name(kStartStop) == "Stop"; }));
  EXPECT_TRUE(WaitUntil([&] { return value(kTicks) != "0"; })) << "the tick display moves while counting";
}

TEST_F(StopwatchProcess, TheCloseDefaultActionEndsTheProgramWithStatus0) {
  // The program ends at once once the call has returned, which may be before the call's reply has left it;
  // what counts is that it ends, and how.
  accessible->accDoDefaultAction(Child(kClose));
  ASSERT_EQ(WaitForSingleObject(process.hProcess, kPatienceMs), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  EXPECT_EQ(status, 0u);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-stopwatch.exe\n", argv[0]);
    return 2;
  }
  gProgram = argv[1];
  if (gProgram.size() > 1 && gProgram[0] == '/') gProgram = "Z:" + gProgram;  // a Linux path, under Wine
  return RUN_ALL_TESTS();
}
