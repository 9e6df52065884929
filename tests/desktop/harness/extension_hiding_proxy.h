#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

namespace desktop {

// A display of its own that passes everything through to a real X server, except that it answers "not
// present" to clients that ask for any of the hidden extensions. Xvfb cannot run without SHAPE, so this is
// how a scenario gets a server without it. Clients must not pass file descriptors (start the server
// without MIT-SHM), and must use the little-endian byte order, as every client on x86 does.
// Given a byte limit, it closes each connection once the server has sent that many bytes on it: a server
// that goes away part way through a client's start-up.
class ExtensionHidingProxy {
 public:
  ExtensionHidingProxy(const std::string& real_display, std::set<std::string> hidden_extensions,
                       std::size_t server_byte_limit = SIZE_MAX);
  ~ExtensionHidingProxy();
  ExtensionHidingProxy(const ExtensionHidingProxy&) = delete;
  ExtensionHidingProxy& operator=(const ExtensionHidingProxy&) = delete;

  const std::string& display() const { return display_; }

 private:
  void serve();

  std::string real_socket_;
  std::set<std::string> hidden_;
  std::size_t server_byte_limit_;
  int number_ = -1;
  int listener_ = -1;           // on the socket file
  int abstract_listener_ = -1;  // on the abstract socket of the same number
  int stop_pipe_[2] = {-1, -1};
  std::string display_;
  std::thread thread_;
};

}  // namespace desktop
