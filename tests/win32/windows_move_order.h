#pragma once

#include <windows.h>

// A stand-in for the system's default window procedure that runs a caption press (WM_NCLBUTTONDOWN with
// HTCAPTION) in the order Windows uses, which Wine does not: the system first waits for the pointer to
// move, up to half a second, and only then runs its move loop between WM_ENTERSIZEMOVE and
// WM_EXITSIZEMOVE; the press call returns when the move is over. Every other message goes to DefWindowProc.
namespace windows_move_order {

// What the system does while it waits for the pointer to move. Microsoft's documentation leaves it open.
enum class DragWait {
  TakesOnlyMouseInput,   // dispatches nothing; a mouse move in the queue ends the wait
  DispatchesEverything,  // dispatches every message and waits the whole time
};

struct Script {
  DragWait wait = DragWait::TakesOnlyMouseInput;
  DWORD waitMs = 500;  // Windows' longest wait for a press held still
  DWORD moveMs = 300;  // the drag, once the move loop runs
};

// Times (QueryPerformanceCounter, in milliseconds) of the last caption press.
struct Record {
  double pressed = 0;
  double moveLoopEntered = 0;
  double moveLoopLeft = 0;
};

void SetScript(const Script& script);
const Record& LastPress();
double NowMs();
LRESULT CALLBACK SystemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace windows_move_order
