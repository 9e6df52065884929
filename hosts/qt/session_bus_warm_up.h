#pragma once

#include <thread>

namespace qt_host {

// Connects to the session bus on a thread of its own while the window is being made. Qt's screen-reader
// bridge makes that connection when the event loop starts, before the first expose is handled; on a desktop
// without a session bus the connection starts a bus launcher and waits for it. Made early, in parallel, the
// bridge finds it made. Needs the application object.
class SessionBusWarmUp {
 public:
  SessionBusWarmUp();
  ~SessionBusWarmUp();  // waits for the thread
  SessionBusWarmUp(const SessionBusWarmUp&) = delete;
  SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace qt_host
