#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/run.h"
#include "tests/desktop/row_names.h"
#include "tests/unit/fake_host.h"

namespace {

enum class AtLoad { Nothing, End, Fail };

struct StartUpCase {
  const char* name;
  bool windowCanBeMade;
  AtLoad atLoad;
  std::vector<std::string> steps;  // the host's steps, with "load" where the load hook ran
  int exitStatus;
};

class StartUp : public testing::TestWithParam<StartUpCase> {};

TEST_P(StartUp, TakesTheHostsStepsInOrderAndStopsWhereTheFormEnded) {
  forms::Form form({"test", {100, 50}, "", ""});
  FakeHost host(form);
  host.windowCanBeMade = GetParam().windowCanBeMade;
  form.Load = [&] {
    host.steps.emplace_back("load");
    if (GetParam().atLoad == AtLoad::End) form.end();
    if (GetParam().atLoad == AtLoad::Fail) throw std::runtime_error("at load");
  };

  EXPECT_EQ(forms::Run(form, host), GetParam().exitStatus);
  EXPECT_EQ(host.steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StartUp,
    testing::Values(StartUpCase{"LoadsOnTheHiddenWindowThenShowsAndRuns",
                                true,
                                AtLoad::Nothing,
                                {"create", "load", "show", "loop"},
                                0},
                    StartUpCase{"EndedDuringLoadIsNeverShown", true, AtLoad::End, {"create", "load"}, 0},
                    StartUpCase{"FailedDuringLoadIsNeverShown", true, AtLoad::Fail, {"create", "load"}, 1},
                    StartUpCase{"NoWindowIsAFailureBeforeLoad", false, AtLoad::Nothing, {"create"}, 1}),
    RowName());

}  // namespace
