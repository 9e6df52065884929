// Started outside a desktop session, with no runtime folder named. Qt 6.4 looks in the runtime folder at
// start-up and offers no way to keep it from making its documented fallback, so the program takes that
// fallback: one warning of Qt's and a private folder under the temporary folder, and nothing else.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/scratch_directory.h"
#include "harness/xvfb_server.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

TEST(SessionlessStart, WithoutARuntimeFolderTakesQtsFallbackAndSaysSoOnce) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  const desktop::ScratchDirectory temporary;
  StopwatchLaunch launch;
  launch.environment = {{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", temporary.path()}};
  StopwatchProcess watch(server.display(), scratch, launch);
  ASSERT_TRUE(watch.waitUntilPainted());
  ASSERT_TRUE(watch.catchUp());

  const std::string fallback = temporary.path() + "/runtime-" + getpwuid(geteuid())->pw_name;
  EXPECT_EQ(watch.errorOutput(),
            "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '" + fallback + "'\n");
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
    made.push_back(entry.path());
  EXPECT_EQ(made, std::vector<std::string>{fallback}) << "the program made more than Qt's fallback folder";
  struct stat folder {};
  ASSERT_EQ(stat(fallback.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "Qt's fallback folder should be the user's alone";
  EXPECT_TRUE(std::filesystem::is_empty(fallback)) << "something was put in the runtime folder";
}

}  // namespace
}  // namespace reliability
