#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace qt_host {

// Start-up work that need not hold up the window, each started on a thread of its own; the thread is
// waited for when the returned object goes. Where a thread cannot start (an address-space limit leaves no
// room for its stack), there is none and the work is left to the code that needs it, which does it itself.

// Starts `work` on a thread, or returns no thread where none can start.
template <typename Work>
std::jthread ThreadIfPossible(Work&& work) {
  try {
    return std::jthread(std::forward<Work>(work));
  } catch (const std::system_error&) {
    return {};
  }
}

// Reads the user's font configuration through fontconfig. That is the bulk of matching the labels' fonts and
// needs no application object, so it can run while Qt itself starts (see FontCache; without the thread,
// fontconfig reads it at the first match).
std::jthread ReadFontConfiguration();

// Connects to the session bus. Qt's screen-reader bridge makes that connection when the event loop starts,
// before the first expose is handled; without a session bus the connection starts a bus launcher and waits
// for it. Made early, the bridge finds it made. Needs the application object.
std::jthread ConnectSessionBus();

}  // namespace qt_host
