// Preloaded into the program, this makes its first connection to the X server crash, so that a test sees how
// a crash of the program's own during start-up ends.
#include <csignal>

struct xcb_connection_t;

extern "C" xcb_connection_t* xcb_connect(const char*, int*) {
  std::raise(SIGSEGV);
  return nullptr;
}
