#include "termio/ExecChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "termio/TestOrdinaryAccount.h"

namespace nimbrel::termio::Exec {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Children write here: 'r' once ready, 'H' when a hang-up ends them.
int report_fd = -1;

void reportHangUp(int) {
  const char hung_up = 'H';
  (void)::write(report_fd, &hung_up, 1);
  ::_exit(0);
}

[[noreturn]] void readyThenWait() {
  const char ready = 'r';
  (void)::write(report_fd, &ready, 1);
  for (;;) ::pause();
}

enum class Behaviour {
  // A session of its own, with a grandchild; both report their hang-up.
  leader_with_grandchild,
  // A session of its own, deaf to hang-ups.
  ignores_hang_up,
  // Stays in the group it was born in and dies of a hang-up.
  stays_in_the_group,
};

// Forks a child acting out `behaviour` and waits until it and its own child
// are ready. Only async-signal-safe calls happen in the children.
struct Started {
  pid_t pid = -1;
  // The read end of what the children report.
  int reports = -1;
};

Started start(Behaviour behaviour) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    report_fd = ends[1];
    ::signal(SIGHUP, SIG_DFL);
    switch (behaviour) {
      case Behaviour::leader_with_grandchild:
        ::setsid();
        ::signal(SIGHUP, reportHangUp);
        if (::fork() < 0) ::_exit(1);
        readyThenWait();
      case Behaviour::ignores_hang_up:
        ::setsid();
        ::signal(SIGHUP, SIG_IGN);
        readyThenWait();
      case Behaviour::stays_in_the_group:
        readyThenWait();
    }
  }
  ::close(ends[1]);
  const std::size_t expected = behaviour == Behaviour::leader_with_grandchild ? 2 : 1;
  for (std::size_t ready = 0; ready < expected;) {
    pollfd watched{ends[0], POLLIN, 0};
    char byte = 0;
    if (::poll(&watched, 1, 5000) != 1 || ::read(ends[0], &byte, 1) != 1) {
      ADD_FAILURE() << "the child did not get ready";
      break;
    }
    ready += byte == 'r';
  }
  return {pid, ends[0]};
}

// Everything the children still write, until the last of them is gone.
std::string reportsUntilAllEnd(int reports) {
  std::string text;
  for (;;) {
    pollfd watched{reports, POLLIN, 0};
    char buffer[16];
    if (::poll(&watched, 1, 5000) != 1) return text + "(timed out)";
    const ssize_t count = ::read(reports, buffer, sizeof buffer);
    if (count <= 0) return text;
    text.append(buffer, std::size_t(count));
  }
}

bool gone(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD; }

Child childRecord(pid_t pid) { return Child{.pid = pid, .started = true, .exited = false}; }

TEST(ExecChild, TheWholeGroupOfASessionLeaderIsHungUp) {
  const Started started = start(Behaviour::leader_with_grandchild);
  ASSERT_GT(started.pid, 0);
  Child child = childRecord(started.pid);
  nimbrel::testing::LogCapture captured;
  killCommand(child);
  EXPECT_EQ(reportsUntilAllEnd(started.reports), "HH");
  EXPECT_TRUE(gone(started.pid)) << "not reaped";
  EXPECT_EQ(child.pid, 0);
  EXPECT_FALSE(child.started);
  EXPECT_THAT(captured.lines(), IsEmpty());
  ::close(started.reports);
}

TEST(ExecChild, AChildDeafToHangUpsIsKilledAfterTheRounds) {
  const Started started = start(Behaviour::ignores_hang_up);
  ASSERT_GT(started.pid, 0);
  Child child = childRecord(started.pid);
  killCommand(child, KillBounds{.hangup_rounds = 3});
  EXPECT_TRUE(gone(started.pid));
  EXPECT_EQ(child.pid, 0);
  ::close(started.reports);
}

// The one test that waits through a bound as the core uses it.
TEST(ExecChild, AChildDeafToHangUpsIsKilledWithinHalfASecondBound) {
  const Started started = start(Behaviour::ignores_hang_up);
  ASSERT_GT(started.pid, 0);
  Child child = childRecord(started.pid);
  const auto before = std::chrono::steady_clock::now();
  killCommand(child);
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_TRUE(gone(started.pid));
  EXPECT_GE(waited, std::chrono::milliseconds(500));
  EXPECT_LT(waited, std::chrono::seconds(5));
  ::close(started.reports);
}

volatile std::sig_atomic_t hung_up = 0;

// A child that never leaves our group is signalled alone: our group, which
// includes the process that runs the tests, is never hung up. This runs in a
// session of its own, so a fault reaches nothing beyond it.
int checkStayingChildInOwnSession() {
  ::setsid();
  ::signal(SIGHUP, [](int) { hung_up = 1; });
  const Started started = start(Behaviour::stays_in_the_group);
  if (started.pid <= 0) return 1;
  Child child = childRecord(started.pid);
  nimbrel::testing::LogCapture captured;
  killCommand(child, KillBounds{.own_group_rounds = 3});
  const std::vector<std::string> lines = captured.lines();
  int failures = 0;
  if (hung_up != 0) failures |= 2;
  if (!gone(started.pid)) failures |= 4;
  if (lines != std::vector<std::string>(3, "warning(io_exec): pgid is our own, retrying")) failures |= 8;
  if (child.pid != 0) failures |= 16;
  return failures;
}

TEST(ExecChild, AChildInOurGroupIsSignalledAloneAfterTheRounds) {
  const pid_t session = ::fork();
  if (session == 0) ::_exit(checkStayingChildInOwnSession());
  ASSERT_GT(session, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(session, &status, 0), session);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 no child, 2 our group hung up, 4 not reaped, 8 log lines, 16 record kept";
}

TEST(ExecChild, ARecordWithoutARunningChildIsOnlyCleared) {
  const Started started = start(Behaviour::ignores_hang_up);
  ASSERT_GT(started.pid, 0);
  for (Child child : {Child{.pid = started.pid, .started = false, .exited = false},
                      Child{.pid = started.pid, .started = true, .exited = true}, Child{.pid = 0, .started = true}}) {
    killCommand(child);
    EXPECT_EQ(child.pid, 0);
    EXPECT_FALSE(child.started);
    EXPECT_FALSE(child.exited);
  }
  EXPECT_EQ(::kill(started.pid, 0), 0) << "signalled";
  ::kill(started.pid, SIGKILL);
  ::waitpid(started.pid, nullptr, 0);
  ::close(started.reports);
}

TEST(ExecChild, AChildReapedElsewhereIsAFailedGroupLookup) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  Child child = childRecord(pid);
  nimbrel::testing::LogCapture captured;
  killCommand(child);
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_exec): error getting pgid for kill"));
  EXPECT_EQ(child.pid, 0);
}

// Signals and process groups behave differently without privileges: the
// tests above run again as an ordinary account, from a copy of this program
// where that account can read it.
TEST(ExecChild, TheSameHoldsForAnOrdinaryAccount) {
  testing::rerunAsOrdinaryAccount("ExecChild.*-*Bound:*OrdinaryAccount");
}

}  // namespace
}  // namespace nimbrel::termio::Exec
