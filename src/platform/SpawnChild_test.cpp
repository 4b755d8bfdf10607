/*
 * Checks child start, waiting and process replacement against real programs. Whatever changes
 * signal settings or replaces a process runs in a forked child, so the test runner keeps its own
 * state. The parent learns the outcome through a pipe or the child's exit status.
 */
#include "platform/SpawnChild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>

namespace nimbrel::platform {
namespace {

TEST(SpawnChild, GivesTheChildItsInputAndWaitsForItsStatus) {
  int pipe_ends[2];
  // With close-on-exec the shell gets neither pipe end under its original number; it sees the read
  // end only as its standard input.
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  char sh[] = "sh";
  char flag[] = "-c";
  // The exit code comes from the input, so one number proves both that the input arrived and that
  // the status came back.
  char script[] = "read status; exit $status";
  char* const arguments[] = {sh, flag, script, nullptr};
  const Result<pid_t> child = spawnChild(arguments, pipe_ends[0]);
  ::close(pipe_ends[0]);
  ASSERT_TRUE(child);
  // The shell blocks in read until this line arrives, so writing after the start is no race.
  ASSERT_EQ(::write(pipe_ends[1], "7\n", 2), 2);
  ::close(pipe_ends[1]);
  const Result<int> status = waitChild(*child);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 7);
  // The first wait has already reaped the child, so its id no longer names a child of this
  // process.
  EXPECT_FALSE(waitChild(*child));
}

TEST(SpawnChild, AMissingProgramIsNotFound) {
  char name[] = "nimbrel-no-such-program";
  char* const arguments[] = {name, nullptr};
  const Result<pid_t> child = spawnChild(arguments, std::nullopt);
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error(), Error::FileNotFound);
}

// Ignores and blocks what a started program must not inherit.
void unsettleSignals() {
  // Called only after a fork, since it changes the whole calling process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : {SIGPIPE, SIGINT, SIGQUIT}) {
    ::sigaction(signal, &ignore, nullptr);
    sigaddset(&blocked, signal);
  }
  ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
}

TEST(ReplaceProcess, TheProgramStartsWithDefaultSignalsAndNoneBlocked) {
  int pipe_ends[2];
  // No close-on-exec here: the descriptors have to be dealt with by the dup2 and the closes around
  // the fork.
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    unsettleSignals();
    // The program reads its own status: a shell would show its own mask
    // of the moment, which may block signals while it starts a child.
    char sed[] = "/bin/sed";
    char quiet[] = "-n";
    // Prints only the hexadecimal masks of the SigBlk and SigIgn lines, without their labels. With
    // -n, other lines of the status file print nothing.
    char script[] = "s/^Sig\\(Ign\\|Blk\\):\t//p";
    char status[] = "/proc/self/status";
    char* const arguments[] = {sed, quiet, script, status, nullptr};
    (void)replaceProcess(sed, arguments);
    ::_exit(99);
  }
  ::close(pipe_ends[1]);
  std::string output;
  char buffer[256];
  // Reading ends when no write end is left open, so the parent must close its own before this loop
  // or it would wait forever.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(got));
  ::close(pipe_ends[0]);
  const Result<int> status = waitChild(child);
  ASSERT_TRUE(status);
  // Exit code 99 would mean that replaceProcess returned; zero comes from sed itself.
  ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

  std::istringstream sets(output);
  std::string blocked;
  std::string ignored;
  // The kernel lists SigBlk before SigIgn, which fixes the order of these two reads.
  ASSERT_TRUE(sets >> blocked >> ignored) << output;
  EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u) << output;
  for (const int signal : {SIGPIPE, SIGINT, SIGQUIT}) {
    // Signal n is bit n - 1 of the mask: SIGINT is 2, so its bit has the value 2. Only the three
    // signals that replaceProcess resets are checked, as others may be ignored by whoever started
    // the tests.
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (signal - 1)), 0u) << signal;
  }
}

TEST(ReplaceProcess, AFailureLeavesTheSignalSettingsAsTheyWere) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsettleSignals();
    char name[] = "/nonexistent/nimbrel-no-such-program";
    char* const arguments[] = {name, nullptr};
    // The path does not exist, so execve fails and control comes back with the settings restored.
    const Result<void> replaced = replaceProcess(name, arguments);
    struct sigaction pipe_action {};
    ::sigaction(SIGPIPE, nullptr, &pipe_action);
    sigset_t mask;
    ::sigprocmask(SIG_SETMASK, nullptr, &mask);
    // One ignored action and one blocked signal stand for the two kinds of state that have to be
    // restored.
    const bool kept = pipe_action.sa_handler == SIG_IGN && sigismember(&mask, SIGQUIT) == 1;
    ::_exit(!replaced && replaced.error() == Error::FileNotFound && kept ? 0 : 1);
  }
  const Result<int> status = waitChild(child);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace nimbrel::platform
