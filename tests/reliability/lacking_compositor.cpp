// A Wayland compositor that offers surfaces and shared memory but no xdg-shell, so no client can show a
// top-level window on it. It listens on the socket named by its argument, in XDG_RUNTIME_DIR, says "ready"
// on stdout once clients can connect, and serves until it is stopped.

#include <wayland-server.h>

#include <cstdio>

namespace {

// Clients get a compositor object to ask for the globals; nothing they ask of it is ever drawn.
void BindCompositor(wl_client* client, void*, uint32_t version, uint32_t id) {
  if (!wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id))
    wl_client_post_no_memory(client);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lacking_compositor SOCKET_NAME\n");
    return 2;
  }
  wl_display* display = wl_display_create();
  if (!display || wl_display_add_socket(display, argv[1]) != 0) {
    std::perror("lacking_compositor: cannot listen on the socket");
    return 1;
  }
  if (!wl_global_create(display, &wl_compositor_interface, 4, nullptr, BindCompositor) ||
      wl_display_init_shm(display) != 0) {
    std::fprintf(stderr, "lacking_compositor: cannot offer wl_compositor and wl_shm\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  wl_display_run(display);
  wl_display_destroy(display);
  return 0;
}
