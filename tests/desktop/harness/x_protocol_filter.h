#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace desktop {

// Follows one X connection's two byte streams and rewrites the server's replies to QueryExtension for
// hidden extensions into "not present". Feed it what each side sends; it hands back what to pass on.
class XProtocolFilter {
 public:
  explicit XProtocolFilter(const std::set<std::string>& hidden) : hidden_(hidden) {}

  std::vector<std::uint8_t> fromClient(const std::uint8_t* data, std::size_t size);
  std::vector<std::uint8_t> fromServer(const std::uint8_t* data, std::size_t size);

 private:
  // Bytes of the next whole request or message from `at` on, or 0 while it is not all there.
  std::size_t completeRequest(std::size_t at) const;
  std::size_t completeServerMessage(std::size_t at) const;

  const std::set<std::string>& hidden_;
  std::vector<std::uint8_t> client_;
  std::vector<std::uint8_t> server_;
  bool client_set_up_ = false;
  bool server_set_up_ = false;
  std::uint16_t sequence_ = 0;
  std::set<std::uint16_t> hidden_queries_;  // sequence numbers of QueryExtension requests to answer "no"
};

}  // namespace desktop
