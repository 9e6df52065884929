#pragma once

class QWindow;

namespace qt_host {

// Brings `window` back onto the screen whenever the screen's size changes: the program has no keyboard path
// to a window left off the screen. With no window manager nothing else would, and the whole window comes
// back; under one, the manager has placed it by its own rule, and the program asks for a move only where
// the drawing is no longer wholly on the screen.
void StayOnScreen(QWindow& window);

}  // namespace qt_host
