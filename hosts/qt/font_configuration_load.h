#pragma once

#include <thread>

namespace qt_host {

// Reads the user's font configuration through fontconfig on a thread of its own. That reading is the bulk of
// starting Qt's font database and needs no application object, so it can run while Qt itself starts; the font
// database then finds the configuration read.
class FontConfigurationLoad {
 public:
  FontConfigurationLoad();
  ~FontConfigurationLoad();  // waits for the thread
  FontConfigurationLoad(const FontConfigurationLoad&) = delete;
  FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

 private:
  std::thread thread_;
};

}  // namespace qt_host
