#pragma once

#include <Qt>

class QWindow;

namespace qt_host {

// Asks the window manager to move `window` with the pointer until `button` is released (the EWMH
// _NET_WM_MOVERESIZE request). Qt's own request always names the left button, so a move started with another
// button would never end. Returns false where no window manager offers the move.
bool RequestWindowManagerMove(const QWindow& window, Qt::MouseButton button);

}  // namespace qt_host
