#include "outside_destroy_watch.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdio>

namespace qt_host {

bool OutsideDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
  if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != window_) return false;
  // Ends at once: an orderly shutdown would make Qt act on the window that is no longer there, and report
  // the errors the server sends back.
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace qt_host
