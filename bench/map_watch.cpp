// map_watch: starts a program and times, as an X client, how long it takes its window to appear with its
// final shape, and until it is first painted complete.
//
//   map_watch [--quiet-ms N] [--timeout-ms N] [--counting] [--log FILE] TITLE PROGRAM [ARGUMENT...]
//
// Before it starts PROGRAM it selects SubstructureNotify on the root window, so it hears of every new
// top-level window; on each it selects StructureNotify, PropertyChange and ShapeNotify. The window whose
// WM_NAME or _NET_WM_NAME is TITLE is the program's. It is on screen at the first event after which the
// server reports it viewable (under a window manager the frame around it must be mapped too). Its shape is
// final once no ShapeNotify has come for --quiet-ms after that. The start-up is from just before the fork to
// the later of the two. The window is also watched with the DAMAGE extension, which reports every drawing
// into it, the server's own painting of its background included: it is painted complete at the last drawing
// before it went quiet (no drawing, no shape change for --quiet-ms). A window that counts from the start
// never goes quiet: it draws every tick, and under Wine a colour-keyed window's shape is sent again with
// every drawing too. --counting waits for neither: such a window's start-up is its map. One line goes to
// standard output:
//
//   pid=P window=0xW mapped_us=M shape_us=S startup_us=T painted_us=D shaped=0|1 shape_rectangles=R
//   late_shape_changes=C
//
// shape_us is 0 when the shape was already set when the window became viewable (and with --counting);
// late_shape_changes counts the ShapeNotify events after that. map_watch then lets go of the display and
// waits for the program, and exits with its status, so the caller stops the program by its pid and reaps
// both.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::int64_t NowUs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1'000;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

class Watch {
 public:
  Watch(xcb_connection_t* connection, std::string_view title) : connection_(connection), title_(title) {}

  bool setUp() {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    root_ = xcb_setup_roots_iterator(setup).data->root;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (!shape || !shape->present) {
      std::fprintf(stderr, "map_watch: the X server has no SHAPE extension\n");
      return false;
    }
    shapeEvent_ = shape->first_event;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) {
      std::fprintf(stderr, "map_watch: the X server has no DAMAGE extension\n");
      return false;
    }
    damageEvent_ = damage->first_event;
    Own(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    netWmName_ = Atom("_NET_WM_NAME");
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    // A round trip, so that the selection is in force before the program starts.
    Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return true;
  }

  // Handles one event received at `now`.
  void handle(const xcb_generic_event_t* event, std::int64_t now) {
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
      if (create->parent == root_) follow(create->window, now);
    } else if (type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY) {
      checkViewable(now);
    } else if (type == XCB_PROPERTY_NOTIFY) {
      const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (!target_ && (property->atom == XCB_ATOM_WM_NAME || property->atom == netWmName_) &&
          hasTitle(property->window)) {
        target_ = property->window;
        checkViewable(now);
      }
    } else if (type == shapeEvent_ + XCB_SHAPE_NOTIFY) {
      const auto* shape = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
      if (shape->affected_window == target_ && shape->shape_kind == XCB_SHAPE_SK_BOUNDING) {
        lastShapeUs_ = now;
        if (mappedUs_) ++lateShapeChanges_;
      }
    } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
      const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
      if (damage->drawable == target_ && mappedUs_) lastDamageUs_ = now;
    }
  }

  bool mapped() const { return mappedUs_ != 0; }
  bool found() const { return target_ != 0; }
  std::int64_t mappedUs() const { return mappedUs_; }
  std::int64_t lastShapeUs() const { return lastShapeUs_; }
  std::int64_t lastDamageUs() const { return lastDamageUs_; }
  int lateShapeChanges() const { return lateShapeChanges_; }
  xcb_window_t target() const { return target_; }
  // A window manager may map its frame after the window itself, which no event on the window tells.
  void lookAgain(std::int64_t now) { checkViewable(now); }

  // Whether the target's bounding region is set, and how many rectangles it has.
  std::pair<bool, int> shape() {
    auto extents = Own(
        xcb_shape_query_extents_reply(connection_, xcb_shape_query_extents(connection_, target_), nullptr));
    if (!extents || !extents->bounding_shaped) return {false, 0};
    auto rectangles = Own(xcb_shape_get_rectangles_reply(
        connection_, xcb_shape_get_rectangles(connection_, target_, XCB_SHAPE_SK_BOUNDING), nullptr));
    return {true, rectangles ? static_cast<int>(rectangles->rectangles_len) : 0};
  }

 private:
  xcb_atom_t Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void follow(xcb_window_t window, std::int64_t now) {
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    xcb_shape_select_input(connection_, window, 1);
    xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The name and the map may have come before the selection took effect: look now.
    if (!target_ && hasTitle(window)) {
      target_ = window;
      checkViewable(now);
    }
  }

  bool hasTitle(xcb_window_t window) {
    for (const xcb_atom_t property : {xcb_atom_t{XCB_ATOM_WM_NAME}, netWmName_}) {
      auto reply = Own(xcb_get_property_reply(
          connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
          nullptr));
      if (!reply) continue;
      const std::string_view value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
      if (value == title_) return true;
    }
    return false;
  }

  void checkViewable(std::int64_t now) {
    if (!target_ || mappedUs_) return;
    auto attributes = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, target_), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) mappedUs_ = now;
  }

  xcb_connection_t* connection_;
  std::string title_;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
  std::uint8_t shapeEvent_ = 0;
  std::uint8_t damageEvent_ = 0;
  xcb_window_t target_ = 0;
  std::int64_t mappedUs_ = 0;
  std::int64_t lastShapeUs_ = 0;
  std::int64_t lastDamageUs_ = 0;
  int lateShapeChanges_ = 0;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: map_watch [--quiet-ms N] [--timeout-ms N] [--counting] [--log FILE] TITLE PROGRAM "
               "[ARGUMENT...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int quietMs = 300, timeoutMs = 20'000;
  const char* log = "/dev/null";
  bool counting = false;
  int next = 1;
  for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
    const std::string_view flag = argv[next];
    if (flag == "--counting") {
      counting = true;
      --next;
    } else if (flag == "--quiet-ms")
      quietMs = std::atoi(argv[next + 1]);
    else if (flag == "--timeout-ms")
      timeoutMs = std::atoi(argv[next + 1]);
    else if (flag == "--log")
      log = argv[next + 1];
    else
      Usage();
  }
  if (argc - next < 2) Usage();
  const char* title = argv[next];
  char** command = argv + next + 1;

  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "map_watch: cannot open the X display\n");
    return 1;
  }
  const int xfd = xcb_get_file_descriptor(connection);
  fcntl(xfd, F_SETFD, fcntl(xfd, F_GETFD) | FD_CLOEXEC);
  Watch watch(connection, title);
  if (!watch.setUp()) return 1;

  const std::int64_t startUs = NowUs();
  const pid_t pid = fork();
  if (pid < 0) return std::perror("fork"), 1;
  if (pid == 0) {
    const int output = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (output >= 0) {
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
    }
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }

  // Until the window is viewable, then until its shape has been quiet for quietMs.
  const std::int64_t deadlineUs = startUs + std::int64_t{timeoutMs} * 1'000;
  std::int64_t quietUntilUs = 0;
  for (;;) {
    const std::int64_t now = NowUs();
    if (watch.mapped()) {
      quietUntilUs = (counting ? watch.mappedUs()
                               : std::max({watch.mappedUs(), watch.lastShapeUs(), watch.lastDamageUs()})) +
                     std::int64_t{quietMs} * 1'000;
      if (now >= quietUntilUs) break;
    }
    if (now >= deadlineUs) {
      if (watch.mapped())
        std::fprintf(stderr,
                     "map_watch: the window titled \"%s\" was viewable but did not go quiet within %d ms\n",
                     title, timeoutMs);
      else
        std::fprintf(stderr, "map_watch: no viewable window titled \"%s\" within %d ms\n", title, timeoutMs);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return 1;
    }
    if (int status; waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "map_watch: %s ended before its window appeared\n", command[0]);
      return 1;
    }
    if (watch.found() && !watch.mapped()) watch.lookAgain(now);
    // Found but not viewable yet: look again soon, for the frame's map sends no event to the window.
    // The look again may have found it viewable, before any quiet time is known: then poll without waiting.
    const std::int64_t until = watch.mapped()  ? quietUntilUs
                               : watch.found() ? std::min(deadlineUs, now + 2'000)
                                               : std::min(deadlineUs, now + 50'000);
    pollfd x{xfd, POLLIN, 0};
    poll(&x, 1, static_cast<int>((std::max(until - now, std::int64_t{0}) + 999) / 1'000));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      watch.handle(event, NowUs());
      std::free(event);
    }
    if (xcb_connection_has_error(connection)) {
      std::fprintf(stderr, "map_watch: lost the X display\n");
      kill(pid, SIGKILL);
      return 1;
    }
  }

  const auto [shaped, rectangles] = watch.shape();
  const std::int64_t mappedUs = watch.mappedUs() - startUs;
  const std::int64_t shapeUs =
      !counting && watch.lastShapeUs() > watch.mappedUs() ? watch.lastShapeUs() - startUs : 0;
  const std::int64_t paintedUs = !counting && watch.lastDamageUs() ? watch.lastDamageUs() - startUs : 0;
  std::printf(
      "pid=%d window=0x%x mapped_us=%lld shape_us=%lld startup_us=%lld painted_us=%lld shaped=%d "
      "shape_rectangles=%d late_shape_changes=%d\n",
      static_cast<int>(pid), watch.target(), static_cast<long long>(mappedUs),
      static_cast<long long>(shapeUs), static_cast<long long>(std::max(mappedUs, shapeUs)),
      static_cast<long long>(paintedUs), shaped ? 1 : 0, rectangles, watch.lateShapeChanges());
  std::fflush(stdout);
  xcb_disconnect(connection);

  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
