/*
 * Runs the desktop tests after googletest has taken its own flags and ParseSettings has accepted
 * the rest.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "harness/test_settings.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (const std::string error = desktop::ParseSettings(argc, argv); !error.empty()) {
    std::fprintf(stderr, "desktop_tests: %s\n", error.c_str());
    return 2;
  }
  return RUN_ALL_TESTS();
}
