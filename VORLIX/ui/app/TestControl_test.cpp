#include "ui/app/TestControl.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TestControl, ThePathLeavesTheEnvironment) {
  ::unsetenv("VORLIX_TEST_CONTROL");
  EXPECT_EQ(vorlix::ui::TestControl::takePathFromEnvironment(), std::nullopt);
  ::setenv("VORLIX_TEST_CONTROL", "/run/control.sock", 1);
  EXPECT_EQ(vorlix::ui::TestControl::takePathFromEnvironment(), "/run/control.sock");
  EXPECT_EQ(std::getenv("VORLIX_TEST_CONTROL"), nullptr);
}

}  // namespace
