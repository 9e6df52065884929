#pragma once

#include <Qt>

class QWindow;

namespace qt_host {

enum class MoveRequest {
  kSent,        // the window manager runs the move from now on
  kButtonIsUp,  // the press is over already: a tap, which moves nothing
  kNotOffered,  // no window manager offers the move
};

// Asks the window manager to move `window` with the pointer until `button` is released (the EWMH
// _NET_WM_MOVERESIZE request). Qt's own request always names the left button, so a move started with another
// button would never end. Sent only while a button is still held: a window manager that gets the request
// after the release waits for a release that never comes, and the window sticks to the pointer.
MoveRequest RequestWindowManagerMove(const QWindow& window, Qt::MouseButton button);

// Withdraws a move request whose button was released before the window manager took the pointer.
void CancelWindowManagerMove(const QWindow& window);

}  // namespace qt_host
