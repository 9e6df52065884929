/*
 * Connects to the compositor, binds the globals it offers and then lives off the UI thread's event
 * loop. start() waits until the globals and their first descriptions are in, announces the screens
 * to Qt and hooks two callbacks into the loop: one reads the socket when it has data, the other
 * runs before the loop sleeps. Registry events keep the seat and the list of screens current after
 * that. An error on the connection ends in lost(), which does not return.
 */
#include "shm_connection.h"

#include <unistd.h>

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractEventDispatcher>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "poll_event_dispatcher.h"
#include "product.h"
#include "shm_screen.h"
#include "shm_seat.h"

namespace qt_host {
namespace {

ShmConnection* theConnection = nullptr;

// Writes the line with one system call and leaves through _exit, so no destructors or exit
// handlers run on a half-built or broken connection.
[[noreturn]] void FailWith(const std::string& cause) {
  const std::string line = STOPWATCH_PROGRAM_NAME ": " + cause + "\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

// The compositor may treat a program that leaves pings unanswered as hung.
void Ping(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
constexpr xdg_wm_base_listener kShellListener{Ping};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
        uint32_t wanted) {
  // Takes the lower of the two versions, as binding above the offered one is a protocol error:
  // offered 6 and wanted 4 binds 4, offered 3 binds 3.
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// Qt deletes a screen it was told of when it is removed.
void Remove(ShmScreen* screen) {
  if (screen->announced())
    QWindowSystemInterface::handleScreenRemoved(screen);
  else
    delete screen;
}

}  // namespace

const wl_registry_listener ShmConnection::kRegistryListener{Global, GlobalRemoved};

ShmConnection::ShmConnection() {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  display_ = wl_display_connect(nullptr);
  if (!display_)
    FailWith(std::string("cannot connect to the Wayland compositor \"") + (socket ? socket : "") + "\"");
  // Set before start(), since a screen's done event already asks instance() whether the connection
  // has started.
  theConnection = this;
}

ShmConnection::~ShmConnection() {
  // Only while the loop is still the thread's: Qt may delete its dispatcher before the platform.
  if (loop_ && loop_ == QAbstractEventDispatcher::instance()) {
    // Both callbacks capture this object, so they must be off the loop before it goes.
    loop_->unwatch(wl_display_get_fd(display_));
    loop_->beforeWaiting(nullptr);
  }
  // The seat and the screens hold objects of this display, so they go first and the display itself
  // last.
  seat_.reset();
  for (ShmScreen* screen : screens_) Remove(screen);
  screens_.clear();
  if (shell_) xdg_wm_base_destroy(shell_);
  if (viewporter_) wp_viewporter_destroy(viewporter_);
  if (fractionalScales_) wp_fractional_scale_manager_v1_destroy(fractionalScales_);
  if (outputs_) zxdg_output_manager_v1_destroy(outputs_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
  theConnection = nullptr;
}

ShmConnection& ShmConnection::instance() {
  return *theConnection;
}

void ShmConnection::start() {
  registry_ = wl_display_get_registry(display_);
  // Global() binds during the first round trip, so what the bound objects send in reply is certain
  // to be in only after a second one.
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then what the outputs and the seat say of themselves.
  for (int pass = 0; pass < 2; ++pass)
    if (wl_display_roundtrip(display_) < 0) lost();
  if (!compositor_ || !shm_ || !shell_)
    FailWith("the Wayland compositor offers no xdg_wm_base or wl_shm, which the shaped window needs");
  // Set before the announcements: a screen whose description ends later sees it in its done event
  // and announces itself.
  started_ = true;
  for (ShmScreen* screen : screens_) screen->announce();
  // Expects the dispatcher that ShmIntegration::createEventDispatcher made; with another one
  // installed the cast gives null and the program ends.
  loop_ = dynamic_cast<PollEventDispatcher*>(QAbstractEventDispatcher::instance());
  if (!loop_)
    FailWith("the UI thread's event loop is not the Wayland platform's own, which reads the socket");
  loop_->watch(wl_display_get_fd(display_), [this] { readSocket(); });
  // Events may already be queued though the socket has nothing more to read, so they are handled
  // before the loop sleeps. Flushing comes second, as their handlers may queue requests of their
  // own.
  loop_->beforeWaiting([this] {
    dispatchPending();
    flush();
  });
}

void ShmConnection::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t version) {
  auto* self = static_cast<ShmConnection*>(data);
  const std::string_view offered(interface);
  if (offered == wl_compositor_interface.name) {
    // damage_buffer is version 4's
    self->compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (offered == wl_shm_interface.name) {
    self->shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (offered == xdg_wm_base_interface.name) {
    self->shell_ = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
    xdg_wm_base_add_listener(self->shell_, &kShellListener, self);
  } else if (offered == wl_seat_interface.name && !self->seat_) {
    // The first seat is kept; another one offered meanwhile matches no branch and is ignored.
    self->seat_ =
        std::make_unique<ShmSeat>(Bind<wl_seat>(registry, name, wl_seat_interface, version, 5), name);
  } else if (offered == wl_output_interface.name) {
    self->screens_.push_back(
        new ShmScreen(Bind<wl_output>(registry, name, wl_output_interface, version, 4), name));
    // The output manager may be offered before or after an output. This covers the outputs that
    // follow it, and the loop in the manager's branch those that came earlier.
    if (self->outputs_) self->screens_.back()->readLogicalSize(self->outputs_);
  } else if (offered == zxdg_output_manager_v1_interface.name) {
    // version 3: the outputs' own done event ends a description
    self->outputs_ =
        Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 3);
    for (ShmScreen* screen : self->screens_) screen->readLogicalSize(self->outputs_);
  } else if (offered == wp_viewporter_interface.name) {
    self->viewporter_ = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (offered == wp_fractional_scale_manager_v1_interface.name) {
    self->fractionalScales_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  }
}

// The name is the registry's number for a global, the same one Global() handed to the seat and the
// screens.
void ShmConnection::GlobalRemoved(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<ShmConnection*>(data);
  if (self->seat_ && self->seat_->globalName() == name) self->seat_.reset();
  const auto gone = std::find_if(self->screens_.begin(), self->screens_.end(),
                                 [&](const ShmScreen* screen) { return screen->globalName() == name; });
  if (gone == self->screens_.end()) return;
  ShmScreen* screen = *gone;
  // Off the list before it is deleted, so screenOf() cannot return it while Qt handles the
  // removal.
  self->screens_.erase(gone);
  Remove(screen);
}

ShmScreen* ShmConnection::screenOf(wl_output* output) const {
  for (ShmScreen* screen : screens_)
    if (screen->output() == output) return screen;
  return nullptr;
}

// wl_display_prepare_read fails if events are still queued; then nothing is read and those are
// dispatched first. Where it succeeds, wl_display_read_events must follow, and that only queues:
// the listeners run in dispatchPending().
void ShmConnection::readSocket() {
  if (wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0) lost();
  dispatchPending();
}

void ShmConnection::dispatchPending() {
  if (wl_display_dispatch_pending(display_) < 0) lost();
}

// EAGAIN means that the socket is full, not broken; what is left stays queued for a later flush.
void ShmConnection::flush() {
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) lost();
}

// EPROTO marks a protocol error, for which the display also knows the code and the interface
// concerned; any other error is reported as a plain loss.
void ShmConnection::lost() const {
  const wl_interface* interface = nullptr;
  if (wl_display_get_error(display_) == EPROTO) {
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    FailWith("the Wayland compositor ended this program's connection: error " + std::to_string(code) +
             " on " + (interface ? interface->name : "the display"));
  }
  FailWith("lost the Wayland compositor");
}

}  // namespace qt_host
