#include "start_up_threads.h"

#include <fontconfig/fontconfig.h>

#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace qt_host {

std::jthread ReadFontConfiguration() {
  return std::jthread([] { FcInit(); });
}

std::jthread MatchFonts(std::vector<QFont> fonts, std::jthread configurationRead) {
  return std::jthread([fonts = std::move(fonts), configurationRead = std::move(configurationRead)]() mutable {
    if (configurationRead.joinable()) configurationRead.join();
    QFontDatabase::families();
    for (const QFont& font : fonts) QFontInfo(font).family();  // the match, fallbacks and all
  });
}

std::jthread ConnectSessionBus() {
  return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace qt_host
