// A Windows helper for the installer test, which reads and drives the installer's pages as a user would.
//   installer_dialog texts TITLE            prints the text of each control of the visible windows whose
//                                           title begins with TITLE (a page may add its own name to it)
//   installer_dialog press TITLE ID [TEXT]  clicks the button with control id ID in the first such window
//                                           (the first that also shows TEXT, when given: a message box has
//                                           the installer's title too)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Wide, and sent rather than asked of the system: a rich-edit control tells its text only so.
std::string TextOf(HWND control) {
  wchar_t text[8192];
  if (SendMessageW(control, WM_GETTEXT, sizeof text / sizeof *text, reinterpret_cast<LPARAM>(text)) <= 0)
    return {};
  char utf8[4 * sizeof text / sizeof *text];
  return WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr) > 0 ? utf8 : "";
}

BOOL CALLBACK CollectText(HWND control, LPARAM lParam) {
  if (IsWindowVisible(control))
    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(TextOf(control));
  return TRUE;
}

std::vector<std::string> ControlTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

struct Search {
  const char* title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  char title[256];
  if (IsWindowVisible(window) && GetWindowTextA(window, title, sizeof title) > 0 &&
      std::strncmp(title, search->title, std::strlen(search->title)) == 0)
    search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> WindowsTitled(const char* title) {
  Search search{title, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool Shows(HWND window, const char* wanted) {
  for (const std::string& text : ControlTexts(window))
    if (text.find(wanted) != std::string::npos) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "texts") == 0) {
    const std::vector<HWND> windows = WindowsTitled(argv[2]);
    for (HWND window : windows)
      for (const std::string& text : ControlTexts(window))
        if (!text.empty()) std::printf("%s\n", text.c_str());
    return windows.empty() ? 1 : 0;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "press") == 0) {
    for (HWND window : WindowsTitled(argv[2])) {
      if (argc == 5 && !Shows(window, argv[4])) continue;
      HWND button = GetDlgItem(window, std::atoi(argv[3]));
      if (!button || !IsWindowEnabled(button)) return 1;
      SendMessageA(button, BM_CLICK, 0, 0);
      return 0;
    }
    return 1;
  }
  std::fprintf(stderr, "usage: installer_dialog texts TITLE | press TITLE ID [TEXT]\n");
  return 2;
}
