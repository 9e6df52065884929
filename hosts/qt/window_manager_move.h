#pragma once

#include <QPoint>
#include <Qt>

class QWindow;

namespace qt_host {

enum class MoveRequest {
  kSent,        // the window manager runs the move from now on
  kButtonIsUp,  // the press is over already, which moves nothing
  kNotOffered,  // no window manager offers the move
};

// Whether a window manager offers to move windows with the pointer (EWMH _NET_WM_MOVERESIZE).
bool WindowManagerOffersMove(const QWindow& window);

// Asks the window manager to move `window` with the pointer until `button` is released (the EWMH
// _NET_WM_MOVERESIZE request), as from `pressedAt`, the press's root position in device pixels: the window
// then keeps its place under the pointer from the press on, however late the request. Qt's own request always
// names the left button, so a move started with another button would never end. Sent only while a button is
// still held: a window manager that gets the request after the release waits for a release that never comes,
// and the window sticks to the pointer.
MoveRequest RequestWindowManagerMove(const QWindow& window, Qt::MouseButton button, QPoint pressedAt);

// Withdraws a move request whose button was released before the window manager took the pointer.
void CancelWindowManagerMove(const QWindow& window);

}  // namespace qt_host
