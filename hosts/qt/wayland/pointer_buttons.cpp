/*
 * Translates five Linux button codes through one switch, with BTN_SIDE as back and BTN_EXTRA as
 * forward; other codes reach the default.
 */
#include "pointer_buttons.h"

#include <linux/input-event-codes.h>

namespace qt_host {

Qt::MouseButton QtButtonOf(uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return Qt::LeftButton;
    case BTN_RIGHT:
      return Qt::RightButton;
    case BTN_MIDDLE:
      return Qt::MiddleButton;
    case BTN_SIDE:
      return Qt::BackButton;
    case BTN_EXTRA:
      return Qt::ForwardButton;
    default:
      return Qt::NoButton;
  }
}

}  // namespace qt_host
