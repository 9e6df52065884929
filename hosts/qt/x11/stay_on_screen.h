#pragma once

class QWindow;

namespace qt_host {

// Brings `window` back wholly onto the screen whenever the screen's size changes and no window manager runs:
// with none, nothing else would, and the program has no keyboard path to a window left off the screen.
// Under a window manager, placing windows is the manager's, and this does nothing.
void StayOnScreenWithoutWindowManager(QWindow& window);

}  // namespace qt_host
