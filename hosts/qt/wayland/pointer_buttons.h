#pragma once

#include <Qt>
#include <cstdint>

namespace qt_host {

// Qt's mouse button for a Linux input event code (linux/input-event-codes.h), which wl_pointer.button
// carries; Qt::NoButton for others.
Qt::MouseButton QtButtonOf(uint32_t code);

}  // namespace qt_host
