/*
 * Passes a cursor change on to the seat, or drops it if there is no seat or platform window yet.
 */
#include "shm_cursor.h"

#include <QWindow>

#include "shm_connection.h"
#include "shm_seat.h"
#include "shm_window.h"

namespace qt_host {

void ShmCursor::changeCursor(QCursor*, QWindow* window) {
  ShmSeat* seat = ShmConnection::instance().seat();
  if (seat && window && window->handle()) seat->cursorChanged(static_cast<ShmWindow*>(window->handle()));
}

}  // namespace qt_host
