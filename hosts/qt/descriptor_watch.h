#pragma once

#include <functional>

namespace qt_host {

// An event loop that calls straight back from its wait when a descriptor can be read, with no event, notify
// or signal in between: what the tick's timer and the compositor's socket are watched by where the loop
// offers it.
class DescriptorWatch {
 public:
  // `onReadable` runs on the loop's thread each time the loop finds `fd` readable, until unwatched.
  virtual void watch(int fd, std::function<void()> onReadable) = 0;
  virtual void unwatch(int fd) = 0;

 protected:
  ~DescriptorWatch() = default;
};

}  // namespace qt_host
