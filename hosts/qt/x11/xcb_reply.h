#pragma once

#include <cstdlib>
#include <memory>

namespace qt_host {

// A reply from libxcb, which hands it to the caller to free with free().
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace qt_host
