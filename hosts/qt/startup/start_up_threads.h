#pragma once

#include <thread>

namespace qt_host {

// Start-up work that need not hold up the window, each started on a thread of its own; the thread is
// waited for when the returned object goes.

// Reads the user's font configuration through fontconfig. That is the bulk of matching the labels' fonts and
// needs no application object, so it can run while Qt itself starts (see FontCache).
std::jthread ReadFontConfiguration();

// Connects to the session bus. Qt's screen-reader bridge makes that connection when the event loop starts,
// before the first expose is handled; without a session bus the connection starts a bus launcher and waits
// for it. Made early, the bridge finds it made. Needs the application object.
std::jthread ConnectSessionBus();

}  // namespace qt_host
