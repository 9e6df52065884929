#include "harness/extension_hiding_proxy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <stdexcept>

#include "harness/display_sockets.h"
#include "harness/x_protocol_filter.h"

namespace desktop {
namespace {

std::string SocketPath(int number) {
  return "/tmp/.X11-unix/X" + std::to_string(number);
}

std::string LockPath(int number) {
  return "/tmp/.X" + std::to_string(number) + "-lock";
}

int DisplayNumber(const std::string& display) {
  return std::stoi(display.substr(display.find(':') + 1));
}

sockaddr_un Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

// Listens on the abstract socket of a display number, as an X server does; -1 where another process has it.
int ListenAbstract(int number) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  const SocketAddress address = AbstractDisplaySocket(number);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address.address), address.size) != 0 ||
      listen(listener, 16) != 0) {
    close(listener);
    return -1;
  }
  return listener;
}

// Takes the first display number that neither a server nor another proxy holds, the way X servers do: by
// creating its lock file and taking its abstract socket, so that no display of another /tmp answers its
// clients.
int ReserveDisplayNumber(int& abstract_listener) {
  for (int number = 500; number < 1000; ++number) {
    const int lock = open(LockPath(number).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (lock < 0) continue;
    const std::string pid = std::to_string(getpid()) + "\n";
    [[maybe_unused]] auto written = write(lock, pid.data(), pid.size());
    close(lock);
    // A stale socket file is someone else's: leave it.
    if (access(SocketPath(number).c_str(), F_OK) == 0 || (abstract_listener = ListenAbstract(number)) < 0) {
      unlink(LockPath(number).c_str());
      continue;
    }
    return number;
  }
  throw std::runtime_error("no free display number for the proxy");
}

struct Link {
  int client = -1;
  int server = -1;
  std::unique_ptr<XProtocolFilter> filter;
  std::size_t server_bytes = 0;  // passed on to the client so far
};

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ExtensionHidingProxy::ExtensionHidingProxy(const std::string& real_display,
                                           std::set<std::string> hidden_extensions,
                                           std::size_t server_byte_limit)
    : real_socket_(SocketPath(DisplayNumber(real_display))),
      hidden_(std::move(hidden_extensions)),
      server_byte_limit_(server_byte_limit) {
  number_ = ReserveDisplayNumber(abstract_listener_);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = Address(SocketPath(number_));
  if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    if (listener_ >= 0) close(listener_);
    close(abstract_listener_);
    unlink(LockPath(number_).c_str());
    throw std::runtime_error("cannot listen on " + SocketPath(number_));
  }
  display_ = ":" + std::to_string(number_);
  thread_ = std::thread([this] { serve(); });
}

ExtensionHidingProxy::~ExtensionHidingProxy() {
  [[maybe_unused]] auto written = write(stop_pipe_[1], "x", 1);
  thread_.join();
  close(listener_);
  close(abstract_listener_);
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
  unlink(SocketPath(number_).c_str());
  unlink(LockPath(number_).c_str());
}

void ExtensionHidingProxy::serve() {
  std::map<int, Link> links;  // by the client's socket
  const auto drop = [&links](int client) {
    close(links[client].client);
    close(links[client].server);
    links.erase(client);
  };
  for (;;) {
    std::vector<pollfd> watched{
        {stop_pipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {abstract_listener_, POLLIN, 0}};
    for (const auto& [client, link] : links) {
      watched.push_back({link.client, POLLIN, 0});
      watched.push_back({link.server, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[0].revents) break;
    for (const pollfd& listening : {watched[1], watched[2]}) {
      if (!(listening.revents & POLLIN)) continue;
      const int client = accept4(listening.fd, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_un address = Address(real_socket_);
      if (client >= 0 && server >= 0 &&
          connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        links[client] = {client, server, std::make_unique<XProtocolFilter>(hidden_)};
      } else {
        if (client >= 0) close(client);
        if (server >= 0) close(server);
      }
    }
    std::vector<int> ended;
    for (std::size_t i = 3; i + 1 < watched.size(); i += 2) {
      const int client = watched[i].fd;
      Link& link = links[client];
      std::uint8_t buffer[65536];
      for (const bool from_client : {true, false}) {
        const pollfd& side = watched[from_client ? i : i + 1];
        if (!side.revents) continue;
        const ssize_t n = recv(side.fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          ended.push_back(client);
          break;
        }
        auto bytes = from_client ? link.filter->fromClient(buffer, static_cast<std::size_t>(n))
                                 : link.filter->fromServer(buffer, static_cast<std::size_t>(n));
        const bool cut = !from_client && bytes.size() >= server_byte_limit_ - link.server_bytes;
        if (cut) bytes.resize(server_byte_limit_ - link.server_bytes);
        if (!from_client) link.server_bytes += bytes.size();
        if (!SendAll(from_client ? link.server : link.client, bytes) || cut) {
          ended.push_back(client);
          break;
        }
      }
    }
    for (const int client : ended)
      if (links.count(client)) drop(client);
  }
  while (!links.empty()) drop(links.begin()->first);
}

}  // namespace desktop
