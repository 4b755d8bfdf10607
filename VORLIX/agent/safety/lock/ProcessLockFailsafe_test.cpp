#include "agent/safety/lock/ProcessLockFailsafe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "agent/safety/AgentLockCrashSpawn.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// A stand-in for the watchdog child that writes down how it was started:
// its arguments, whether it leads a session of its own, and its whole input.
struct RecordingChild {
  testing::TemporaryFolder folder;
  fs::path script = folder.path() / "watchdog";
  fs::path record = folder.path() / "record";

  RecordingChild() {
    testing::writeFile(script, "#!/bin/sh\nrecord='" + record.string() +
                                   "'\n"
                                   "input=$(cat; echo x)\n"
                                   "set -- \"$*\" \"$(awk '{print ($6 == $1)}' /proc/$$/stat)\"\n"
                                   "printf '%s|%s|%s' \"$1\" \"$2\" \"${input%x}\" > \"$record.new\"\n"
                                   "mv \"$record.new\" \"$record\"\n");
    fs::permissions(script, fs::perms::owner_all);
  }
  // What the child wrote down, once it has.
  std::optional<std::string> recorded() const {
    for (int tries = 0; tries < 500; ++tries) {
      if (std::optional<std::string> text = testing::readFile(record)) return text;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return std::nullopt;
  }
};

TEST(ProcessLockFailsafe, TheChildHearsDisarmedOrTheEndOfItsParent) {
  RecordingChild child;
  ProcessLockFailsafe failsafe(child.script.string());
  ASSERT_TRUE(failsafe.start());
  EXPECT_TRUE(failsafe.holdsAnything());
  failsafe.stop();
  EXPECT_FALSE(failsafe.holdsAnything());
  EXPECT_EQ(child.recorded(), "--lock-failsafe-watchdog|1|disarmed\n");

  // The parent's end closes without the word, as when the parent dies.
  RecordingChild orphan;
  const std::optional<AgentLockFailsafeWatchdog::Handle> handle = AgentLockFailsafeWatchdog::spawn(orphan.script);
  ASSERT_TRUE(handle);
  ::close(handle->writeFD);
  EXPECT_EQ(orphan.recorded(), "--lock-failsafe-watchdog|1|");
  ::waitpid(handle->pid, nullptr, 0);

  EXPECT_FALSE(AgentLockFailsafeWatchdog::spawn(child.folder.path() / "missing"));
}

int marked = 0;
void mark(int) { ++marked; }

TEST(ProcessLockFailsafe, TerminationSignalsAreIgnoredWhileArmedThenWhatTheyWere) {
  struct sigaction marking = {};
  marking.sa_handler = mark;
  struct sigaction ignoring = {};
  ignoring.sa_handler = SIG_IGN;
  struct sigaction before[6];
  for (std::size_t at = 0; at < 6; ++at) {
    ::sigaction(ProcessLockFailsafe::terminationSignals[at], at == 2 ? &ignoring : &marking, &before[at]);
  }
  {
    ProcessLockFailsafe failsafe("/nonexistent");
    failsafe.ignoreTerminationSignals();
    failsafe.ignoreTerminationSignals();  // a second call keeps the first record
    for (const int signal : ProcessLockFailsafe::terminationSignals) ::raise(signal);
    EXPECT_EQ(marked, 0);
    failsafe.restoreTerminationSignals();
  }
  for (std::size_t at = 0; at < 6; ++at) {
    struct sigaction now = {};
    ::sigaction(ProcessLockFailsafe::terminationSignals[at], &before[at], &now);
    // An ignored signal comes back with the default disposition.
    EXPECT_EQ(now.sa_handler, at == 2 ? SIG_DFL : mark) << ProcessLockFailsafe::terminationSignals[at];
  }
}

// A crash in a child process of the test, whose crash recorder is a handler
// that exits 42: the status the child ended with and what the started
// watchdog wrote down, if one started.
struct Crash {
  int status = 0;
  std::optional<std::string> recorded;
};

Crash crashWith(bool watchdogRunning) {
  RecordingChild child;
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct sigaction recorder = {};
    recorder.sa_handler = [](int) { ::_exit(42); };
    ::sigaction(SIGSEGV, &recorder, nullptr);
    AgentLockCrashSpawn::setWatchdogRunning(watchdogRunning);
    AgentLockCrashSpawn::prepareCrashSpawn(child.script.string());
    AgentLockCrashSpawn::installCrashSignalHandlers();
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  Crash crash;
  ::waitpid(pid, &crash.status, 0);
  if (!watchdogRunning) crash.recorded = child.recorded();
  std::this_thread::sleep_for(milliseconds(200));
  if (watchdogRunning) crash.recorded = testing::readFile(child.record);
  return crash;
}

TEST(ProcessLockFailsafe, ACrashWithoutAWatchdogStartsALockingChild) {
  const Crash lone = crashWith(false);
  EXPECT_TRUE(WIFEXITED(lone.status) && WEXITSTATUS(lone.status) == 42) << "the crash recorder still ran";
  EXPECT_EQ(lone.recorded, "--lock-failsafe-watchdog|1|");

  const Crash watched = crashWith(true);
  EXPECT_TRUE(WIFEXITED(watched.status) && WEXITSTATUS(watched.status) == 42);
  EXPECT_EQ(watched.recorded, std::nullopt) << "the running watchdog locks by itself";
}

TEST(ProcessLockFailsafe, DisarmingPutsTheCrashHandlersBack) {
  // The crash recorder's handler stands before arming.
  struct sigaction before = {};
  before.sa_handler = mark;
  struct sigaction untouched = {};
  ::sigaction(SIGBUS, &before, &untouched);
  ProcessLockFailsafe failsafe("/nonexistent");
  EXPECT_FALSE(failsafe.start()) << "no child, but the crash handlers stand";
  EXPECT_TRUE(failsafe.holdsAnything());
  struct sigaction armed = {};
  ::sigaction(SIGBUS, nullptr, &armed);
  EXPECT_NE(armed.sa_handler, before.sa_handler);
  failsafe.stop();
  struct sigaction after = {};
  ::sigaction(SIGBUS, nullptr, &after);
  EXPECT_EQ(after.sa_handler, mark);
  EXPECT_FALSE(failsafe.holdsAnything());
  ::sigaction(SIGBUS, &untouched, nullptr);
}

}  // namespace
}  // namespace vorlix
