#include "event_loop.h"

#include <algorithm>
#include <vector>

namespace win32_host {

bool EventLoop::processEvents(DWORD timeoutMs) {
  if (quit_) return false;
  // A copy: the tick may start or stop timers.
  const std::vector<HANDLE> handles = ticks_.waitHandles();
  const DWORD count = static_cast<DWORD>(std::min<std::size_t>(handles.size(), MAXIMUM_WAIT_OBJECTS - 1));
  const DWORD woken =
      MsgWaitForMultipleObjectsEx(count, handles.data(), timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woken < WAIT_OBJECT_0 + count) ticks_.expired(handles[woken - WAIT_OBJECT_0]);

  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit_ = true;
      exitCode_ = static_cast<int>(message.wParam);
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

int EventLoop::run() {
  while (processEvents(INFINITE)) {
  }
  return exitCode_;
}

}  // namespace win32_host
