// On a Wayland session the program runs on the compositor itself: shaped to sight and to the mouse, moved
// by the compositor, and drawn for the output's scale. Each compositor is driven as a person would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/wayland_desktops.h"

namespace reliability {
using namespace std::chrono_literals;
namespace {

using desktop::Point;
using desktop::Rect;

struct Row {
  Compositor compositor;
  int percent;  // the output's scale
};

std::string RowName(const testing::TestParamInfo<Row>& info) {
  return Describe(info.param.compositor) + "_at_" + std::to_string(info.param.percent);
}

// Where the drawing's non-white pixels lie in the window at a scale: what finds the window on the output.
Rect DrawingBounds(int percent) {
  const desktop::Image& skin = SkinAt(percent);
  int left = skin.width(), top = skin.height(), right = -1, bottom = -1;
  for (int y = 0; y < skin.height(); ++y)
    for (int x = 0; x < skin.width(); ++x)
      if (skin.at({x, y}) != desktop::kWhite) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

class WaylandNative : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (const std::string missing = WhatIsMissing(GetParam().compositor); !missing.empty())
      GTEST_SKIP() << missing;
    desktop_ = StartWaylandDesktop(GetParam().compositor, GetParam().percent, scratch_);
    probe_ = std::make_unique<desktop::ChildProcess>(clientOptions({STOPWATCH_WAYLAND_PROBE}, "probe"));
    desktop_->parkPointer();
    ASSERT_TRUE(desktop::WaitUntil([&] { return !drawingAt(desktop_->capture()); }, 30s))
        << "the probe window did not fill the output; " << desktop_->log()
        << desktop::ReadTextFile(scratch_.file("probe.stderr"));
  }

  desktop::LaunchOptions clientOptions(std::vector<std::string> command, const std::string& name) const {
    desktop::LaunchOptions options;
    options.command = std::move(command);
    options.environment = {{"WAYLAND_DISPLAY", desktop_->socket()},
                           {"XDG_RUNTIME_DIR", scratch_.path()},
                           {"DISPLAY", std::nullopt},  // so only the compositor can show it
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"QT_SCALE_FACTOR", std::nullopt}};
    options.output_path = scratch_.file(name + ".stdout");
    options.error_path = scratch_.file(name + ".stderr");
    return options;
  }

  // Starts the program and waits for its window to settle; where it opens is the compositor's choice, and
  // mutter places it anew once it has the window geometry. With `logProtocol`, the Wayland library writes
  // every request and event to its stderr.
  Point startStopwatch(bool logProtocol = false) {
    desktop::LaunchOptions options = clientOptions({STOPWATCH_PROGRAM}, "stopwatch");
    if (logProtocol) options.environment["WAYLAND_DEBUG"] = "client";
    watch_ = std::make_unique<desktop::ChildProcess>(options);
    std::optional<Point> origin;
    desktop::WaitUntil(
        [&] {
          const std::optional<Point> seen = windowOrigin();
          desktop::WaitUntil([] { return false; }, 300ms);
          return ((origin = windowOrigin()).has_value() && origin == seen) || watch_->poll();
        },
        30s);
    if (!origin || watch_->poll()) throw std::runtime_error("no window; " + stopwatchErrors());
    return *origin;
  }
  std::string stopwatchErrors() const { return desktop::ReadTextFile(scratch_.file("stopwatch.stderr")); }
  int presses() const {
    const std::string out = desktop::ReadTextFile(scratch_.file("probe.stdout"));
    int count = 0;
    for (std::size_t at = out.find("press"); at != std::string::npos; at = out.find("press", at + 1)) ++count;
    return count;
  }

  int percent() const { return GetParam().percent; }

  // The top-left of what shows over the probe, leaving out the parked cursor.
  std::optional<Point> drawingAt(const desktop::Image& shot) const {
    const Rect cursor = desktop_->parkedCursor();
    int left = shot.width(), top = shot.height();
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.at({x, y}) != desktop::kProbeColour && !cursor.contains({x, y}))
          left = std::min(left, x), top = std::min(top, y);
    if (left == shot.width()) return std::nullopt;
    return Point{left, top};
  }

  // Where the window's top-left is on the output, found from where its drawing shows over the probe.
  std::optional<Point> windowOrigin() {
    desktop_->parkPointer();
    const std::optional<Point> drawn = drawingAt(desktop_->capture());
    if (!drawn) return std::nullopt;
    const Rect drawing = DrawingBounds(percent());
    return Point{drawn->x - drawing.left, drawn->y - drawing.top};
  }

  // The window as the output shows it, once the texts are drawn; empty where it is not (wholly) on it.
  desktop::Image face(Point origin) {
    const DisplayScale scale{percent()};
    const Rect device = scale.toDevice(kFace);
    const desktop::Image shot = desktop_->capture();
    if (origin.x < 0 || origin.y < 0 || origin.x + device.width > shot.width() ||
        origin.y + device.height > shot.height())
      return {};
    return shot.crop({origin.x, origin.y, device.width, device.height});
  }

  Point at(Point origin, Point client) const { return origin + DisplayScale{percent()}.middleOf(client); }

  void click(Point output) {
    desktop_->parkPointer();
    desktop_->moveTo(output);
    desktop_->press();
    desktop_->release();
  }

  // A point of the body, `nudge` device pixels on from the edge of the window's pixel `body`.
  Point onBody(Point origin, Point body, Point nudge = {}) const {
    const DisplayScale scale{percent()};
    return origin + Point{scale.toDevice(body.x), scale.toDevice(body.y)} + nudge;
  }

  // Presses on the body at `from`, moves a pixel of the layout as a mouse's first report does, then by
  // `travel` in five steps, and lets go. The program asks for the compositor's move at that first motion.
  void drag(Point from, Point travel) {
    desktop_->parkPointer();
    desktop_->moveTo(from);
    desktop_->press();
    desktop::WaitUntil([] { return false; }, 50ms);
    Point pointer = from + firstMotion();
    desktop_->moveTo(pointer);
    desktop::WaitUntil([] { return false; }, 300ms);  // the compositor takes the pointer after the request
    for (int step = 0; step < 5; ++step) {
      desktop::WaitUntil([] { return false; }, 50ms);
      pointer = pointer + Point{travel.x / 5, travel.y / 5};
      desktop_->moveTo(pointer);
    }
    desktop_->release();
  }
  Point firstMotion() const {
    const DisplayScale scale{percent()};
    return {scale.toDevice(1), scale.toDevice(1)};
  }
  // A travel of whole pixels of the output's layout at each of the five steps, so that any compositor can
  // follow it exactly.
  Point dragTravel() const {
    const DisplayScale scale{percent()};
    return {scale.toDevice(6 * 5), scale.toDevice(4 * 5)};
  }
  // How far a drag takes the window: weston and mutter move it from the press, so the first motion too;
  // kwin and sway from where the pointer is at the request, after the first motion.
  Point draggedBy() const {
    const Compositor compositor = GetParam().compositor;
    const bool fromThePress = compositor == Compositor::kWeston || compositor == Compositor::kMutter;
    return fromThePress ? dragTravel() + firstMotion() : dragTravel();
  }

  desktop::ScratchDirectory scratch_;
  std::unique_ptr<WaylandDesktop> desktop_;
  std::unique_ptr<desktop::ChildProcess> probe_;
  std::unique_ptr<desktop::ChildProcess> watch_;
};

// The window shows the stopwatch cut out of what is below it.
TEST_P(WaylandNative, ShowsShaped) {
  const Point origin = startStopwatch();
  EXPECT_TRUE(desktop::WaitUntil([&] {
    return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour);
  })) << "the window is not the stopwatch cut out of the probe; "
      << stopwatchErrors();
  EXPECT_EQ(stopwatchErrors(), "");
}

// A click on white reaches the window below (which the compositor then raises over it).
using WaylandClickThrough = WaylandNative;
TEST_P(WaylandClickThrough, PassesClicksOnWhiteThrough) {
  const Point origin = startStopwatch();
  ASSERT_TRUE(
      desktop::WaitUntil([&] { return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour); }));
  const int pressesBefore = presses();
  click(at(origin, layout::kOutsideTopLeft));
  EXPECT_TRUE(desktop::WaitUntil([&] { return presses() == pressesBefore + 1; }))
      << "the click on white did not reach the window below";
}

// A person's session with the window: it counts, stays on a tap, follows a drag and closes.
TEST_P(WaylandNative, CountsMovesAndCloses) {
  std::optional<Point> origin = startStopwatch();
  // The first click writes "Start" into the empty pusher, the second starts the count; the third stops it.
  const DisplayScale scale{percent()};
  const Rect ticks = scale.toDevice(layout::kTicks);
  click(at(*origin, layout::kStartStopSpots[0]));
  const desktop::Image ticksBefore = face(*origin).crop(ticks);
  click(at(*origin, layout::kStartStopSpots[1]));
  EXPECT_TRUE(desktop::WaitUntil([&] { return face(*origin).crop(ticks) != ticksBefore; }))
      << "start did not count; " << stopwatchErrors();
  click(at(*origin, layout::kStartStopSpots[0]));

  // A click on the body leaves the window in place (taps of every kind: WaylandTap).
  click(onBody(*origin, layout::kBody));
  std::optional<Point> seen;
  EXPECT_TRUE(desktop::HoldsThroughout([&] { return (seen = windowOrigin()) == origin; }, 1s))
      << "a click moved the window to " << seen.value_or(Point{-1, -1}) << " from " << *origin
      << " (-1, -1: no drawing on the output), now at " << windowOrigin().value_or(Point{-1, -1});

  // A drag moves it by the pointer's travel.
  drag(onBody(*origin, layout::kBody), dragTravel());
  const Point moved = *origin + draggedBy();
  EXPECT_TRUE(desktop::WaitUntil([&] { return windowOrigin() == moved; }))
      << "the window is at " << windowOrigin().value_or(Point{-1, -1}) << ", not " << moved;
  origin = windowOrigin();

  click(at(*origin, layout::kClose.centre()));
  EXPECT_EQ(watch_->waitForExit(desktop::kProcessTimeout), (desktop::ExitStatus{true, 0}))
      << stopwatchErrors();
  EXPECT_EQ(stopwatchErrors(), "") << "the program said something on the way";
}

// How many interactive moves (xdg_toplevel.move) a client's protocol log shows it asking for.
int MoveRequests(const std::string& protocol) {
  static const std::regex kMove(R"(-> xdg_toplevel@[0-9]+\.move\()");
  return static_cast<int>(
      std::distance(std::sregex_iterator(protocol.begin(), protocol.end(), kMove), std::sregex_iterator()));
}

// A tap on the body (a press, a moment, a release, no motion in between) is no drag: the window stays where
// it is after each, wherever on the body it lands, between two pixels of the layout too (a device pixel off
// one at scales 1.5 and 2). The taps come further apart than a double click, each on a spot of its own. A
// drag after them still moves the window by the pointer's travel.
using WaylandTap = WaylandNative;
TEST_P(WaylandTap, NeverMovesTheWindowAndADragAfterStillDoes) {
  const Point origin = startStopwatch(true);
  ASSERT_GT(face(origin).width(), 0) << "the window at " << origin << " is not wholly on the output";
  struct Tap {
    Point body;   // a spot of the body, in the window's pixels
    Point nudge;  // device pixels on from it
  };
  const Tap taps[] = {{layout::kBody, {0, 0}},
                      {layout::kBody, {1, 1}},
                      {layout::kOtherBody, {1, 0}},
                      {layout::kOtherBody, {0, 1}},
                      {layout::kBody + Point{10, 6}, {1, 1}}};
  Point before = origin;
  for (const Tap& tap : taps) {
    const Point spot = onBody(before, tap.body, tap.nudge);
    const Point device = spot - before;
    const DisplayScale scale{percent()};
    ASSERT_FALSE(SkinAt(percent()).at(device) == desktop::kWhite ||
                 layout::InAnyBox({scale.toClient(device.x), scale.toClient(device.y)}))
        << "the tap's spot " << device << " is not on the body";
    desktop_->moveTo(spot);
    const int movesBefore = MoveRequests(stopwatchErrors());
    desktop_->press();
    desktop::WaitUntil([] { return false; }, 50ms);
    desktop_->release();
    // Longer than a double click, before the next tap.
    EXPECT_TRUE(desktop::HoldsThroughout([&] { return windowOrigin() == before; }, 1s))
        << "a tap at body device offset " << device << " moved the window from " << before << " to "
        << windowOrigin().value_or(Point{-1, -1}) << "; the program asked for "
        << MoveRequests(stopwatchErrors()) - movesBefore << " interactive move(s) on it";
    if (const std::optional<Point> now = windowOrigin()) before = *now;
  }

  drag(onBody(before, layout::kBody), dragTravel());
  const Point moved = before + draggedBy();
  EXPECT_TRUE(desktop::WaitUntil([&] { return windowOrigin() == moved; }))
      << "a drag after the taps left the window at " << windowOrigin().value_or(Point{-1, -1}) << ", not "
      << moved;
}

// At an output scale of 2 the window is the 200 % drawing, pixel for pixel, not the 100 % one enlarged.
using WaylandScaledOutput = WaylandNative;
TEST_P(WaylandScaledOutput, IsDrawnForTheOutputsScale) {
  const Point origin = startStopwatch();
  EXPECT_TRUE(
      desktop::WaitUntil([&] { return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour); }));
  EXPECT_GT(ShareOfMixedBlocks(face(origin)), 0.2) << "a doubling, not drawn anew";
}

// The skin drawn at `percent` % over the probe, resampled to `size` by averaging the area each pixel covers:
// what a compositor that scales the window's buffer shows, near enough.
desktop::Image SkinResampled(int percent, desktop::Size size) {
  const desktop::Image& skin = SkinAt(percent);
  // The picture may hold more than the window; the window's part is what is resampled.
  const double step =
      static_cast<double>(DisplayScale{percent}.toDevice(layout::kWindowSize).width) / size.width;
  desktop::Image result(size);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      double sum[3] = {}, weight = 0;
      for (int sy = static_cast<int>(y * step); sy < skin.height() && sy < (y + 1) * step; ++sy)
        for (int sx = static_cast<int>(x * step); sx < skin.width() && sx < (x + 1) * step; ++sx) {
          const double w = (std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step)) *
                           (std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step));
          const desktop::Rgb c =
              skin.at({sx, sy}) == desktop::kWhite ? desktop::kProbeColour : skin.at({sx, sy});
          sum[0] += w * c.red, sum[1] += w * c.green, sum[2] += w * c.blue, weight += w;
        }
      result.at({x, y}) = {static_cast<std::uint8_t>(sum[0] / weight + 0.5),
                           static_cast<std::uint8_t>(sum[1] / weight + 0.5),
                           static_cast<std::uint8_t>(sum[2] / weight + 0.5)};
    }
  return result;
}

// How far `shot` is from `expected` where both show the skin and no text: the mean difference per channel,
// at the best of the few placements around `origin` that finding the window's edge leaves open.
double Distance(const desktop::Image& shot, Point origin, const desktop::Image& expected, int percent) {
  const DisplayScale scale{percent};
  double best = 1e9;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      double total = 0;
      int counted = 0;
      for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
          const Point on{origin.x + dx + x, origin.y + dy + y};
          if (on.x < 0 || on.y < 0 || on.x >= shot.width() || on.y >= shot.height()) continue;
          if (layout::InAnyBox({scale.toClient(x), scale.toClient(y)})) continue;
          const desktop::Rgb a = shot.at(on), b = expected.at({x, y});
          total += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
          ++counted;
        }
      if (counted) best = std::min(best, total / counted / 3);
    }
  return best;
}

// From the Wayland library's log of a client's requests: for each surface, its buffer scale and the size of
// the buffer last attached to it, as "scale 2, 816 x 696". A line begins with a time in a field seven digits
// wide, padded with spaces while it is shorter.
std::vector<std::string> SurfaceBuffers(const std::string& protocol) {
  std::map<std::string, std::string> bufferSizes, scales, attached;
  std::istringstream lines(protocol);
  for (std::string line; std::getline(lines, line);) {
    char buffer[32], surface[32];
    int width, height, number;
    if (const auto at = line.find(".create_buffer(new id wl_buffer@");
        at != std::string::npos &&
        std::sscanf(line.c_str() + at, ".create_buffer(new id wl_buffer@%31[0-9], %*d, %d, %d", buffer,
                    &width, &height) == 3)
      bufferSizes[buffer] = std::to_string(width) + " x " + std::to_string(height);
    else if (std::sscanf(line.c_str(), "[ %*[0-9.]] -> wl_surface@%31[0-9].set_buffer_scale(%d)", surface,
                         &number) == 2)
      scales[surface] = std::to_string(number);
    else if (std::sscanf(line.c_str(), "[ %*[0-9.]] -> wl_surface@%31[0-9].attach(wl_buffer@%31[0-9]",
                         surface, buffer) == 2)
      attached[surface] = bufferSizes[buffer];
  }
  std::vector<std::string> surfaces;
  for (const auto& [surface, size] : attached)
    surfaces.push_back("scale " + (scales.contains(surface) ? scales[surface] : "1") + ", " + size);
  return surfaces;
}

// On an output at 150 % the compositor asks for buffers at the next whole scale, 2, and shrinks them: the
// program hands it the 200 % drawing, and the output shows that at three quarters, not the 100 % one
// enlarged.
using WaylandFractionalOutput = WaylandNative;
TEST_P(WaylandFractionalOutput, IsDrawnAtTheNextWholeScale) {
  const Point origin = startStopwatch(true);
  const desktop::Size atTwo = DisplayScale{200}.toDevice(layout::kWindowSize);
  const std::string drawnAtTwo =
      "scale 2, " + std::to_string(atTwo.width) + " x " + std::to_string(atTwo.height);
  EXPECT_TRUE(desktop::WaitUntil([&] {
    const std::vector<std::string> surfaces = SurfaceBuffers(stopwatchErrors());
    return std::find(surfaces.begin(), surfaces.end(), drawnAtTwo) != surfaces.end();
  })) << "no surface got a buffer with "
      << drawnAtTwo << "; " << testing::PrintToString(SurfaceBuffers(stopwatchErrors()));

  // Compositors smooth a resized buffer in their own way; what is shown is measured against both drawings
  // resized by averaging. (sway 1.7: 0.9 from the 200 % one, 1.4 from the 100 % one; with the 100 % drawing
  // doubled into the buffer instead, 1.3 and 0.8.)
  const desktop::Size shown = DisplayScale{percent()}.toDevice(layout::kWindowSize);
  const desktop::Image fromDrawingAt200 = SkinResampled(200, shown);
  const desktop::Image fromDrawingAt100 = SkinResampled(100, shown);
  double to200 = 0, to100 = 0;

  EXPECT_TRUE(desktop::WaitUntil([&] {
    desktop_->parkPointer();
    const desktop::Image shot = desktop_->capture();
    to200 = Distance(shot, origin, fromDrawingAt200, percent());
    to100 = Distance(shot, origin, fromDrawingAt100, percent());
    return to200 * 1.25 < to100;
  })) << "the window is "
      << to200 << " from the 200 % drawing shrunk and " << to100
      << " from the 100 % one enlarged (mean difference per channel)";
}

// Where the compositor shows buffers at a fractional scale exactly (fractional-scale and viewporter), the
// program draws the window for that scale: a buffer of round(408 s) x round(348 s) device pixels at buffer
// scale 1, shown through a viewport at the window's logical size, and the output shows the skin drawn for
// that scale pixel for pixel, as on X.
using WaylandExactFractionalOutput = WaylandNative;
TEST_P(WaylandExactFractionalOutput, IsDrawnAtTheOutputsExactScale) {
  const Point origin = startStopwatch(true);
  const desktop::Size exact = DisplayScale{percent()}.toDevice(layout::kWindowSize);
  const std::string drawnExactly =
      "scale 1, " + std::to_string(exact.width) + " x " + std::to_string(exact.height);
  EXPECT_TRUE(desktop::WaitUntil([&] {
    const std::vector<std::string> surfaces = SurfaceBuffers(stopwatchErrors());
    return std::find(surfaces.begin(), surfaces.end(), drawnExactly) != surfaces.end();
  })) << "no surface got a buffer with "
      << drawnExactly << "; " << testing::PrintToString(SurfaceBuffers(stopwatchErrors()));
  const std::string destination = ".set_destination(" + std::to_string(layout::kWindowSize.width) + ", " +
                                  std::to_string(layout::kWindowSize.height) + ")";
  EXPECT_NE(stopwatchErrors().find(destination), std::string::npos)
      << "the buffer is not shown through a viewport at the window's logical size";
  EXPECT_TRUE(desktop::WaitUntil([&] {
    return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour);
  })) << "the output does not show the "
      << percent() << " % drawing pixel for pixel";
}

const Row kRows[] = {{Compositor::kWeston, 100}, {Compositor::kWeston, 200}, {Compositor::kKwin, 100},
                     {Compositor::kKwin, 200},   {Compositor::kSway, 100},   {Compositor::kSway, 200},
                     {Compositor::kMutter, 100}, {Compositor::kMutter, 200}};
// The input shape at kwin's fractional scales too, where the window is drawn at the exact scale.
const Row kClickThroughRows[] = {{Compositor::kWeston, 100}, {Compositor::kWeston, 200},
                                 {Compositor::kKwin, 100},   {Compositor::kKwin, 125},
                                 {Compositor::kKwin, 150},   {Compositor::kKwin, 200},
                                 {Compositor::kSway, 100},   {Compositor::kSway, 200},
                                 {Compositor::kMutter, 100}, {Compositor::kMutter, 200}};
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandNative, testing::ValuesIn(kRows), RowName);
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandClickThrough, testing::ValuesIn(kClickThroughRows), RowName);
const Row kTapRows[] = {{Compositor::kWeston, 100}, {Compositor::kWeston, 200}, {Compositor::kKwin, 100},
                        {Compositor::kKwin, 200},   {Compositor::kSway, 100},   {Compositor::kSway, 150},
                        {Compositor::kSway, 200},   {Compositor::kMutter, 100}, {Compositor::kMutter, 200}};
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandTap, testing::ValuesIn(kTapRows), RowName);
const Row kScaledRows[] = {{Compositor::kWeston, 200},
                           {Compositor::kKwin, 200},
                           {Compositor::kSway, 200},
                           {Compositor::kMutter, 200}};
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandScaledOutput, testing::ValuesIn(kScaledRows), RowName);
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandFractionalOutput, testing::Values(Row{Compositor::kSway, 150}),
                         RowName);
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandExactFractionalOutput,
                         testing::Values(Row{Compositor::kKwin, 125}, Row{Compositor::kKwin, 150}), RowName);

}  // namespace
}  // namespace reliability
