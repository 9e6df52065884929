// The floor on Wayland, as xlib_counting is on X: a bare client that counts "0" to "60" in a 17 × 17 box, 50
// times a second, the least a Wayland client can do to show a count. libwayland-client, wl_shm and xdg-shell
// only, one thread: a 408 × 348 ARGB window titled "wayland counting", drawn in one of two shared-memory
// buffers, each used again once the compositor has released it. It wakes on a 20 ms timerfd, fills the box,
// draws the count in a 5 × 7 digit font of its own (as small a glyph as the X server's default font draws for
// xlib_counting), damages the box and commits. It asks for no frame callbacks: like xlib_counting, it draws
// on the tick, not on the compositor's cadence.
//
//   wayland_counting           counts from the start
//   wayland_counting stopped   shows the count "0" and arms no timer: the floor for a window shown, stopped

#include <poll.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kWidth = 408, kHeight = 348, kStride = kWidth * 4;
constexpr int kBoxLeft = 272, kBoxTop = 216, kBoxSize = 17;
constexpr std::uint32_t kPanel = 0xff000000, kInk = 0xffffffff;

// Each digit's seven rows, five pixels wide, the top bit the leftmost.
constexpr std::uint8_t kDigits[10][7] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}};

struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  bool busy = false;
};

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_surface* surface = nullptr;
  Buffer buffers[2];
  bool configured = false;
  bool shown = false;
  bool closed = false;
  bool draw_pending = false;  // a tick came while both buffers were the compositor's
  int count = 0;
};

void DrawBox(std::uint32_t* pixels, int count) {
  for (int y = kBoxTop; y < kBoxTop + kBoxSize; ++y)
    for (int x = kBoxLeft; x < kBoxLeft + kBoxSize; ++x) pixels[y * kWidth + x] = kPanel;
  char text[4];
  const int length = std::snprintf(text, sizeof text, "%d", count);
  for (int i = 0; i < length; ++i) {
    const std::uint8_t* rows = kDigits[text[i] - '0'];
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column)
        if (rows[row] & (0x10 >> column))
          pixels[(kBoxTop + 5 + row) * kWidth + kBoxLeft + 1 + i * 6 + column] = kInk;
  }
}

// Draws the box into a buffer the compositor does not hold and commits it; false when both are held.
bool Show(Client& client) {
  for (Buffer& buffer : client.buffers) {
    if (buffer.busy) continue;
    DrawBox(buffer.pixels, client.count);
    wl_surface_attach(client.surface, buffer.buffer, 0, 0);
    if (client.shown)
      wl_surface_damage_buffer(client.surface, kBoxLeft, kBoxTop, kBoxSize, kBoxSize);
    else
      wl_surface_damage_buffer(client.surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(client.surface);
    buffer.busy = true;
    client.shown = true;
    return true;
  }
  return false;
}

void Released(void* data, wl_buffer* released) {
  auto& client = *static_cast<Client*>(data);
  for (Buffer& buffer : client.buffers)
    if (buffer.buffer == released) buffer.busy = false;
  if (client.draw_pending) client.draw_pending = !Show(client);
}
const wl_buffer_listener kBufferListener = {Released};

void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {Ping};

void SurfaceConfigured(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Client*>(data)->configured = true;
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigured};

void ToplevelConfigured(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}  // the size is fixed
void ToplevelClosed(void* data, xdg_toplevel*) {
  static_cast<Client*>(data)->closed = true;
}
void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigured, ToplevelClosed, ToplevelBounds,
                                                 ToplevelCapabilities};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto& client = *static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4)
    client.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    client.shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

// Both buffers in one pool, each filled with the panel colour.
bool CreateBuffers(Client& client) {
  constexpr int kBufferBytes = kStride * kHeight;
  const int fd = memfd_create("wayland-counting", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 2 * kBufferBytes) != 0) return std::perror("wayland_counting: memfd"), false;
  void* memory = mmap(nullptr, 2 * kBufferBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return std::perror("wayland_counting: mmap"), false;
  wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, 2 * kBufferBytes);
  for (int i = 0; i < 2; ++i) {
    Buffer& buffer = client.buffers[i];
    buffer.pixels = static_cast<std::uint32_t*>(memory) + i * kWidth * kHeight;
    for (int p = 0; p < kWidth * kHeight; ++p) buffer.pixels[p] = kPanel;
    buffer.buffer =
        wl_shm_pool_create_buffer(pool, i * kBufferBytes, kWidth, kHeight, kStride, WL_SHM_FORMAT_ARGB8888);
    wl_buffer_add_listener(buffer.buffer, &kBufferListener, &client);
  }
  wl_shm_pool_destroy(pool);
  close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool counting = !(argc > 1 && std::strcmp(argv[1], "stopped") == 0);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "wayland_counting: cannot connect to the Wayland display\n"), 1;
  Client client;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &client);
  wl_display_roundtrip(display);
  if (!client.compositor || !client.shm || !client.shell)
    return std::fprintf(
               stderr, "wayland_counting: the compositor offers no wl_compositor 4, wl_shm or xdg_wm_base\n"),
           1;
  xdg_wm_base_add_listener(client.shell, &kShellListener, &client);
  if (!CreateBuffers(client)) return 1;

  client.surface = wl_compositor_create_surface(client.compositor);
  xdg_surface* shell_surface = xdg_wm_base_get_xdg_surface(client.shell, client.surface);
  xdg_surface_add_listener(shell_surface, &kSurfaceListener, &client);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell_surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, &client);
  xdg_toplevel_set_title(toplevel, "wayland counting");
  wl_surface_commit(client.surface);  // the first commit has no buffer: it asks for the first configure
  while (!client.configured)
    if (wl_display_dispatch(display) < 0) return std::perror("wayland_counting: the connection broke"), 1;
  Show(client);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const itimerspec every{{0, 20'000'000}, {0, 20'000'000}};
  if (timer < 0 || (counting && timerfd_settime(timer, 0, &every, nullptr) != 0))
    return std::perror("wayland_counting: timerfd"), 1;

  pollfd waiting[2] = {{wl_display_get_fd(display), POLLIN, 0}, {timer, POLLIN, 0}};
  while (!client.closed) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return std::perror("wayland_counting: the connection broke"), 1;
    }
    if (poll(waiting, 2, -1) < 0) {
      wl_display_cancel_read(display);
      continue;
    }
    if (waiting[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0)
        return std::perror("wayland_counting: the connection broke"), 1;
    } else {
      wl_display_cancel_read(display);
    }
    if (waiting[0].revents & (POLLERR | POLLHUP))
      return std::fprintf(stderr, "wayland_counting: the compositor closed the connection\n"), 1;
    wl_display_dispatch_pending(display);
    if (waiting[1].revents & POLLIN) {
      std::uint64_t expiries = 0;
      if (read(timer, &expiries, sizeof expiries) == sizeof expiries) {
        client.count = (client.count + 1) % 61;
        client.draw_pending = !Show(client);
      }
    }
  }
  wl_display_disconnect(display);
  return 0;
}
