#pragma once

#include <sys/socket.h>
#include <sys/un.h>

namespace desktop {

// Besides its socket file, an X server on Linux listens on an abstract socket of the same name, which libxcb
// tries first. Abstract sockets belong to the network namespace, which processes with another /tmp may
// share, so a display number without a lock file may still be another process's.
struct SocketAddress {
  sockaddr_un address{};
  socklen_t size = 0;
};
SocketAddress AbstractDisplaySocket(int number);

// Whether a process listens on the abstract socket of a display number.
bool AbstractDisplaySocketAnswers(int number);

}  // namespace desktop
