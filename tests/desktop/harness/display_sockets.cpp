#include "harness/display_sockets.h"

#include <unistd.h>

#include <cstddef>
#include <string>

namespace desktop {

SocketAddress AbstractDisplaySocket(int number) {
  SocketAddress socket;
  socket.address.sun_family = AF_UNIX;
  const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
  // An abstract name begins with a zero byte and takes the rest of the given size, with no end of its own.
  name.copy(socket.address.sun_path + 1, sizeof socket.address.sun_path - 2);
  socket.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return socket;
}

bool AbstractDisplaySocketAnswers(int number) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const SocketAddress address = AbstractDisplaySocket(number);
  const bool answers = connect(probe, reinterpret_cast<const sockaddr*>(&address.address), address.size) == 0;
  close(probe);
  return answers;
}

}  // namespace desktop
