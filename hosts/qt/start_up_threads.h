#pragma once

#include <QFont>
#include <thread>
#include <vector>

namespace qt_host {

// Start-up work that need not hold up the window, each started on a thread of its own; the thread is
// waited for when the returned object goes.

// Reads the user's font configuration through fontconfig. That is the bulk of starting Qt's font database and
// needs no application object, so it can run while Qt itself starts; the font database then finds it read.
std::jthread ReadFontConfiguration();

// Matches the labels' fonts (Qt's font database keeps the matches for every thread), so that the first paint
// finds them ready. Waits first for `configurationRead`, where given: fontconfig asked before that is done
// reads the whole configuration again for the asking thread.
std::jthread MatchFonts(std::vector<QFont> fonts, std::jthread configurationRead);

// Connects to the session bus. Qt's screen-reader bridge makes that connection when the event loop starts,
// before the first expose is handled; without a session bus the connection starts a bus launcher and waits
// for it. Made early, the bridge finds it made. Needs the application object.
std::jthread ConnectSessionBus();

}  // namespace qt_host
