// A mouse for a compositor that has none (headless sway), through wlroots' virtual-pointer protocol. It reads
// one command a line from the descriptor its first argument names and writes "done" on standard output once
// the compositor has had it:
//   move X Y           the pointer to X, Y in device pixels of the output, whose scale in percent is the
//   second argument press | release    the left button
// The pointer starts at 0, 0 and moves by relative motions from there: an absolute position is a fraction of
// the layout, which the compositor multiplies back with rounding errors, and a drag would then move the
// window by a pixel less.

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;

void NoteGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void IgnoreRemoval(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{NoteGlobal, IgnoreRemoval};

uint32_t Now() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: wayland_pointer COMMAND-DESCRIPTOR PERCENT\n"), 2;
  const double scale = std::atoi(argv[2]) / 100.0;
  FILE* commands = fdopen(std::atoi(argv[1]), "r");
  wl_display* display = wl_display_connect(nullptr);
  if (!commands || !display)
    return std::fprintf(stderr, "wayland_pointer: no commands or no compositor\n"), 1;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (!manager) return std::fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointer\n"), 1;
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
  zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), 0, 0, 1, 1);
  zwlr_virtual_pointer_v1_frame(pointer);
  int atX = 0, atY = 0;

  char line[128];
  while (std::fgets(line, sizeof line, commands)) {
    int x, y;
    if (std::sscanf(line, "move %d %d", &x, &y) == 2) {
      zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_double((x - atX) / scale),
                                     wl_fixed_from_double((y - atY) / scale));
      atX = x, atY = y;
    } else if (std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0)
      zwlr_virtual_pointer_v1_button(
          pointer, Now(), BTN_LEFT,
          line[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    else
      return std::fprintf(stderr, "wayland_pointer: unknown command %s", line), 2;
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0)
      return std::fprintf(stderr, "wayland_pointer: compositor gone\n"), 1;
    std::puts("done");
    std::fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
