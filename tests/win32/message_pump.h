#pragma once

#include <windows.h>

#include <functional>

#include "hosts/win32/form_window.h"

// Long enough for any condition the tests wait for on a slow, busy machine; nothing waits this long on
// success.
inline constexpr DWORD kPatienceMs = 10'000;

// Runs the host's event loop until `done` holds or `timeoutMs` has passed; true if `done` held.
bool PumpMessagesUntil(win32_host::FormWindow& window, const std::function<bool()>& done,
                       DWORD timeoutMs = kPatienceMs);
// Runs the host's event loop for `ms`, for checks that something does not happen meanwhile.
void PumpMessagesFor(win32_host::FormWindow& window, DWORD ms);
// Handles what is ready now without waiting: at most one tick per timer, and the queued messages.
void HandleReadyEvents(win32_host::FormWindow& window);
// A loop like the system's modal loops (the window move): it dispatches messages and waits on nothing else.
bool RunDispatchOnlyLoopUntil(const std::function<bool()>& done, DWORD timeoutMs = kPatienceMs);
