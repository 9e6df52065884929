#include "tests/win32/message_pump.h"

#include <algorithm>

namespace {

class Deadline {
 public:
  explicit Deadline(DWORD ms) : end_(GetTickCount64() + ms) {}
  bool passed() const { return GetTickCount64() >= end_; }
  DWORD left() const { return passed() ? 0 : static_cast<DWORD>(end_ - GetTickCount64()); }

 private:
  ULONGLONG end_;
};

constexpr DWORD kSliceMs = 50;  // re-check the condition at least this often

}  // namespace

bool PumpMessagesUntil(win32_host::FormWindow& window, const std::function<bool()>& done, DWORD timeoutMs) {
  const Deadline deadline(timeoutMs);
  while (!done()) {
    if (deadline.passed()) return false;
    if (!window.processEvents(std::min(deadline.left(), kSliceMs))) return done();
  }
  return true;
}

void PumpMessagesFor(win32_host::FormWindow& window, DWORD ms) {
  PumpMessagesUntil(
      window, [] { return false; }, ms);
}

void HandleReadyEvents(win32_host::FormWindow& window) {
  // Each round delivers at most one expiry; a few rounds cover every timer and the messages they cause.
  for (int round = 0; round < 10; ++round) window.processEvents(0);
}

bool RunDispatchOnlyLoopUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const Deadline deadline(timeoutMs);
  while (!done()) {
    if (deadline.passed()) return false;
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(deadline.left(), kSliceMs), QS_ALLINPUT);
    }
  }
  return true;
}
