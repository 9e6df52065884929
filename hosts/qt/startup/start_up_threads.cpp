/*
 * Runs two library initialisations on threads; fontconfig and Qt keep the results for later
 * callers.
 */
#include "start_up_threads.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>

namespace qt_host {

std::jthread ReadFontConfiguration() {
  return ThreadIfPossible([] { FcInit(); });
}

std::jthread ConnectSessionBus() {
  return ThreadIfPossible([] { QDBusConnection::sessionBus(); });
}

}  // namespace qt_host
