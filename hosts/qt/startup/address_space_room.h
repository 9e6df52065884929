#pragma once

#include <optional>
#include <string>

namespace qt_host {

// Under an address-space limit (RLIMIT_AS, `ulimit -v`) that leaves too little room, the start fails at
// whichever allocation comes first, and the libraries there do not survive it: Qt's X reader thread
// (QXcbEventQueue, started as the xcb connection is made) fails to start and Qt goes on without it,
// fontconfig crashes on a rule it half built as it reads its configuration, and Qt's D-Bus thread and
// picture loading throw std::bad_alloc. So the room is checked before any of it starts.

// The line that says the limit leaves too little room for the start, or nothing where it leaves enough or
// there is none. Must run before any thread starts: the need is what is mapped now and what the start adds.
std::optional<std::string> AddressSpaceShortage();

}  // namespace qt_host
