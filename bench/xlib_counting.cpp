// The same-work CPU floor for the counting stopwatch: a bare Xlib client that counts "0" to "60" in a 17 × 17
// box, 50 times a second. It wakes on a 20 ms timerfd, fills the box, draws the count with XDrawString in the
// server's default font and flushes: the least an X client can do to show a count. Its window has the
// stopwatch's size and is titled "xlib counting".
//
//   xlib_counting [SCALE]   at a display scale (1.5, 2, ...): the window and the box in device pixels as the
//                           stopwatch's are, each edge at round(edge * SCALE); the count in the same font

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 408, kHeight = 348;
constexpr int kBoxLeft = 272, kBoxTop = 216, kBoxSize = 17;

// The box in device pixels.
struct Box {
  int left, top, size;
};

int Scaled(int edge, double scale) {
  return static_cast<int>(std::lround(edge * scale));
}

void DrawCount(Display* display, Window window, GC gc, unsigned long panel, unsigned long ink, const Box& box,
               int count) {
  char text[4];
  const int length = std::snprintf(text, sizeof text, "%d", count);
  XSetForeground(display, gc, panel);
  XFillRectangle(display, window, gc, box.left, box.top, static_cast<unsigned>(box.size),
                 static_cast<unsigned>(box.size));
  XSetForeground(display, gc, ink);
  XDrawString(display, window, gc, box.left, box.top + 12, text, length);
}

}  // namespace

int main(int argc, char** argv) {
  const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  if (scale <= 0) return std::fprintf(stderr, "xlib_counting: the scale must be a positive number\n"), 2;
  const Box box{Scaled(kBoxLeft, scale), Scaled(kBoxTop, scale),
                Scaled(kBoxLeft + kBoxSize, scale) - Scaled(kBoxLeft, scale)};
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "xlib_counting: cannot open the X display\n"), 1;
  const int screen = DefaultScreen(display);
  const unsigned long panel = BlackPixel(display, screen), ink = WhitePixel(display, screen);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                            static_cast<unsigned>(Scaled(kWidth, scale)),
                                            static_cast<unsigned>(Scaled(kHeight, scale)), 0, ink, panel);
  XStoreName(display, window, "xlib counting");
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  const itimerspec every{{0, 20'000'000}, {0, 20'000'000}};
  if (timer < 0 || timerfd_settime(timer, 0, &every, nullptr) != 0) return std::perror("timerfd"), 1;
  XFlush(display);

  int count = 0;
  pollfd waiting[2] = {{ConnectionNumber(display), POLLIN, 0}, {timer, POLLIN, 0}};
  for (;;) {
    if (poll(waiting, 2, -1) < 0) continue;
    if (waiting[1].revents & POLLIN) {
      std::uint64_t expiries = 0;
      if (read(timer, &expiries, sizeof expiries) == sizeof expiries) {
        count = (count + 1) % 61;
        DrawCount(display, window, gc, panel, ink, box, count);
        XFlush(display);
      }
    }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose && event.xexpose.count == 0)
        DrawCount(display, window, gc, panel, ink, box, count);
    }
  }
}
