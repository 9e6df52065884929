#include "harness/x_protocol_filter.h"

namespace desktop {
namespace {

constexpr std::uint8_t kQueryExtension = 98;
constexpr std::uint8_t kReply = 1;
constexpr std::uint8_t kGenericEvent = 35;

std::uint32_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

std::size_t Padded(std::size_t n) {
  return (n + 3) / 4 * 4;
}

void Drop(std::vector<std::uint8_t>& buffer, std::size_t size) {
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace

std::size_t XProtocolFilter::completeRequest(std::size_t at) const {
  const std::size_t available = client_.size() - at;
  if (!client_set_up_) {  // byte order, pad, major, minor, name length, data length, pad; name; data
    if (available < 12) return 0;
    const std::size_t size = 12 + Padded(Read16(client_, at + 6)) + Padded(Read16(client_, at + 8));
    return available >= size ? size : 0;
  }
  if (available < 4) return 0;
  std::size_t units = Read16(client_, at + 2);
  if (units == 0) {  // BIG-REQUESTS: the length follows in the next four bytes
    if (available < 8) return 0;
    units = Read32(client_, at + 4);
  }
  const std::size_t size = units * 4;
  return size >= 4 && available >= size ? size : 0;
}

std::vector<std::uint8_t> XProtocolFilter::fromClient(const std::uint8_t* data, std::size_t size) {
  client_.insert(client_.end(), data, data + size);
  std::size_t at = 0;
  while (const std::size_t request_size = completeRequest(at)) {
    if (!client_set_up_) {
      client_set_up_ = true;
    } else {
      ++sequence_;
      const std::size_t name_length = request_size >= 8 ? Read16(client_, at + 4) : 0;
      if (client_[at] == kQueryExtension && 8 + name_length <= request_size) {
        const auto name = client_.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (hidden_.count(std::string(name, name + static_cast<std::ptrdiff_t>(name_length))))
          hidden_queries_.insert(sequence_);
      }
    }
    at += request_size;
  }
  std::vector<std::uint8_t> out(client_.begin(), client_.begin() + static_cast<std::ptrdiff_t>(at));
  Drop(client_, at);
  return out;
}

std::size_t XProtocolFilter::completeServerMessage(std::size_t at) const {
  const std::size_t available = server_.size() - at;
  if (!server_set_up_) {  // status, ..., length of the rest in four-byte units at byte 6
    if (available < 8) return 0;
    const std::size_t size = 8 + 4 * static_cast<std::size_t>(Read16(server_, at + 6));
    return available >= size ? size : 0;
  }
  if (available < 32) return 0;
  const std::uint8_t type = server_[at] & 0x7f;
  const bool long_form = type == kReply || type == kGenericEvent;
  const std::size_t size = long_form ? 32 + 4 * static_cast<std::size_t>(Read32(server_, at + 4)) : 32;
  return available >= size ? size : 0;
}

std::vector<std::uint8_t> XProtocolFilter::fromServer(const std::uint8_t* data, std::size_t size) {
  server_.insert(server_.end(), data, data + size);
  std::size_t at = 0;
  while (const std::size_t message_size = completeServerMessage(at)) {
    if (!server_set_up_) {
      server_set_up_ = true;
    } else if (server_[at] == kReply &&
               hidden_queries_.erase(static_cast<std::uint16_t>(Read16(server_, at + 2)))) {
      server_[at + 8] = 0;                                        // present
      server_[at + 9] = server_[at + 10] = server_[at + 11] = 0;  // major opcode, first event, first error
    }
    at += message_size;
  }
  std::vector<std::uint8_t> out(server_.begin(), server_.begin() + static_cast<std::ptrdiff_t>(at));
  Drop(server_, at);
  return out;
}

}  // namespace desktop
