// Started outside a desktop session, with no runtime folder named: it says nothing and makes no folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/scratch_directory.h"
#include "harness/xvfb_server.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

TEST(SessionlessStart, WithoutARuntimeFolderPrintsNothingAndMakesNothing) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  const desktop::ScratchDirectory temporary;
  StopwatchLaunch launch;
  launch.environment = {{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", temporary.path()}};
  StopwatchProcess watch(server.display(), scratch, launch);
  ASSERT_TRUE(watch.waitUntilPainted());
  ASSERT_TRUE(watch.catchUp());

  EXPECT_EQ(watch.errorOutput(), "");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the program made something in its TMPDIR";
}

}  // namespace
}  // namespace reliability
