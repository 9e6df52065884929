#include "start_up_threads.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>

namespace qt_host {

std::jthread ReadFontConfiguration() {
  return std::jthread([] { FcInit(); });
}

std::jthread ConnectSessionBus() {
  return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace qt_host
