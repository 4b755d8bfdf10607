/*
 * Checks how the test control takes its socket path from the environment, and the single line it
 * logs on construction, whether it listens or fails.
 */
#include "ui/app/TestControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace {

using ::testing::ElementsAre;

TEST(TestControl, ThePathLeavesTheEnvironment) {
  ::unsetenv("VORLIX_TEST_CONTROL");
  EXPECT_EQ(vorlix::ui::TestControl::takePathFromEnvironment(), std::nullopt);
  ::setenv("VORLIX_TEST_CONTROL", "/run/control.sock", 1);
  EXPECT_EQ(vorlix::ui::TestControl::takePathFromEnvironment(), "/run/control.sock");
  // A null here, unlike an empty string, means the variable itself is gone, so a child process has
  // nothing to inherit.
  EXPECT_EQ(std::getenv("VORLIX_TEST_CONTROL"), nullptr);
}

TEST(TestControl, LogsOnceWhereItListens) {
  const vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "control.sock").string();
  // Made before the control, since the line is logged while the control's constructor runs.
  const vorlix::testing::LogCapture captured;
  const vorlix::ui::TestControl control(path);
  ASSERT_TRUE(control.listening());
  EXPECT_THAT(captured.lines(), ElementsAre("notice (TestControl): test control socket at " + path));
}

TEST(TestControl, LogsWhyItCannotListen) {
  const vorlix::testing::TemporaryFolder folder;
  // The parent folder is not created, so no socket can be bound at this path.
  const std::string path = (folder.path() / "missing" / "control.sock").string();
  const vorlix::testing::LogCapture captured;
  const vorlix::ui::TestControl control(path);
  ASSERT_FALSE(control.listening());
  EXPECT_THAT(captured.lines(),
              ElementsAre("error (TestControl): cannot listen for test control at " + path + ": " + control.error()));
}

}  // namespace
