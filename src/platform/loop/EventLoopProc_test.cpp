/*
 * Forks real children and checks what a process watch tells its callback: an exit code, zero after
 * a death by signal, NoSuchProcess for a pid already reaped, and Canceled after a cancel. Tests
 * queue one Proc completion on the fixture's loop, run it and read the outcome from the Recorder.
 * The loop leaves a dead child unreaped, so the tests collect it with waitpid.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/loop/EventLoop.h"
#include "platform/loop/TestLoop.h"

namespace nimbrel::platform {
namespace {

using ::testing::ElementsAre;
using loop_test::Recorder;

// A child that ends with `status` at once, or waits for a signal with -1.
pid_t startChild(int status) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (status < 0) {
      // pause returns once a signal handler has run, so the loop keeps the child waiting until a
      // signal ends it.
      for (;;) ::pause();
    }
    ::_exit(status);
  }
  return pid;
}

class ProcessExit : public ::testing::Test {
 protected:
  EventLoop loop = *EventLoop::init();
  Recorder recorder;
  Completion exit;

  void watch(pid_t pid) {
    recorder.fill(exit, operation::Proc{.pid = pid});
    loop.add(exit);
  }
};

TEST_F(ProcessExit, ReportsTheStatusAndLeavesTheExitToReap) {
  const pid_t pid = startChild(7);
  ASSERT_GT(pid, 0);
  watch(pid);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_THAT(recorder.called(), ElementsAre(&exit));
  EXPECT_EQ(recorder.calls[0].result->exit_code, 7u);
  int status = 0;
  // With WNOHANG the pid comes back at once only while the dead child is still there to reap; had
  // the loop reaped it, this would be -1.
  ASSERT_EQ(::waitpid(pid, &status, WNOHANG), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(ProcessExit, AProcessEndedByASignalReportsZero) {
  const pid_t pid = startChild(-1);
  ASSERT_GT(pid, 0);
  watch(pid);
  ASSERT_TRUE(loop.run(RunMode::no_wait));
  EXPECT_EQ(loop.active(), 1u);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_THAT(recorder.called(), ElementsAre(&exit));
  EXPECT_EQ(recorder.calls[0].result->exit_code, 0u);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(ProcessExit, AProcessThatIsGoneIsNoSuchProcess) {
  const pid_t pid = startChild(0);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  watch(pid);
  ASSERT_TRUE(loop.run(RunMode::until_done));
  ASSERT_THAT(recorder.called(), ElementsAre(&exit));
  EXPECT_EQ(recorder.calls[0].result.error(), Error::NoSuchProcess);
}

TEST_F(ProcessExit, CancellingTheWatchClosesItsPidfd) {
  const pid_t pid = startChild(-1);
  watch(pid);
  ASSERT_TRUE(loop.run(RunMode::no_wait));
  // The first tick stored the pidfd in the operation; it is copied here so that it can be checked
  // after the cancel.
  const int pidfd = std::get<operation::Proc>(exit.operation).pidfd;
  ASSERT_GE(pidfd, 0);
  Completion cancel;
  recorder.fill(cancel, operation::Cancel{.target = &exit});
  loop.add(cancel);
  ASSERT_TRUE(loop.run(RunMode::no_wait));
  EXPECT_THAT(recorder.called(), ElementsAre(&cancel, &exit));
  EXPECT_EQ(recorder.calls[1].result.error(), Error::Canceled);
  EXPECT_EQ(::fcntl(pidfd, F_GETFD), -1);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace nimbrel::platform
