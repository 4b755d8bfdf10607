// The new-window action through the built program: this platform has no
// running instance to ask, which it says after checking the words.

#include <gtest/gtest.h>

#include <string>

#include "VorlixRun.h"

namespace {

using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;

TEST(VorlixNewWindow, SaysItIsNotSupportedOrWhatWasWrongWithAWord) {
  const VorlixHome home;
  struct Case {
    const char* arguments;
    const char* err;
  };
  const Case cases[] = {
      {"+new-window", "new-window is not supported on this platform.\n"},
      {"+new-window --help", "new-window is not supported on this platform.\n"},
      {"+new-window --working-directory=home", "new-window is not supported on this platform.\n"},
      {"+new-window --working-directory=/nonexistent/folder", "Error parsing args: error.FileNotFound\n"},
  };
  for (const Case& c : cases) {
    const VorlixRun run = home.run(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

}  // namespace
