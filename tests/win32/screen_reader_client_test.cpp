// The Windows program as a screen reader in another process reaches it: started on its own, found by its
// window, walked and operated through the IAccessible that Active Accessibility carries across processes.
//
// usage: screen_reader_client_tests.exe PATH-TO-stopwatch.exe [GoogleTest arguments]

#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/form1_spec.h"
#include "product.h"
#include "tests/win32/accessible_child.h"
#include "tests/win32/control_children.h"

namespace {

std::string gProgram;

constexpr DWORD kPatienceMs = 20'000;  // nothing waits this long on success
constexpr long kTicks = ChildIdOf("lblmilsec"), kStartStop = ChildIdOf("cmdstart"),
               kReset = ChildIdOf("cmdreset"), kClose = ChildIdOf("Label1");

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
  void SetUp() override { start(); }

  void start() {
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
      while ((found = FindWindowExA(nullptr, found, STOPWATCH_WINDOW_CLASS, "Form1"))) {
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

TEST_F(StopwatchProcess, TheWindowGivesALabelsChildrenWithRolesNamesAndValuesAndTheAlert) {
  EXPECT_EQ(RoleOf(accessible, CHILDID_SELF), ROLE_SYSTEM_WINDOW);
  EXPECT_EQ(name(CHILDID_SELF), "Split Second");
  long count = 0;
  ASSERT_EQ(accessible->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, kAlert);
  long id = 0;
  for (const ChildAtStart& child : ChildrenAtStart()) {
    SCOPED_TRACE(child.name);
    ++id;
    EXPECT_EQ(RoleOf(accessible, id), child.role);
    EXPECT_EQ(name(id), child.name);
    EXPECT_EQ(value(id), child.value);
  }
  EXPECT_EQ(RoleOf(accessible, kAlert), ROLE_SYSTEM_ALERT);
  EXPECT_EQ(name(kAlert), "");
  EXPECT_EQ(value(kAlert), std::nullopt);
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

// What the program says in the user's interface language (Wine takes it from LANG: the test runs once in
// each language, tests/win32/CMakeLists.txt): the window's description, the children's names and what the
// first click and a reset announce. The product's name stays as it is.
struct SpokenRow {
  const char* language;  // as Windows names it
  const char* description;
  std::vector<std::string> names;      // the displays at 0, then the pushers
  std::vector<std::string> announced;  // the first click, a reset
};

const SpokenRow kSpoken[] = {
    {"en-US",
     "stopwatch",
     {"0 minutes", "0 seconds", "0 ticks", "Start/Stop", "Reset", "Close"},
     {"Ready", "Reset to zero"}},
    {"de-DE",
     "Stoppuhr",
     {"0 Minuten", "0 Sekunden", "0 Ticks", "Start/Stopp", "Zurücksetzen", "Schließen"},
     {"Bereit", "Auf null zurückgesetzt"}},
    {"es-ES",
     "cronómetro",
     {"0 minutos", "0 segundos", "0 tics", "Iniciar/Detener", "Poner a cero", "Cerrar"},
     {"Listo", "Puesto a cero"}},
    {"fr-FR",
     "chronomètre",
     {"0 minute", "0 seconde", "0 tic", "Démarrer/Arrêter", "Remettre à zéro", "Fermer"},
     {"Prêt", "Remis à zéro"}},
    {"it-IT",
     "cronometro",
     {"0 minuti", "0 secondi", "0 tick", "Avvia/Ferma", "Azzera", "Chiudi"},
     {"Pronto", "Azzerato"}},
    {"nl-NL",
     "stopwatch",
     {"0 minuten", "0 seconden", "0 tikken", "Starten/Stoppen", "Op nul zetten", "Sluiten"},
     {"Klaar", "Op nul gezet"}},
    {"pl-PL",
     "stoper",
     {"0 minut", "0 sekund", "0 tyknięć", "Start/Stop", "Zeruj", "Zamknij"},
     {"Gotowe", "Wyzerowano"}},
    {"pt-BR",
     "cronômetro",
     {"0 minuto", "0 segundo", "0 tique", "Iniciar/Parar", "Zerar", "Fechar"},
     {"Pronto", "Zerado"}},
    {"ru-RU",
     "секундомер",
     {"0 минут", "0 секунд", "0 тиков", "Старт/Стоп", "Сброс", "Закрыть"},
     {"Готово", "Обнулено"}},
    {"ja-JP",
     "ストップウォッチ",
     {"0 分", "0 秒", "0 ティック", "開始/停止", "リセット", "閉じる"},
     {"準備完了", "ゼロに戻しました"}},
    {"zh-CN", "秒表", {"0 分", "0 秒", "0 滴答", "开始/停止", "归零", "关闭"}, {"就绪", "已归零"}},
};

std::string UserInterfaceLanguage() {
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), wide, LOCALE_NAME_MAX_LENGTH, 0) <=
      0)
    return "";
  std::string name;
  for (const wchar_t* c = wide; *c; ++c) name += static_cast<char>(*c);
  return name;
}

TEST_F(StopwatchProcess, SpeaksTheUsersInterfaceLanguage) {
  const std::string language = UserInterfaceLanguage();
  const SpokenRow* row = nullptr;
  for (const SpokenRow& spoken : kSpoken)
    if (language == spoken.language) row = &spoken;
  ASSERT_NE(row, nullptr) << "no expected row for the user interface language " << language;
  EXPECT_EQ(name(CHILDID_SELF), "Split Second");
  EXPECT_EQ(Ask(accessible, &IAccessible::get_accDescription, CHILDID_SELF), row->description);
  std::vector<std::string> names;
  for (long id = 1; id <= 6; ++id) names.push_back(name(id).value_or("(none)"));
  EXPECT_EQ(names, row->names);
  std::vector<std::string> announced;
  for (const long pusher : {kStartStop, kReset}) {
    const std::optional<std::string> before = name(kAlert);
    ASSERT_TRUE(press(pusher));
    EXPECT_TRUE(WaitUntil([&] { return name(kAlert) != before; }));
    announced.push_back(name(kAlert).value_or("(none)"));
  }
  EXPECT_EQ(announced, row->announced);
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

// The display's dpi for the programs started from now on, as the Display settings write it; the prefix's own
// is put back when done.
class SystemDpiSetting {
 public:
  explicit SystemDpiSetting(DWORD dpi) {
    DWORD size = sizeof before_;
    had_ = RegGetValueA(HKEY_CURRENT_USER, kKey, "LogPixels", RRF_RT_REG_DWORD, nullptr, &before_, &size) ==
           ERROR_SUCCESS;
    set_ =
        RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi) == ERROR_SUCCESS;
  }
  ~SystemDpiSetting() {
    if (had_)
      RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "LogPixels", REG_DWORD, &before_, sizeof before_);
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, "LogPixels");
  }
  bool set() const { return set_; }

 private:
  static constexpr const char* kKey = "Control Panel\\Desktop";
  DWORD before_ = 0;
  bool had_ = false, set_ = false;
};

// Started at 96, 144 and 192 dpi: in the screen pixels of GetWindowRect, where the program draws each
// control, a form coordinate x at round(x * dpi / 96), is where the reader finds it.
class StopwatchProcessAtDpi : public StopwatchProcess, public testing::WithParamInterface<DWORD> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dpi_.set()) << "cannot write the display's dpi";
    start();
  }
  long device(long form) const { return MulDiv(form, static_cast<int>(GetParam()), 96); }  // halves up

  SystemDpiSetting dpi_{GetParam()};
};

TEST_P(StopwatchProcessAtDpi, EachChildLiesOnItsDrawnBoxAndIsHitThere) {
  RECT frame;
  ASSERT_TRUE(GetWindowRect(window, &frame));
  const forms::Size form = app::kForm1Spec.clientSize;
  ASSERT_EQ((std::vector<long>{frame.right - frame.left, frame.bottom - frame.top}),
            (std::vector<long>{device(form.width), device(form.height)}))
      << "the program is not drawn for " << GetParam() << " dpi";
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(accessible->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ((std::vector{left, top, width, height}),
            (std::vector<long>{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}));
  long id = 0;
  for (const forms::LabelSpec& label : app::kLabelTable) {
    SCOPED_TRACE(label.name);
    ++id;
    const forms::Rect& box = label.box;
    const std::vector<long> drawn{frame.left + device(box.left), frame.top + device(box.top),
                                  device(box.left + box.width) - device(box.left),
                                  device(box.top + box.height) - device(box.top)};
    ASSERT_EQ(accessible->accLocation(&left, &top, &width, &height, Child(id)), S_OK);
    EXPECT_EQ((std::vector{left, top, width, height}), drawn);
    const POINT corners[] = {{drawn[0], drawn[1]}, {drawn[0] + drawn[2] - 1, drawn[1] + drawn[3] - 1}};
    for (const POINT corner : corners) {
      VARIANT hit;
      VariantInit(&hit);
      ASSERT_EQ(accessible->accHitTest(corner.x, corner.y, &hit), S_OK);
      EXPECT_EQ(hit.vt, VT_I4);
      EXPECT_EQ(hit.lVal, id) << "at its drawn corner " << corner.x << ", " << corner.y;
    }
    VARIANT beside;
    VariantInit(&beside);
    ASSERT_EQ(accessible->accHitTest(drawn[0] - 1, drawn[1], &beside), S_OK);
    EXPECT_NE(beside.lVal, id) << "just left of its drawn box";
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, StopwatchProcessAtDpi, testing::Values(96u, 144u, 192u));

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // As a screen reader is: aware of each monitor's dpi, so that window places are the screen's own pixels.
  using SetAwareness = BOOL(WINAPI*)(HANDLE);
  if (const auto setAwareness = reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext"))))
    setAwareness(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-stopwatch.exe\n", argv[0]);
    return 2;
  }
  gProgram = argv[1];
  if (gProgram.size() > 1 && gProgram[0] == '/') gProgram = "Z:" + gProgram;  // a Linux path, under Wine
  return RUN_ALL_TESTS();
}
