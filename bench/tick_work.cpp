// tick_work KIND N [PLATFORM]: shows the real stopwatch form in the real Qt host (on Qt platform PLATFORM,
// xcb unless "wayland-shm" names the program's own Wayland one) and delivers N ticks of one kind to its
// timer, each with the repaint it causes, for callgrind to count (--toggle-collect='*MeasuredTick*').
//
//   ordinary  the tick display counts on (5 → 6 → ... ), one display changes
//   seconds   from 10 s and a tick display of 60: the seconds carry, two displays change
//   minutes   from 3 min 59 s and a tick display of 60: the minutes carry, all three displays change
//
// The form's timer is enabled while the host is detached, so the host's own timer never runs: the only
// ticks are the ones delivered here, each as the host's timer delivers it (FormWindow::deliverTick: the tick,
// then the repaint of what it changed), followed by one pass of the event loop, as the program goes back to
// it (MeasuredTick). The loop pass without the tick (MeasuredIdle) is what that costs by itself.
// Each run goes once unmeasured (so that the glyphs drawn are in the font cache and the boxes drawn, as in
// a program that has counted for a minute) and then measured. Prints the displays' texts at the end, for the
// caller to check, the UI thread's CPU time per measured tick (meaningful only outside valgrind), and the
// heap allocations and frees made during the measured ticks.

#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QtPlugin>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/event_binding.h"
#include "app/form1.h"
#include "forms/run.h"
#include "hosts/qt/form_window.h"

// Every heap allocation and free of the process passes here, and is counted while `counting` is set.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {
bool counting = false;
long allocations = 0, frees = 0;
}  // namespace

extern "C" void* malloc(std::size_t size) {
  allocations += counting;
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  allocations += counting;
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
  allocations += counting;
  return __libc_realloc(block, size);
}
extern "C" void free(void* block) {
  frees += counting && block;
  __libc_free(block);
}

Q_IMPORT_PLUGIN(ShmPlatformPlugin)  // the program's own Wayland platform

namespace {

std::int64_t ThreadCpuNs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Lets the host handle one event, after which it paints what changed, and whatever that left queued.
void Settle(QWindow& window) {
  QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
}

void Tick(app::Form1& form, qt_host::FormWindow& window) {
  window.deliverTick(form.Timer);
  QCoreApplication::processEvents();
}

// The same steps under different names: callgrind counts the measured ones only.
[[gnu::noinline]] void WarmUpTick(app::Form1& form, qt_host::FormWindow& window) {
  Tick(form, window);
}
[[gnu::noinline]] void MeasuredTick(app::Form1& form, qt_host::FormWindow& window) {
  counting = true;
  Tick(form, window);
  counting = false;
}
[[gnu::noinline]] void MeasuredIdle() {
  QCoreApplication::processEvents();
}

// Sets a display's text and lets the repaint it causes happen outside the measured ticks.
void Preset(forms::Label& display, const char* text, QWindow& window) {
  if (display.text() == text) return;
  display.setText(text);
  Settle(window);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view kind = argc == 3 || argc == 4 ? argv[1] : "";
  const int ticks = argc == 3 || argc == 4 ? std::atoi(argv[2]) : 0;
  static char platform[16] = "xcb";
  if (argc == 4 && std::string_view(argv[3]) == "wayland-shm") std::strcpy(platform, argv[3]);
  if ((kind != "ordinary" && kind != "seconds" && kind != "minutes") || ticks <= 0 ||
      (argc == 4 && std::string_view(platform) != argv[3])) {
    std::fprintf(stderr, "usage: tick_work ordinary|seconds|minutes N [xcb|wayland-shm]\n");
    return 2;
  }
  alarm(600);

  // As the Qt host starts the program, up to the event loop.
  static int qtArgc = 3;
  static char name[] = "stopwatch", platformFlag[] = "-platform";
  static char* qtArgv[] = {name, platformFlag, platform, nullptr};
  qputenv("QT_XCB_NO_MITSHM", "1");  // as the Qt host sets it
  QGuiApplication application(qtArgc, qtArgv);
  app::Form1 form;
  app::BindEvents(form);
  qt_host::FormWindow window(form);
  forms::Open(form, window);
  while (!window.isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();

  form.attach(nullptr);
  form.Timer.setEnabled(true);  // the form's timer runs; the host, detached, starts no timer of its own
  form.attach(&window);

  std::int64_t measuredCpuNs = 0;
  for (const auto tick : {WarmUpTick, MeasuredTick}) {
    const std::int64_t cpuStart = ThreadCpuNs();
    if (kind == "ordinary") {
      Preset(form.lblmilsec, "5", window);
      for (int i = 0; i < ticks; ++i) {
        if (form.lblmilsec.text() == "60") Preset(form.lblmilsec, "5", window);  // never reach a carry
        tick(form, window);
      }
    } else {
      for (int i = 0; i < ticks; ++i) {
        if (kind == "minutes") {
          Preset(form.lblmin, "3", window);
          Preset(form.lblsec, "59", window);
        } else {
          Preset(form.lblsec, "10", window);
        }
        Preset(form.lblmilsec, "60", window);
        tick(form, window);
      }
    }
    measuredCpuNs = ThreadCpuNs() - cpuStart;
  }
  for (int i = 0; i < ticks; ++i) MeasuredIdle();

  std::printf("kind=%s ticks=%d lblmin=%s lblsec=%s lblmilsec=%s cpu_ns=%lld allocations=%ld frees=%ld\n",
              argv[1], ticks, form.lblmin.text().c_str(), form.lblsec.text().c_str(),
              form.lblmilsec.text().c_str(), static_cast<long long>(measuredCpuNs), allocations, frees);
  window.hide();
  return 0;
}
