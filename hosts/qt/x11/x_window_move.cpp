#include "window_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "xcb_reply.h"

namespace qt_host {
namespace {

constexpr std::uint32_t kMoveDirection = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t kCancel = 11;        // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint16_t kAnyButtonHeld =
    XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
constexpr std::uint32_t kSourceApplication = 1;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
          nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
  const ReplyPtr<xcb_get_property_reply_t> supported(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
          nullptr),
      &std::free);
  if (!supported || supported->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == request) return true;
  return false;
}

// Whether the running window manager names itself `name` (EWMH _NET_SUPPORTING_WM_CHECK).
bool ManagerNamed(xcb_connection_t* connection, xcb_window_t root, std::string_view name) {
  const auto property = [connection](xcb_window_t window, xcb_atom_t atom, xcb_atom_t type) {
    return ReplyPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, atom, type, 0, 64),
                               nullptr),
        &std::free);
  };
  const auto check = property(root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4) return false;
  const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
  const auto named = property(manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
  return named &&
         std::string_view(static_cast<const char*>(xcb_get_property_value(named.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(named.get()))) == name;
}

std::uint32_t ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    default:
      return 1;
  }
}

xcb_connection_t* Connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Where the pointer is on the screen in device pixels, which X counts in whole numbers: the window follows
// the pointer exactly on a scaled screen, where positions in Qt's pixels are rounded.
QPoint DevicePixels(const QWindow& window, const QMouseEvent& event) {
  return (event.globalPosition() * window.devicePixelRatio()).toPoint();
}

// How often the pointer is looked at while a press on the body is under way: once the window's own grab is
// given up for the window manager, neither the pointer's motion off the window nor the release need reach it.
constexpr auto kDragWatchInterval = std::chrono::milliseconds(20);
// How long the pointer stays put before kwin is asked for its move: a few looks, so that a drag's motions
// that come a little apart on a busy desktop are still one quick drag.
constexpr auto kKwinAskedAfterStill = std::chrono::milliseconds(60);

// The window manager's move where it offers one (EWMH _NET_WM_MOVERESIZE), the window's own otherwise.
class XWindowMove final : public WindowMove {
 public:
  explicit XWindowMove(QWindow& window) : window_(window), connection_(Connection()) {
    dragWatch_.setInterval(kDragWatchInterval);
    QObject::connect(&dragWatch_, &QTimer::timeout, &window_, [this] { watchPointer(); });
  }

  void releaseCapture() override { window_.setMouseGrabEnabled(false); }

  void start() override {
    const std::optional<QPoint> origin = screenOrigin();
    if (!origin) return;
    windowAtPress_ = windowWhenAsked_ = *origin;
    // The window manager's move is asked for at the pointer's first motion (kwin's once the pointer stays
    // put): a tap, whose button is up before any window manager could take the pointer, then asks for
    // nothing.
    const auto pointer = queryPointer();
    if (pointer && Supports(connection_, pointer->root, moveResize())) {
      state_ = State::kAwaitingMotion;
      askOnceSettled_ = ManagerNamed(connection_, pointer->root, "KWin");
      lastMotionAt_ = std::chrono::steady_clock::now();
      dragWatch_.start();
    } else {
      window_.setMouseGrabEnabled(true);
      state_ = State::kOwnMove;
    }
  }

  bool pressed(const QMouseEvent& event) override {
    if (state_ == State::kOwnMove) return true;
    state_ = State::kNone;  // a press of ours: any move of the window manager's is over
    dragWatch_.stop();
    pressedButton_ = event.button();
    pressedAt_ = askedAt_ = heldAt_ = DevicePixels(window_, event);
    return false;
  }

  bool moved(const QMouseEvent& event) override {
    switch (state_) {
      case State::kOwnMove:
        moveTo(DevicePixels(window_, event));
        return true;
      case State::kAwaitingMotion:
        if (!askOnceSettled_) {
          askWindowManager();
        } else {
          heldAt_ = DevicePixels(window_, event);
          lastMotionAt_ = std::chrono::steady_clock::now();
          moveTo(heldAt_);
        }
        return true;
      default:
        return false;
    }
  }

  bool released(const QMouseEvent& event) override {
    switch (std::exchange(state_, State::kNone)) {
      case State::kOwnMove:
        window_.setMouseGrabEnabled(false);
        return true;
      case State::kAwaitingMotion:
        dragWatch_.stop();
        finishUnaskedDrag(DevicePixels(window_, event));
        return true;
      case State::kWindowManagerAsked:
        // Released before the window manager took the pointer: it would wait for a release that never comes.
        if (const auto pointer = queryPointer())
          sendMoveResize(pointer->root, pointer->root_x, pointer->root_y, kCancel, 0);
        dragWatch_.stop();
        finishDrag(DevicePixels(window_, event));
        return true;
      default:
        return false;
    }
  }

 private:
  enum class State {
    kNone,
    kAwaitingMotion,      // a move of the window manager's, to be asked for at the first motion or pause
    kWindowManagerAsked,  // from the request until the drag ends
    kOwnMove,             // where no window manager runs the move: the window follows the pointer itself
  };

  xcb_window_t id() const { return static_cast<xcb_window_t>(window_.winId()); }
  xcb_atom_t moveResize() const { return Atom(connection_, "_NET_WM_MOVERESIZE"); }
  ReplyPtr<xcb_query_pointer_reply_t> queryPointer() const {
    return {xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, id()), nullptr), &std::free};
  }

  // Asks the window manager to move the window until the pressed button is released, as from the press's
  // position: the window then keeps its place under the pointer from the press on, however late the request.
  // Kwin alone puts the pointer at the point the request names, which would undo every motion made before
  // kwin took the pointer; kwin is asked from where the pointer is now, with the window first put where the
  // travel so far takes it. (Mutter takes a move's start from the window's place before it applies a
  // configure request, so the others are asked from the press.) Qt's own request always names the left
  // button, so a move started with another would never end. Sent only while a button is still held: a window
  // manager that gets the request after the release waits for a release that never comes, and the window
  // sticks to the pointer.
  bool requestWindowManagerMove() {
    const auto pointer = queryPointer();
    if (!pointer || !Supports(connection_, pointer->root, moveResize()) || !(pointer->mask & kAnyButtonHeld))
      return false;
    // The window manager can take the pointer only once the press's implicit grab is given up.
    xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    heldAt_ = QPoint(pointer->root_x, pointer->root_y);
    if (ManagerNamed(connection_, pointer->root, "KWin") && heldAt_ != pressedAt_) {
      askedAt_ = heldAt_;
      windowWhenAsked_ = windowAtPress_ + askedAt_ - pressedAt_;
      moveTo(askedAt_);
    }
    sendMoveResize(pointer->root, static_cast<std::int16_t>(askedAt_.x()),
                   static_cast<std::int16_t>(askedAt_.y()), kMoveDirection, ButtonNumber(pressedButton_));
    return true;
  }

  void sendMoveResize(xcb_window_t root, std::int16_t x, std::int16_t y, std::uint32_t action,
                      std::uint32_t button) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id();
    request.type = moveResize();
    request.data.data32[0] = static_cast<std::uint32_t>(x);  // device pixels, as X counts them
    request.data.data32[1] = static_cast<std::uint32_t>(y);
    request.data.data32[2] = action;
    request.data.data32[3] = button;
    request.data.data32[4] = kSourceApplication;
    xcb_send_event(connection_, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
  }

  void askWindowManager() {
    state_ = requestWindowManagerMove() ? State::kWindowManagerAsked : State::kNone;
    if (state_ == State::kNone) dragWatch_.stop();
  }

  void watchPointer() {
    const auto pointer =
        connection_ ? queryPointer() : ReplyPtr<xcb_query_pointer_reply_t>(nullptr, &std::free);
    if (!pointer) return;
    const QPoint at(pointer->root_x, pointer->root_y);
    if (pointer->mask & kAnyButtonHeld) {
      const auto now = std::chrono::steady_clock::now();
      if (state_ == State::kAwaitingMotion && askOnceSettled_ && at != heldAt_) {
        lastMotionAt_ = now;
        moveTo(at);
      }
      heldAt_ = at;
      const bool settled = now - lastMotionAt_ >= kKwinAskedAfterStill;
      if (state_ == State::kAwaitingMotion && at != pressedAt_ && (settled || !askOnceSettled_))
        askWindowManager();
      return;
    }
    dragWatch_.stop();
    const State state = std::exchange(state_, State::kNone);
    // Mutter ends a move only at the release of the left button or of its resize button (the middle one), so
    // a move asked for with the right button would go on after its release, the window stuck to the pointer.
    // Ending a move that is over already does nothing.
    if (state == State::kWindowManagerAsked)
      sendMoveResize(pointer->root, pointer->root_x, pointer->root_y, kCancel, 0);
    if (state == State::kAwaitingMotion) finishUnaskedDrag(at);
    // The manager had the pointer, and it may have gone on since the release: the last point seen with the
    // button held is nearer the release.
    if (state == State::kWindowManagerAsked) finishDrag(heldAt_);
  }

  // A window manager follows only the motion that reaches it once it has the pointer, so a quick drag, whose
  // motion came before, leaves the window where it was put when the manager was asked. Such a drag is
  // finished here from the press and release points; a window the window manager moved at all is the
  // manager's, snapped or held at an edge.
  void finishDrag(QPoint releasedAt) {
    if (releasedAt != askedAt_ && screenOrigin() == windowWhenAsked_) moveTo(releasedAt);
  }

  // A drag that ends before the window manager is asked: a tap on the body, a drag whose motion never reached
  // the window, or one the window followed itself.
  void finishUnaskedDrag(QPoint releasedAt) {
    if (!askOnceSettled_)
      finishDrag(releasedAt);
    else if (releasedAt != pressedAt_)
      moveTo(releasedAt);
  }

  // Where the window's origin is on the screen, in device pixels.
  std::optional<QPoint> screenOrigin() const {
    if (!connection_) return std::nullopt;
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id()), nullptr), &std::free);
    if (!geometry) return std::nullopt;
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, id(), geometry->root, 0, 0), nullptr),
        &std::free);
    if (!origin) return std::nullopt;
    return QPoint(origin->dst_x, origin->dst_y);
  }

  // Puts the window where the pointer's travel from the press takes it.
  void moveTo(QPoint pointer) {
    const QPoint to = windowAtPress_ + pointer - pressedAt_;
    const std::uint32_t position[] = {static_cast<std::uint32_t>(to.x()), static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(connection_, id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection_);
  }

  QWindow& window_;
  xcb_connection_t* connection_;  // none off X
  State state_ = State::kNone;
  Qt::MouseButton pressedButton_ = Qt::LeftButton;  // of the press being delivered: a move follows it
  QPoint pressedAt_;                                // where that press was, in device pixels
  QPoint windowAtPress_;                            // the window's origin on the screen, in device pixels
  QPoint askedAt_;          // where the pointer was when the manager was asked; the press's point until then
  QPoint windowWhenAsked_;  // where the window was put then
  QPoint heldAt_;           // where the pointer was last seen with the button held
  // Kwin puts the pointer at the point a move request names, undoing the motion made between the request and
  // kwin's taking the pointer. So kwin is asked only once the pointer has stayed put for a while, and until
  // then the window follows the pointer itself, under the press's own grab: a quick drag is over before kwin
  // is asked, and a slow one is kwin's from its first pause on, with kwin's snapping and edge resistance.
  bool askOnceSettled_ = false;
  std::chrono::steady_clock::time_point lastMotionAt_;  // when the pointer last moved in that drag
  QTimer dragWatch_;
};

}  // namespace

std::unique_ptr<WindowMove> WindowMove::OnX(QWindow& window) {
  return std::make_unique<XWindowMove>(window);
}

}  // namespace qt_host
