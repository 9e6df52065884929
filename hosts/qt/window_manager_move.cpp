#include "window_manager_move.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qt_host {
namespace {

constexpr std::uint32_t kMoveDirection = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t kCancel = 11;        // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint16_t kAnyButtonHeld =
    XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
constexpr std::uint32_t kSourceApplication = 1;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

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

void SendMoveResize(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, xcb_atom_t type,
                    std::int16_t x, std::int16_t y, std::uint32_t action, std::uint32_t button) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = type;
  request.data.data32[0] = static_cast<std::uint32_t>(x);  // device pixels, as X counts them
  request.data.data32[1] = static_cast<std::uint32_t>(y);
  request.data.data32[2] = action;
  request.data.data32[3] = button;
  request.data.data32[4] = kSourceApplication;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

}  // namespace

MoveRequest RequestWindowManagerMove(const QWindow& window, Qt::MouseButton button) {
  xcb_connection_t* connection = Connection();
  if (!connection) return MoveRequest::kNotOffered;

  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr), &std::free);
  const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
  if (!pointer || !Supports(connection, pointer->root, moveResize)) return MoveRequest::kNotOffered;
  if (!(pointer->mask & kAnyButtonHeld)) return MoveRequest::kButtonIsUp;

  // The window manager can take the pointer only once the press's implicit grab is given up.
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  SendMoveResize(connection, id, pointer->root, moveResize, pointer->root_x, pointer->root_y, kMoveDirection,
                 ButtonNumber(button));
  return MoveRequest::kSent;
}

void CancelWindowManagerMove(const QWindow& window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, id), nullptr), &std::free);
  if (!pointer) return;
  SendMoveResize(connection, id, pointer->root, Atom(connection, "_NET_WM_MOVERESIZE"), pointer->root_x,
                 pointer->root_y, kCancel, 0);
}

}  // namespace qt_host
