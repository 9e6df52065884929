#pragma once

#include <wayland-client.h>

#include <memory>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace qt_host {

class PollEventDispatcher;
class ShmScreen;
class ShmSeat;

// The program's connection to the compositor: the globals the window needs, one screen per output and the
// seat. Its socket is read on the main thread by the event loop, and what the program asked is sent before
// the loop sleeps; no thread of its own. A lost compositor ends the program with a line that says so.
class ShmConnection final {
 public:
  // Connects to WAYLAND_DISPLAY, or ends the program with a line that says it cannot.
  ShmConnection();
  ~ShmConnection();
  ShmConnection(const ShmConnection&) = delete;
  ShmConnection& operator=(const ShmConnection&) = delete;
  static ShmConnection& instance();

  // Waits for the globals and what the outputs and the seat say, then reads the socket from the event loop;
  // once Qt is ready for screens and the loop exists.
  void start();
  // Sends what is queued, ending the program if the compositor is gone.
  void flush();

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  xdg_wm_base* shell() const { return shell_; }
  // Where the compositor shows buffers of a fractional scale exactly, through a viewport; null elsewhere.
  wp_viewporter* viewporter() const { return showsFractionalScales() ? viewporter_ : nullptr; }
  bool showsFractionalScales() const { return viewporter_ && fractionalScales_ && outputs_; }
  bool started() const { return started_; }
  ShmSeat* seat() const { return seat_.get(); }
  ShmScreen* screenOf(wl_output* output) const;

 private:
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version);
  static void GlobalRemoved(void* data, wl_registry* registry, uint32_t name);
  static const wl_registry_listener kRegistryListener;
  void readSocket();
  void dispatchPending();
  [[noreturn]] void lost() const;

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* shell_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
  zxdg_output_manager_v1* outputs_ = nullptr;
  bool started_ = false;
  std::unique_ptr<ShmSeat> seat_;
  std::vector<ShmScreen*> screens_;      // Qt deletes a screen once it is removed
  PollEventDispatcher* loop_ = nullptr;  // the platform's own (ShmIntegration::createEventDispatcher)
};

}  // namespace qt_host
