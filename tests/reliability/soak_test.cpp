// Ten million ticks through the real count and the real Qt window on a virtual screen: the displays end
// exactly where the count says, look as a fresh window showing that count looks, and memory stays flat.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/event_binding.h"
#include "app/form1.h"
#include "forms/run.h"
#include "harness/scratch_directory.h"
#include "harness/xvfb_server.h"
#include "hosts/qt/form_window.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/stopwatch_face.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the heap's live bytes (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {
namespace {

using namespace std::chrono_literals;

constexpr long long kTicks = 10'000'000;
constexpr long long kWarmUpTicks = kTicks / 10;    // memory is compared from here to the end
constexpr long long kTicksBetweenEvents = 10'000;  // the event loop runs now and then, so repaints happen
constexpr long kMemoryGrowthLimit = 1L << 20;
constexpr auto kPaintTimeout = 15s;
constexpr long long kTicksPerSecond = 61;  // the tick display shows 0 to 60
constexpr long long kSecondsPerMinute = 60;

// Resident memory, from /proc/self/statm. Under AddressSanitizer that mostly measures the freed memory the
// sanitizer holds back on purpose, so there the heap's live bytes stand in for it.
long MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
#endif
}

struct Count {
  std::string minutes, seconds, ticks;
  friend bool operator==(const Count&, const Count&) = default;
};

Count CountAfter(long long ticks) {
  const long long seconds = ticks / kTicksPerSecond;
  return {std::to_string(seconds / kSecondsPerMinute), std::to_string(seconds % kSecondsPerMinute),
          std::to_string(ticks % kTicksPerSecond)};
}

Count Shown(const app::Form1& form) {
  return {form.lblmin.text(), form.lblsec.text(), form.lblmilsec.text()};
}

// A left click through the form's own input entry points, as the host delivers one.
void Click(forms::Form& form, const forms::Label& label) {
  const forms::Point centre{label.box().left + label.box().width / 2,
                            label.box().top + label.box().height / 2};
  form.mousePressed(forms::MouseButton::Left, forms::kNoShift, centre);
  form.mouseReleased(forms::MouseButton::Left, centre);
}

desktop::Image Grab(const qt_host::FormWindow& window, desktop::Rect box) {
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(window.winId(), box.left, box.top, box.width, box.height)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  desktop::Image image({shot.width(), shot.height()});
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      image.at({x, y}) = {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                          static_cast<std::uint8_t>(qBlue(pixel))};
    }
  return image;
}

// Runs the event loop until `condition` holds; false if it does not within the timeout.
bool ProcessEventsUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPaintTimeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return true;
}

struct SoakResult {
  bool paintedAtStart = false;
  long long ticksDelivered = 0;  // the direct ones and those of the window's own timer
  Count shown;
  long memoryAfterWarmUp = 0;
  long memoryAtEnd = 0;
  bool textStaysInItsBoxes = false;
  bool looksLikeAFreshWindow = false;
};

void Soak(app::Form1& form, const long long& delivered, SoakResult& result) {
  qt_host::FormWindow& window = *qt_host::FormWindow::fromHandle(static_cast<forms::Form&>(form).hWnd());
  result.paintedAtStart =
      ProcessEventsUntil([&] { return ShowsSkin(Grab(window, kDisplayPanel), kDisplayPanel, 1); });

  Click(form, form.cmdstart);  // "Start": stopped
  Click(form, form.cmdstart);  // "Stop": running, the window's timer ticking too
  for (long long i = 1; i <= kTicks; ++i) {
    form.Timer.tick();
    if (i % kTicksBetweenEvents == 0) QCoreApplication::processEvents();
    if (i == kWarmUpTicks) result.memoryAfterWarmUp = MemoryInUse();
  }
  result.memoryAtEnd = MemoryInUse();
  Click(form, form.cmdstart);  // stopped: the count holds still from here
  result.ticksDelivered = delivered;
  result.shown = Shown(form);

  // Minutes far past what the box holds are clipped by it: the panel around the displays stays skin.
  result.textStaysInItsBoxes =
      ProcessEventsUntil([&] { return ShowsSkin(Grab(window, kDisplayPanel), kDisplayPanel, 1); });

  // After millions of partial repaints, the displays look as a window drawn once with the count does.
  app::Form1 fresh;
  const Count expected = CountAfter(delivered);
  fresh.lblmin.setText(expected.minutes);
  fresh.lblsec.setText(expected.seconds);
  fresh.lblmilsec.setText(expected.ticks);
  qt_host::FormWindow freshWindow(fresh);
  freshWindow.setPosition(0, 0);  // clear of the soaked window's displays, which sit right of centre
  freshWindow.show();
  result.looksLikeAFreshWindow =
      ProcessEventsUntil([&] { return Grab(window, kDisplayPanel) == Grab(freshWindow, kDisplayPanel); });
}

TEST(Soak, MillionsOfTicksEndOnTheExactCountWithFlatMemory) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
  unsetenv("QT_SCALE_FACTOR");

  app::Form1 form;
  app::BindEvents(form);
  long long delivered = 0;
  form.Timer.Tick = [&delivered, tick = form.Timer.Tick] {
    ++delivered;
    tick();
  };
  SoakResult result;
  form.Load = [&, load = form.Load] {
    load();
    QTimer::singleShot(0, [&] {
      Soak(form, delivered, result);
      Click(form, form.Label1);  // close: ends the event loop
    });
  };
  EXPECT_EQ(forms::RunOnNativeHost(form), 0);

  ASSERT_TRUE(result.paintedAtStart) << "the window never showed its skin";
  EXPECT_GE(result.ticksDelivered, kTicks);
  EXPECT_EQ(result.shown, CountAfter(result.ticksDelivered))
      << "shown " << result.shown.minutes << ":" << result.shown.seconds << ":" << result.shown.ticks
      << " after " << result.ticksDelivered << " ticks";
  EXPECT_TRUE(result.textStaysInItsBoxes) << "text drawn outside its display's box";
  EXPECT_TRUE(result.looksLikeAFreshWindow)
      << "the displays do not look as a fresh window with the count does";
  EXPECT_LT(result.memoryAtEnd - result.memoryAfterWarmUp, kMemoryGrowthLimit)
      << "memory in use grew from " << result.memoryAfterWarmUp << " to " << result.memoryAtEnd << " bytes";
}

}  // namespace
}  // namespace reliability
