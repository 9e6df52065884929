// The labels' faces as the user's font configuration chooses them, and Qt's font database never filled with
// every installed face, on start-up or while counting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "box_looks.h"
#include "harness/stopwatch_session.h"
#include "harness/wait.h"
#include "row_names.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;
using Environment = std::map<std::string, std::string>;

constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/";

struct Looks {
  Image ticks;
  Image startStop;  // the word the first click puts there
};

Looks LooksWith(const Environment& environment) {
  SessionOptions options;
  options.program_environment = environment;
  StopwatchSession session(options);
  session.launch();
  Looks looks{session.capture(layout::kTicks), session.capture(layout::kStartStop)};
  session.click(layout::kStartStopSpots[0]);
  const auto word = WaitForChange(session, layout::kStartStop, looks.startStop);
  if (!word) throw std::runtime_error("the first click drew no word on the start/stop button");
  looks.startStop = *word;
  return looks;
}

// A font configuration that offers one face alone, with Debian's rules: whatever is asked for, that face.
class OnlyFace {
 public:
  explicit OnlyFace(const std::string& file) {
    std::filesystem::create_directories(scratch_.file("fonts"));
    std::filesystem::create_directories(scratch_.file("home"));
    std::filesystem::create_symlink(kDejaVu + file, scratch_.file("fonts/" + file));
    std::ofstream(scratch_.file("fonts.conf"))
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
           "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << scratch_.file("fonts") << "</dir>\n"
        << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
        << "  <cachedir>" << scratch_.file("cache") << "</cachedir>\n</fontconfig>\n";
  }
  Environment environment() const {
    return {{"FONTCONFIG_FILE", scratch_.file("fonts.conf")}, {"XDG_CONFIG_HOME", scratch_.file("home")}};
  }

 private:
  ScratchDirectory scratch_;
};

TEST(QtFonts, TheUsersFontConfigurationChoosesTheFaces) {
  // The user's fonts.conf maps Tahoma, the displays' font, to DejaVu Serif and sans-serif, which the
  // interface font falls to, to DejaVu Sans Mono.
  const Looks user = LooksWith({{"XDG_CONFIG_HOME", STOPWATCH_USER_FONT_CONFIGURATION}});
  const OnlyFace serif("DejaVuSerif.ttf"), mono("DejaVuSansMono.ttf");
  const Looks inSerif = LooksWith(serif.environment()), inMono = LooksWith(mono.environment());
  ASSERT_NE(inSerif.ticks, inMono.ticks) << "the two faces draw the tick display alike, so it cannot tell";
  EXPECT_EQ(user.ticks, inSerif.ticks)
      << "the tick display is not drawn in the face the user mapped Tahoma to";
  ASSERT_NE(inSerif.startStop, inMono.startStop) << "the two faces draw the start/stop word alike";
  EXPECT_EQ(user.startStop, inMono.startStop)
      << "the start/stop word is not drawn in the face the user mapped the interface font to";
}

// The probe, loaded into a program, notes every listing of all installed faces into `log`.
Environment Probed(const std::string& log) {
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  // A program built with the address sanitizer accepts a preloaded library only with this.
  return {
      {"LD_PRELOAD", STOPWATCH_FONT_LIST_PROBE},
      {"FONT_LIST_PROBE_LOG", log},
      {"ASAN_OPTIONS", std::string(sanitizerOptions ? sanitizerOptions : "") + ":verify_asan_link_order=0"}};
}

TEST(QtFonts, TheProbeSeesAFontListing) {
  ScratchDirectory scratch;
  LaunchOptions options;
  options.command = {"fc-list"};
  for (const auto& [name, value] : Probed(scratch.file("listings"))) options.environment[name] = value;
  ChildProcess listing(options);
  ASSERT_TRUE(listing.waitForExit(kProcessTimeout)) << "fc-list did not end";
  EXPECT_EQ(ReadTextFile(scratch.file("listings")), "FcFontList\n");
}

struct DatabaseCase {
  const char* name;
  Environment environment;
  int scale;
  bool forAMinute;  // counts until the minutes display carries; else a few seconds
};

const DatabaseCase kDatabaseCases[] = {
    {"CountingForAMinute", {}, 1, true},
    {"UnderKde", {{"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_FULL_SESSION", "true"}}, 1, false},
    {"UnderGnome", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, 1, false},
    {"AtScale2", {{"QT_SCALE_FACTOR", "2"}}, 2, false},
};

void PrintTo(const DatabaseCase& row, std::ostream* out) {
  *out << row.name;
}

class FontDatabase : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(FontDatabase, IsNeverFilledWithEveryFace) {
  const DatabaseCase& row = GetParam();
  ScratchDirectory scratch;
  SessionOptions options;
  options.program_environment = Probed(scratch.file("listings"));
  for (const auto& [name, value] : row.environment) options.program_environment[name] = value;
  StopwatchSession session(options);
  session.launch();
  const auto scaled = [&](Point p) { return Point{p.x * row.scale, p.y * row.scale}; };
  const auto scaledBox = [&](Rect r) {
    return Rect{r.left * row.scale, r.top * row.scale, r.width * row.scale, r.height * row.scale};
  };
  const Image minutes = session.capture(scaledBox(layout::kMinutes));
  session.click(scaled(layout::kStartStopSpots[0]));  // "Start"
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  session.click(scaled(layout::kStartStopSpots[1]));  // counting
  ASSERT_TRUE(KeepsChanging(session, scaledBox(layout::kTicks))) << "the stopwatch does not count";
  if (row.forAMinute)
    ASSERT_TRUE(WaitUntil([&] { return session.capture(scaledBox(layout::kMinutes)) != minutes; },
                          std::chrono::seconds(90)))
        << "the minutes display never carried";
  else
    std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(ReadTextFile(scratch.file("listings")), "")
      << "Qt's font database listed every installed face (FcFontList) or sorted them for a fallback "
         "(FcFontSort)";
}

INSTANTIATE_TEST_SUITE_P(Starts, FontDatabase, ::testing::ValuesIn(kDatabaseCases), RowName());

}  // namespace
