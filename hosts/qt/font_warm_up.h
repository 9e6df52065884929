#pragma once

#include <QFont>
#include <thread>
#include <vector>

namespace qt_host {

// Starts the font machinery on a thread of its own while the window is being made and mapped: the system's
// font configuration is read and the labels' fonts are matched (Qt's font database keeps both for every
// thread), so that the first paint finds them ready instead of doing that work after the map.
class FontWarmUp {
 public:
  explicit FontWarmUp(std::vector<QFont> fonts);
  ~FontWarmUp();  // waits for the thread
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace qt_host
