#include "font_warm_up.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace qt_host {

FontWarmUp::FontWarmUp(std::vector<QFont> fonts)
    : thread_([fonts = std::move(fonts)] {
        QFontDatabase::families();
        for (const QFont& font : fonts) QFontInfo(font).family();  // the match, fallbacks and all
      }) {}

FontWarmUp::~FontWarmUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace qt_host
