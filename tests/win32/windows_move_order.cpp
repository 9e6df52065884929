#include "tests/win32/windows_move_order.h"

#include "tests/win32/message_pump.h"

namespace windows_move_order {
namespace {

Script script;
Record record;

void WaitForThePointerToMove() {
  const double end = NowMs() + script.waitMs;
  if (script.wait == DragWait::DispatchesEverything) {
    RunDispatchOnlyLoopUntil([&] { return NowMs() >= end; });
    return;
  }
  while (NowMs() < end) {
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (message.message == WM_MOUSEMOVE) return;
      continue;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_MOUSE);
  }
}

}  // namespace

void SetScript(const Script& next) {
  script = next;
}

const Record& LastPress() {
  return record;
}

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LRESULT CALLBACK SystemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCLBUTTONDOWN || wParam != HTCAPTION)
    return DefWindowProcA(window, message, wParam, lParam);
  record = {NowMs(), 0, 0};
  WaitForThePointerToMove();
  SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
  record.moveLoopEntered = NowMs();
  const double end = record.moveLoopEntered + script.moveMs;
  RunDispatchOnlyLoopUntil([&] { return NowMs() >= end; });
  SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
  record.moveLoopLeft = NowMs();
  return 0;
}

}  // namespace windows_move_order
