#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Some state is set up once in a process and kept for its life: the sound library's list of backends,
// the lookup of the main font. A test of how the engine starts without them runs its checks in a new
// run of the test program, where nothing has been set up yet, so that the tests run before it in the
// same process do not decide its outcome, nor it theirs. It passes when every check in `body` held.
template <class Body>
void InFreshProcess(Body body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}
