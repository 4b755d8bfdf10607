#include "termio/ChildStart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

// The application ignores SIGPIPE, and a thread may block signals; the
// program in the child starts with neither, or `yes | head` would print
// errors instead of ending quietly.
TEST(ChildStart, TheChildGetsDefaultBrokenPipesAndNoBlockedSignals) {
  int output[2];
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  config::Arena arena;
  const std::string_view args[] = {"sed", "-n", "s/^Sig\\(Ign\\|Blk\\):\\t//p", "/proc/self/status"};
  EnvMap env;
  ASSERT_TRUE(env.put("PATH", "/usr/bin:/bin"));
  const ChildLaunch launch = ChildLaunch::prepare(arena, args, env, std::nullopt, std::nullopt).value();

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGPIPE);
  sigaddset(&blocked, SIGUSR1);
  sigset_t previous_mask;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previous_mask), 0);
  nimbrel::testing::LogCapture captured;
  const Result<pid_t> pid = startChild(launch, output[1]);
  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(pid);
  ::close(output[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);

  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(got));
  ::close(output[0]);
  // Two masks in hex: the ignored signals, then the blocked ones.
  const std::size_t line_end = text.find('\n');
  ASSERT_NE(line_end, std::string::npos) << text;
  const unsigned long long ignored = std::strtoull(text.substr(0, line_end).c_str(), nullptr, 16);
  const unsigned long long blocked_mask = std::strtoull(text.substr(line_end + 1).c_str(), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << text;
  // The C library keeps its own real-time signals (32 and 33) as it finds
  // them; the ordinary signals are what a program relies on.
  constexpr unsigned long long ordinary_signals = (1ull << 31) - 1;
  EXPECT_EQ(blocked_mask & ordinary_signals, 0u) << text;
}

}  // namespace
}  // namespace nimbrel::termio
