/*
 * Checks the blocking `run`, and beside it `clampedTimeout` and `attachStdin`, mostly with small
 * shell scripts as children. A script prints what the child sees, such as its pid, environment or
 * signal masks, and the test compares that with the result. Where a group matters, the pid printed
 * by `echo $$` serves as the group's id when looking for members left behind. Some tests change
 * state of the whole process, such as an environment variable, the action for SIGPIPE or the
 * signal mask, and undo it at their end, so they must not run side by side in one process.
 */
#include "base/process/ProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ShellChild.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ProcessRunner {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::liveGroupMembers;
using testing::secondsSince;
using testing::shellSpec;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// What `decodeOutput` puts in place of ill-formed bytes.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The default of 20 seconds is far more than these scripts need, so it ends only one that hangs.
Result runShell(const std::string& script, double timeout = 20) {
  return run(shellSpec(script, timeout), OutputHandling::collect());
}

// `count` bytes of 'a' on standard output, then `tail`.
std::string letters(int count, const std::string& tail = "") {
  // `head` supplies zero bytes and `tr` turns them into letters. The tail is the format of a shell
  // `printf`, so an octal escape in it becomes a single byte.
  return "head -c " + std::to_string(count) + " /dev/zero | tr '\\0' a; printf '" + tail + "'";
}

TEST(ProcessRunner, EachStreamKeepsAtMostItsCapAndAFullCapCountsAsTruncated) {
  struct Case {
    std::string script;
    std::int64_t cap;
    std::size_t kept;
    bool truncated;
    const char* why;
  };
  // Reaching the cap is enough for `truncated`, even with nothing lost: 65,536 of 65,536 counts,
  // 65,535 does not. In the fourth case 65,535 letters and a character of two bytes make 65,537;
  // the cap keeps the first byte of that character, decoding drops it, and 65,535 letters remain
  // although the cap was reached.
  const std::vector<Case> cases = {
      {letters(100'000), 65'536, 65'536, true, "the surplus is dropped"},
      {letters(65'536), 65'536, 65'536, true, "exactly the cap counts as truncated"},
      {letters(65'535), 65'536, 65'535, false, "one byte short does not"},
      {letters(65'535, "\\303\\251"), 65'536, 65'535, true, "a character cut at the cap is dropped"},
      {"{ " + letters(10) + "; } >&2; " + letters(5), 5, 5, true, "standard error is capped apart"},
  };
  for (const Case& c : cases) {
    Spec spec = shellSpec(c.script);
    spec.outputCap = c.cap;
    const Result result = run(spec, OutputHandling::collect());
    EXPECT_EQ(result.output, std::string(c.kept, 'a')) << c.why;
    EXPECT_EQ(result.truncated, c.truncated) << c.why;
    EXPECT_THAT(result.output, Not(HasSubstr(replacement_character))) << c.why;
    EXPECT_EQ(result.exitCode, 0) << c.why;
  }
  // The cap holds for standard error too: of ten letters the first four are kept.
  Spec spec = shellSpec("{ " + letters(10) + "; } >&2");
  spec.outputCap = 4;
  EXPECT_EQ(run(spec, OutputHandling::collect()).stderrOutput, "aaaa");
}

// Merged, both streams share one pipe, so the order of the writes survives. Apart, each keeps its
// own order and the order between them is lost.
TEST(ProcessRunner, MergedStandardErrorInterleavesWithOutput) {
  const std::string script = "echo 1; echo 2 >&2; echo 3; echo 4 >&2";
  Spec merged = shellSpec(script);
  merged.mergeStderr = true;
  const Result together = run(merged, OutputHandling::collect());
  EXPECT_EQ(together.output, "1\n2\n3\n4\n");
  EXPECT_EQ(together.stderrOutput, "");
  const Result apart = runShell(script);
  EXPECT_EQ(apart.output, "1\n3\n");
  EXPECT_EQ(apart.stderrOutput, "2\n4\n");
}

// The names of this process's threads, as /proc lists its tasks.
std::vector<std::string> threadNames() {
  std::vector<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    // A thread may end between the listing and this read; its file is then gone and it is skipped.
    if (std::optional<std::string> comm = testing::readFile(task.path() / "comm")) {
      names.push_back(comm->substr(0, comm->find('\n')));
    }
  }
  return names;
}

// Linux keeps the first 15 bytes of a thread's name.
constexpr std::string_view feeder_thread = "ProcessRunner.s";

TEST(ProcessRunner, ShortInputGoesInBeforeTheLaunchAndLongerThroughTheFeeder) {
  struct Case {
    std::size_t size;
    bool feeder;
  };
  // The sizes stand on both sides of the limit: 4096 bytes still need no feeder, 4097 do.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{4096, false}, Case{4097, true}, Case{300'000, true}}) {
    // Never launched: it only shows whether a feeder is made for this size.
    ChildProcess process;
    Expected<std::shared_ptr<StdinFeeder>> attached = attachStdin(process, std::string(c.size, 'x'));
    ASSERT_TRUE(attached.has_value());
    EXPECT_EQ(*attached != nullptr, c.feeder) << c.size;
    // This feeder was not started, so nothing else would close its pipe here.
    if (*attached) (*attached)->close();

    // `wc` counts until the end of the input, so the number shows that all bytes arrived, and an
    // input left open would show as a timeout.
    Spec spec = shellSpec("wc -c");
    spec.stdin = std::string(c.size, 'x');
    const Result result = run(spec, OutputHandling::collect());
    EXPECT_EQ(std::stoul(result.output), c.size);
    EXPECT_FALSE(result.timedOut) << "an empty text must close the input at once";
  }
}

// 1,048,576 bytes exceed what a Linux pipe holds by default, 65,536, so the feeder blocks in its
// write until the child reads. The search lasts up to 400 ms and fits into the child's sleep of
// 500 ms. For 4096 bytes it runs to its limit and must find nothing.
TEST(ProcessRunner, OnlyLongInputHasAThreadOfItsOwn) {
  for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20}) {
    Spec spec = shellSpec("sleep 0.5; wc -c");
    spec.stdin = std::string(size, 'x');
    Result result;
    // Runs on a second thread so that this one can look at the thread list meanwhile; `result` is
    // read only after the join.
    std::thread running([&] { result = run(spec, OutputHandling::collect()); });
    // A megabyte waits in the feeder while the child sleeps.
    const bool seen = eventually(
        [] {
          const std::vector<std::string> names = threadNames();
          return std::find(names.begin(), names.end(), feeder_thread) != names.end();
        },
        400ms);
    running.join();
    EXPECT_EQ(seen, size > 4096) << size;
    EXPECT_EQ(std::stoul(result.output), size);
  }
  const std::vector<std::string> names = threadNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), feeder_thread), 0) << "the feeder ends with its input";
}

// The link of a descriptor names what is open behind it, so equal targets show that the child
// inherited our standard input.
TEST(ProcessRunner, WithoutInputTheChildHasOurs) {
  const Result result = runShell("readlink /proc/self/fd/0");
  EXPECT_EQ(result.output, std::filesystem::read_symlink("/proc/self/fd/0").string() + "\n");
}

// The child closes its input while most of the megabyte is still unsent, so the feeder writes to a
// pipe without a reader. By default that raises SIGPIPE and ends the process; reaching the end of
// the test is itself part of the check.
TEST(ProcessRunner, AFeederWhoseChildLeftStopsWithoutASignal) {
  // The default disposition would end this process.
  struct sigaction previous {};
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &default_action, &previous);
  Spec spec = shellSpec("exec 0<&-; echo closed");
  spec.stdin = std::string(1 << 20, 'x');
  EXPECT_EQ(run(spec, OutputHandling::collect()).output, "closed\n");
  // Leaves a late write of the feeder time to happen while the default action is still in force.
  std::this_thread::sleep_for(100ms);
  ::sigaction(SIGPIPE, &previous, nullptr);
}

// The variable is set in our own environment first, so each case shows whether it was inherited,
// removed or overridden. An unset variable makes `echo` print an empty line.
TEST(ProcessRunner, EnvironmentIsOursChangedOrReplaced) {
  ASSERT_EQ(::setenv("VORLIX_RUNNER_TEST", "inherited", 1), 0);
  struct Case {
    std::map<std::string, std::string> extra;
    std::vector<std::string> unset;
    bool replace;
    std::string printed;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{}, {}, false, "inherited\n", "nothing asked: ours"},
      {{}, {"VORLIX_RUNNER_TEST"}, false, "\n", "unset"},
      {{{"VORLIX_RUNNER_TEST", "set"}}, {"VORLIX_RUNNER_TEST"}, false, "set\n", "unset, then set"},
      {{{"OTHER", "x"}}, {"ABSENT_NAME"}, false, "inherited\n", "an absent name is skipped"},
      {{{"VORLIX_RUNNER_TEST", "only"}}, {}, true, "only\n", "replaced"},
  };
  for (const Case& c : cases) {
    Spec spec = shellSpec("echo \"$VORLIX_RUNNER_TEST\"");
    spec.extraEnvironment = c.extra;
    spec.unsetEnvironment = c.unset;
    spec.replaceEnvironment = c.replace;
    EXPECT_EQ(run(spec, OutputHandling::collect()).output, c.printed) << c.why;
  }
  // Launches `env` directly, since a shell may add variables of its own. Empty output shows that
  // the child got exactly the empty map; the name to unset changes nothing, as our environment is
  // not consulted with `replaceEnvironment`.
  Spec empty;
  empty.launchPath = "/usr/bin/env";
  empty.timeout = 20;
  empty.outputCap = 65536;
  empty.replaceEnvironment = true;
  empty.unsetEnvironment = {"PATH"};
  const Result printed = run(empty, OutputHandling::collect());
  EXPECT_EQ(printed.output, "");
  EXPECT_EQ(printed.exitCode, 0);
  ::unsetenv("VORLIX_RUNNER_TEST");
}

// 400 days are 34,560,000 seconds and come down to the limit of 31,536,000, as does infinity.
// Negative values, minus infinity and NaN become 0.
TEST(ProcessRunner, TimeoutsAreClampedToZeroAndAYear) {
  constexpr double year = 31'536'000;
  const std::vector<std::pair<double, std::chrono::nanoseconds>> cases = {
      {1.5, 1'500'000'000ns},
      {0, 0ns},
      {-1, 0ns},
      {std::nan(""), 0ns},
      {-std::numeric_limits<double>::infinity(), 0ns},
      {400 * 86'400.0, std::chrono::seconds(static_cast<long>(year))},
      {std::numeric_limits<double>::infinity(), std::chrono::seconds(static_cast<long>(year))},
  };
  for (const auto& [seconds, expected] : cases) EXPECT_EQ(clampedTimeout(seconds), expected) << seconds;
}

TEST(ProcessRunner, NoTimeToRunSignalsAtOnceAndFourHundredDaysIsPlenty) {
  // For each of these the deadline has passed when the wait begins, so SIGTERM goes out at once.
  // `exec` makes the sleep the child itself, which ends on it well within the 2 second grace.
  for (const double timeout : {0.0, -1.0, std::nan("")}) {
    const auto start = std::chrono::steady_clock::now();
    const Result result = runShell("exec sleep 5", timeout);
    EXPECT_TRUE(result.timedOut) << timeout;
    EXPECT_EQ(result.exitCode, SIGTERM) << timeout;
    EXPECT_LT(secondsSince(start), 2) << timeout;
  }
  const Result result = runShell("echo done", 400 * 86'400.0);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.output, "done\n");
}

// The shell ignores SIGTERM, and although its current `sleep` dies of it the loop starts another.
// SIGKILL follows after 0.3 seconds of timeout and 2 of grace, hence the bound of 2.3, and must
// leave the group empty.
TEST(ProcessRunner, AChildIgnoringTermIsKilledTwoSecondsLater) {
  const auto start = std::chrono::steady_clock::now();
  const Result result = runShell("echo $$; trap '' TERM; while :; do sleep 0.1; done", 0.3);
  EXPECT_GE(secondsSince(start), 2.3);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.canceled);
  EXPECT_EQ(result.exitCode, SIGKILL);
  EXPECT_THAT(liveGroupMembers(std::stoi(result.output)), IsEmpty());
}

TEST(ProcessRunner, ATimedOutChildsGroupGoesWithIt) {
  struct Case {
    const char* script;
    const char* why;
  };
  // In the first case SIGTERM ends shell and sleeps alike. In the second the shell dies of it
  // while the subshell stays, so `stopTimedOutChild` sees the exit, finds the group still occupied
  // after 2 seconds and kills it. The exit code stays SIGTERM in both, as it belongs to the child
  // and not to its group.
  for (const Case& c : {Case{"echo $$; sleep 100 & sleep 100", "every member takes SIGTERM"},
                        Case{"echo $$; (trap '' TERM; while :; do sleep 0.1; done) & wait",
                             "a grandchild ignoring SIGTERM is killed once its parent went"}}) {
    const Result result = runShell(c.script, 0.3);
    EXPECT_TRUE(result.timedOut) << c.why;
    EXPECT_EQ(result.exitCode, SIGTERM) << c.why;
    EXPECT_THAT(liveGroupMembers(std::stoi(result.output)), IsEmpty()) << c.why;
  }
}

// The subshell keeps the write end of the pipe open for 3 seconds, so waiting for the end of the
// output would take that long. The run ends with the child instead and returns what was written by
// then.
TEST(ProcessRunner, AChildThatEndsWhileAGrandchildHoldsThePipeReturnsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  const Result result = runShell("echo $$; echo early; (sleep 3; echo late) & exit 4");
  EXPECT_LT(secondsSince(start), 0.5);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 4);
  // The first line is the group's id. Without a timeout the run leaves the group alone, so the
  // test must end the subshell itself.
  const std::string group = result.output.substr(0, result.output.find('\n'));
  EXPECT_EQ(result.output, group + "\nearly\n");
  ::kill(-std::stoi(group), SIGKILL);
}

TEST(ProcessRunner, AFailedLaunchIsAResultWithThePlatformsReason) {
  testing::TemporaryFolder folder;
  testing::writeFile(folder.path() / "plain", "echo no");
  struct Case {
    std::string path;
    std::optional<std::string> cwd;
    int error;
  };
  // A missing program, a file that may not be executed and a missing working folder: each reason
  // comes back as the system's own text.
  for (const Case& c : {Case{"/nonexistent/program", std::nullopt, ENOENT},
                        Case{folder.path() / "plain", std::nullopt, EACCES},
                        Case{"/bin/true", folder.path() / "missing", ENOENT}}) {
    Spec spec;
    spec.launchPath = c.path;
    spec.cwd = c.cwd;
    spec.timeout = 5;
    spec.outputCap = 100;
    const Result result = run(spec, OutputHandling::collect());
    EXPECT_EQ(result.output, std::string("Failed to start: ") + std::strerror(c.error)) << c.path;
    // Comparing whole results also checks the fields not named here: exit code -1, empty standard
    // error and the other flags false.
    Result expected;
    expected.output = result.output;
    expected.startFailed = true;
    EXPECT_EQ(result, expected) << c.path;
  }
}

TEST(ProcessRunner, TheChildRunsInItsFolder) {
  testing::TemporaryFolder folder;
  Spec spec = shellSpec("pwd");
  spec.cwd = folder.path().string();
  EXPECT_EQ(run(spec, OutputHandling::collect()).output, folder.path().string() + "\n");
}

// The pause lets `first` be read and dropped while the child runs. Whether `second` is still
// unread at the exit depends on timing, so the check accepts the whole line, a tail of it or
// nothing.
TEST(ProcessRunner, DiscardKeepsOnlyWhatWasUnreadAtTheEnd) {
  const Result result = run(shellSpec("echo first; sleep 0.3; echo second"), OutputHandling::discard());
  EXPECT_THAT(result.output, Not(HasSubstr("first")));
  EXPECT_THAT(std::string("second\n"), ::testing::EndsWith(result.output));
  EXPECT_EQ(result.exitCode, 0);
}

TEST(ProcessRunner, ProgressGivesTheWholeOutputSoFarAtMostTenTimesASecond) {
  std::mutex mutex;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> calls;
  // The callback comes on the io thread, hence the mutex.
  const OutputHandling handling = OutputHandling::progress([&](const std::string& text) {
    std::lock_guard guard(mutex);
    calls.emplace_back(std::chrono::steady_clock::now(), text);
  });
  const Result result = run(shellSpec("for i in 1 2 3 4 5 6 7 8; do echo $i; sleep 0.04; done"), handling);
  EXPECT_EQ(result.output, "1\n2\n3\n4\n5\n6\n7\n8\n");
  ASSERT_GE(calls.size(), 2u);
  // Eight steps of 0.04 seconds take about 0.32, which at one call per 0.1 second gives about
  // four; five leaves room for a slow machine.
  EXPECT_LE(calls.size(), 5u);
  for (std::size_t n = 0; n < calls.size(); ++n) {
    // Each call must carry a beginning of the final output; a call given just the latest chunk
    // would fail here from the second one on.
    EXPECT_THAT(result.output, StartsWith(calls[n].second));
    if (n > 0) {
      EXPECT_GE(calls[n].first - calls[n - 1].first, 100ms);
    }
  }
}

TEST(ProcessRunner, TheChildHasOnlyItsThreeStreamsAndDefaultSignals) {
  // A descriptor of ours without close-on-exec, a blocked signal and an
  // ignored one: none of them reaches the child.
  const int leaked = ::open("/dev/null", O_RDONLY);
  // Below 3 it would be one of the standard streams, which the child has anyway, and the listing
  // would prove nothing.
  ASSERT_GE(leaked, 3);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t previous_mask;
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_mask);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous_pipe {};
  ::sigaction(SIGPIPE, &ignore, &previous_pipe);

  EXPECT_EQ(run(shellSpec("exec ls /proc/self/fd"), OutputHandling::collect()).output, "0\n1\n2\n3\n")
      << "ls's own listing is its descriptor 3";
  // `exec` makes `grep` the child itself, so it reads its own masks; zeros mean that no signal is
  // blocked or ignored.
  EXPECT_EQ(runShell("exec grep -E '^Sig(Blk|Ign)' /proc/self/status").output,
            "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
  const auto start = std::chrono::steady_clock::now();
  // `yes` ends only when a write fails after `head` has gone. With SIGPIPE at its default it dies
  // silently; were the signal still ignored, it would report the failed write on standard error.
  const Result piped = runShell("yes | head -1");
  EXPECT_LT(secondsSince(start), 1);
  EXPECT_EQ(piped.output, "y\n");
  EXPECT_EQ(piped.stderrOutput, "");
  EXPECT_EQ(piped.exitCode, 0);

  ::sigaction(SIGPIPE, &previous_pipe, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::close(leaked);
}

// For a child ended by a signal the code is the bare signal number, not 128 plus that number as a
// shell reports it.
TEST(ProcessRunner, ExitCodeIsTheStatusOrTheSignal) {
  EXPECT_EQ(runShell("exit 42").exitCode, 42);
  EXPECT_EQ(runShell("kill -USR2 $$").exitCode, SIGUSR2);
}

}  // namespace
}  // namespace vorlix::ProcessRunner
