// A Windows helper for the installer test, which reads and drives the installer's pages as a user would.
//   installer_dialog texts TITLE       prints the text of each control of the visible windows whose title
//                                      begins with TITLE (a page may add its own name to it)
//   installer_dialog press TITLE ID    clicks the button with control id ID in the first such window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

BOOL CALLBACK PrintText(HWND control, LPARAM) {
  // Wide, and sent rather than asked of the system: a rich-edit control tells its text only so.
  wchar_t text[8192];
  if (!IsWindowVisible(control) ||
      SendMessageW(control, WM_GETTEXT, sizeof text / sizeof *text, reinterpret_cast<LPARAM>(text)) <= 0)
    return TRUE;
  char utf8[4 * sizeof text / sizeof *text];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr) > 0)
    std::printf("%s\n", utf8);
  return TRUE;
}

struct Search {
  const char* title;
  bool print;
  HWND found;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  char title[256];
  if (!IsWindowVisible(window) || GetWindowTextA(window, title, sizeof title) <= 0 ||
      std::strncmp(title, search->title, std::strlen(search->title)) != 0)
    return TRUE;
  if (!search->found) search->found = window;
  if (!search->print) return FALSE;
  EnumChildWindows(window, PrintText, 0);
  return TRUE;
}

HWND Visit(const char* title, bool print) {
  Search search{title, print, nullptr};
  EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "texts") == 0) {
    return Visit(argv[2], true) ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "press") == 0) {
    HWND window = Visit(argv[2], false);
    HWND button = window ? GetDlgItem(window, std::atoi(argv[3])) : nullptr;
    if (!button || !IsWindowEnabled(button)) return 1;
    SendMessageA(button, BM_CLICK, 0, 0);
    return 0;
  }
  std::fprintf(stderr, "usage: installer_dialog texts TITLE | press TITLE ID\n");
  return 2;
}
