#include "font_configuration_load.h"

#include <fontconfig/fontconfig.h>

namespace qt_host {

FontConfigurationLoad::FontConfigurationLoad() : thread_([] { FcInit(); }) {}

FontConfigurationLoad::~FontConfigurationLoad() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace qt_host
