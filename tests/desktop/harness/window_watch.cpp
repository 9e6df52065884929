#include "harness/window_watch.h"

#include "harness/wait.h"

namespace desktop {

WindowWatch::WindowWatch(const std::string& display, Window client) : x_(display), client_(client) {
  // A ping's answer goes to the root with StructureNotify and SubstructureRedirect, a move request with
  // SubstructureNotify and SubstructureRedirect: they reach every client that selects the notify masks.
  XSelectInput(x_.get(), x_.root(), StructureNotifyMask | SubstructureNotifyMask);
  XSelectInput(x_.get(), client_, LeaveWindowMask);
  XSync(x_.get(), False);
}

bool WindowWatch::waitUntilCaughtUp() {
  return ping() && ping();
}

void WindowWatch::forget() {
  readEvents();
  move_requested_ = grabbed_for_move_ = false;
}

bool WindowWatch::moveRequested() {
  readEvents();
  return move_requested_;
}

bool WindowWatch::waitForWindowManagerMove() {
  return WaitUntil([this] {
    readEvents();
    return grabbed_for_move_;
  });
}

bool WindowWatch::ping() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = client_;
  event.xclient.message_type = x_.atom("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x_.atom("_NET_WM_PING"));
  event.xclient.data.l[1] = ++last_ping_;  // stands in for the timestamp, to tell the answers apart
  event.xclient.data.l[2] = static_cast<long>(client_);
  XSendEvent(x_.get(), client_, False, NoEventMask, &event);
  XFlush(x_.get());
  return WaitUntil([this] {
    readEvents();
    return answered_ping_ == last_ping_;
  });
}

void WindowWatch::readEvents() {
  Display* d = x_.get();
  XSync(d, False);
  const Atom protocols = x_.atom("WM_PROTOCOLS");
  const Atom ping = x_.atom("_NET_WM_PING");
  const Atom move = x_.atom("_NET_WM_MOVERESIZE");
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == ClientMessage && event.xclient.message_type == protocols &&
        static_cast<Atom>(event.xclient.data.l[0]) == ping &&
        static_cast<Window>(event.xclient.data.l[2]) == client_)
      answered_ping_ = event.xclient.data.l[1];
    if (event.type == ClientMessage && event.xclient.message_type == move && event.xclient.window == client_)
      move_requested_ = true;
    // Most managers grab the pointer on a window of theirs, which takes it from the program's window; kwin
    // first maps a screen-wide input window of its own and grabs on that, so the pointer leaves as the
    // window is covered. Either way the pointer had not left the window before.
    if (event.type == LeaveNotify && event.xcrossing.window == client_ &&
        (event.xcrossing.mode == NotifyGrab || event.xcrossing.mode == NotifyNormal) && move_requested_)
      grabbed_for_move_ = true;
  }
}

}  // namespace desktop
