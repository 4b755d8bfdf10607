#include "termio/ChildStart.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Arena.h"
#include "support/LogCapture.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;

// A child on something that is no terminal: it still runs, and the parent
// logs why it has no controlling terminal.
TEST(ChildStart, SetUpFailuresInTheChildAreLoggedByTheParent) {
  int output[2];
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  config::Arena arena;
  const std::string_view args[] = {"echo", "ran"};
  EnvMap env;
  ASSERT_TRUE(env.put("PATH", "/usr/bin:/bin"));
  const ChildLaunch launch = ChildLaunch::prepare(arena, args, env, std::nullopt, std::nullopt).value();
  nimbrel::testing::LogCapture captured;
  const pid_t pid = startChild(launch, output[1]).value();
  ::close(output[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char buffer[16] = {};
  EXPECT_EQ(::read(output[0], buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string_view(buffer), "ran\n");
  ::close(output[0]);
  EXPECT_THAT(captured.lines(), ElementsAre("error(pty): error setting controlling terminal errno=.NOTTY",
                                            "error(io_exec): error initializing child: error.SetControllingTerminalFailed"));
}

}  // namespace
}  // namespace nimbrel::termio
