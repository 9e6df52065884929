#include "session_bus_warm_up.h"

#include <QDBusConnection>

namespace qt_host {

SessionBusWarmUp::SessionBusWarmUp() : thread_([] { QDBusConnection::sessionBus(); }) {}

SessionBusWarmUp::~SessionBusWarmUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace qt_host
