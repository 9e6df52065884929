#include "platform.h"

#include <QGuiApplication>

namespace qt_host {

std::unique_ptr<Platform> Platform::ForApplication() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return OnWayland();
  return OnX();
}

}  // namespace qt_host
