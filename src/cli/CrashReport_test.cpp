/*
 * Runs the crash-report action inside the test process and checks its status and exact output,
 * both for listing reports and for handing over to a `vorlix` program found on PATH. Each test
 * fills a temporary state directory with report files or a temporary PATH with shell scripts, then
 * calls run, which points standard output at a file, or runOnTerminal, which points it at a
 * pseudo-terminal. The action gets its environment and clock as arguments, so ages are exact and
 * the machine's own PATH plays no part. Standard output belongs to the whole process, so it is put
 * back before anything is checked.
 */
#include "cli/CrashReport.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/PendingBytes.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::crashReport {
namespace {

constexpr Nanoseconds second = 1'000'000'000;
// The present moment for every test; reports are dated relative to it, so an expected age such as
// "(10s ago)" does not depend on when the test runs.
constexpr Nanoseconds fixed_now = Nanoseconds(1'800'000'000) * second;
Nanoseconds fixedClock() noexcept { return fixed_now; }

// The messages are compared byte for byte, final line feed included.
constexpr std::string_view no_reports = "No crash reports! 👻\n";
constexpr std::string_view this_app = "`vorlix` on PATH is this app, not the portable CLI; can't send from here.\n";
constexpr std::string_view no_tool =
    "Sending needs the portable `vorlix` CLI on PATH (it holds the sign-in); it isn't installed.\n";

using nimbrel::testing::readFile;

using nimbrel::testing::pendingBytes;

// `output` stays empty when the caller of run supplied the descriptor, since there is then no file
// to read back.
struct Outcome {
  Result<std::uint8_t> status;
  std::string output;
};

// A crash directory under a temporary XDG_STATE_HOME, fixture programs, and
// the action run with standard output in a file (or on a terminal).
class CrashReportTest : public ::testing::Test {
 protected:
  // With PATH erased no tool can be found unless a test sets the variable itself.
  void SetUp() override {
    environment_.variables["XDG_STATE_HOME"] = directory_ / "state";
    environment_.variables.erase("PATH");
  }

  // Creates the directory on first use, so a test that calls neither this nor addReport runs
  // without any crash directory.
  std::filesystem::path crashDirectory() {
    const auto path = directory_.path() / "state" / "nimbrel" / "crash";
    std::filesystem::create_directories(path);
    return path;
  }

  // The content is irrelevant to the listing; the modification time is what the tests vary.
  void addReport(const std::string& name, Nanoseconds modified) {
    const auto path = crashDirectory() / name;
    std::ofstream(path) << "crash";
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time split into whole seconds and the remaining nanoseconds.
    const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                               {.tv_sec = time_t(modified / second), .tv_nsec = long(modified % second)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // The mode is set after writing, because a file made by a stream has no execute bit; passing
  // 0644 or 0700 gives a candidate that some or all users cannot run.
  std::filesystem::path addProgram(const std::string& folder, const std::string& body, mode_t mode = 0755) {
    const auto path = directory_.path() / folder / "vorlix";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), mode);
    return path;
  }

  // A negative `output` means a fresh file that is read back afterwards; any other descriptor is
  // used as it is and stays the caller's to close. Only the action draws on `action_allocator`;
  // the argument iterator keeps to the fixture's allocator, so a failing one hits nothing but the
  // action.
  Outcome run(std::vector<const char*> words, int output = -1, Allocator* action_allocator = nullptr) {
    words.insert(words.begin(), "nimbrel");
    auto arguments = platform::ArgIterator::init(allocator_, words);
    EXPECT_TRUE(arguments);
    const std::string file = directory_ / "output";
    const int target = output >= 0 ? output : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Text still buffered in stdio would otherwise be flushed into the redirected descriptor and
    // show up as the action's output.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(target, STDOUT_FILENO);
    // No expectation may stand between the redirection and its undoing, or its failure message
    // would go to the target instead of the test log.
    Outcome outcome{crashReport::run(action_allocator != nullptr ? *action_allocator : allocator_, *arguments, environment_, fixedClock), {}};
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    if (output < 0) {
      ::close(target);
      outcome.output = readFile(file);
    }
    return outcome;
  }

  // Run with standard output on a terminal: what reached it.
  Outcome runOnTerminal(std::vector<const char*> words) {
    int controller = -1;
    int terminal = -1;
    // Raw mode switches off output processing; otherwise the terminal would turn each "\n" into
    // "\r\n" and the comparisons would fail.
    termios raw{};
    ::cfmakeraw(&raw);
    EXPECT_EQ(::openpty(&controller, &terminal, nullptr, &raw, nullptr), 0);
    Outcome outcome = run(std::move(words), terminal);
    // Read while both ends are still open, since closing the terminal side first can make the read
    // fail or lose what is pending.
    outcome.output = pendingBytes(controller);
    ::close(terminal);
    ::close(controller);
    return outcome;
  }

  testing::TemporaryDirectory directory_;
  platform::testing::TestEnvironment environment_;
  nimbrel::testing::CountingAllocator allocator_;
};

TEST_F(CrashReportTest, ListsNewestFirstWithAges) {
  // 3725.5 seconds is 1h 2m 5s, with the half second dropped.
  addReport("hour.nimbrelcrash", fixed_now - 3725 * second - second / 2);
  addReport("future.nimbrelcrash", fixed_now + 60 * second);
  // This report is 999,999,999 nanoseconds old, one short of a second, so it still counts as
  // "now", just as a time in the future does.
  addReport("instant.nimbrelcrash", fixed_now - second + 1);
  // 2 * 7 * 86400 + 1 seconds is 2w 1s; the days, hours and minutes are zero and are left out of
  // the age.
  addReport("old.nimbrelcrash", fixed_now - (2 * 7 * 86400 + 1) * second);
  std::filesystem::create_directory(crashDirectory() / "folder");
  // The link leads to a real report, so following it would list that report a second time under
  // the name "link".
  std::filesystem::create_symlink(crashDirectory() / "old.nimbrelcrash", crashDirectory() / "link");

  const Outcome outcome = run({});
  ASSERT_TRUE(outcome.status);
  EXPECT_EQ(*outcome.status, 0);
  EXPECT_EQ(outcome.output,
            "future.nimbrelcrash (now)\n"
            "instant.nimbrelcrash (now)\n"
            "hour.nimbrelcrash (1h 2m 5s ago)\n"
            "old.nimbrelcrash (2w 1s ago)\n");
}

TEST_F(CrashReportTest, EqualTimesKeepDirectoryOrder) {
  // All five share one time, so sorting has nothing to go by and must leave them as the directory
  // yields them.
  for (const char* name : {"a", "b", "c", "d", "e"}) addReport(name, fixed_now - 10 * second);
  std::string expected;
  // The expected order is read from the directory itself, as it depends on the file system and
  // need not be alphabetical.
  DIR* directory = ::opendir(crashDirectory().c_str());
  ASSERT_NE(directory, nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    if (entry->d_name[0] != '.') expected += std::string(entry->d_name) + " (10s ago)\n";
  }
  ::closedir(directory);

  EXPECT_EQ(run({}).output, expected);
}

TEST_F(CrashReportTest, NoReportsIsToldOnlyToATerminal) {
  // Nothing has created the crash directory yet, so both this run and the terminal run after it
  // meet a missing one.
  const Outcome piped = run({});
  ASSERT_TRUE(piped.status);
  EXPECT_EQ(*piped.status, 0);
  EXPECT_EQ(piped.output, "");
  EXPECT_EQ(runOnTerminal({}).output, std::string(no_reports)) << "no crash directory";

  std::filesystem::create_directory(crashDirectory() / "folder");
  std::filesystem::create_symlink("/etc/hostname", crashDirectory() / "link");
  const Outcome terminal = runOnTerminal({});
  ASSERT_TRUE(terminal.status);
  EXPECT_EQ(terminal.output, std::string(no_reports)) << "only a folder and a link";
}

TEST_F(CrashReportTest, Options) {
  addReport("one", fixed_now - 5 * second);
  const std::string listing = "one (5s ago)\n";
  // PATH is unset here, so the "not installed" message with status 1 shows that sending was
  // chosen, and the listing that it was not. The last --send decides, an empty value means off,
  // and "T" is accepted while "TRUE" is not. Words are taken in order: "-h" before a bad word asks
  // for help, but after one the bad word's error has already ended the reading.
  const struct {
    std::vector<const char*> words;
    Result<std::uint8_t> status;
    std::string output;
  } cases[] = {
      {{"+crash-report"}, 0, listing},
      {{"--send=false"}, 0, listing},
      {{"--send=0"}, 0, listing},
      {{"--send=F"}, 0, listing},
      {{"--send="}, 0, listing},
      {{"--send", "--send=f"}, 0, listing},
      {{"--send"}, 1, std::string(no_tool)},
      {{"--send=false", "+crash-report", "--send=T"}, 1, std::string(no_tool)},
      {{"--send=yes"}, fail(Error::InvalidValue), ""},
      {{"--send=TRUE"}, fail(Error::InvalidValue), ""},
      {{"send"}, fail(Error::InvalidField), ""},
      {{"--sent"}, fail(Error::InvalidField), ""},
      {{"-"}, fail(Error::InvalidField), ""},
      {{"--"}, fail(Error::InvalidField), ""},
      {{"-s"}, fail(Error::InvalidField), ""},
      {{"-h", "--sent"}, fail(Error::ActionHelpRequested), ""},
      {{"--send", "--help"}, fail(Error::ActionHelpRequested), ""},
      {{"--sent", "-h"}, fail(Error::InvalidField), ""},
  };
  for (const auto& test : cases) {
    std::string words;
    for (const char* word : test.words) words += std::string(word) + " ";
    const Outcome outcome = run(test.words);
    EXPECT_EQ(outcome.status, test.status) << words;
    EXPECT_EQ(outcome.output, test.output) << words;
  }
}

TEST_F(CrashReportTest, SendRunsTheFirstExecutableToolWithInputFromTheNullDevice) {
  // Candidates that must be passed over: a directory with the tool's name, a file without execute
  // permission and, below, a named pipe whose mode does have the execute bits.
  std::filesystem::create_directories(directory_.path() / "folder" / "vorlix");
  addProgram("unexecutable", "exit 7", 0644);
  std::filesystem::create_directories(directory_.path() / "pipe");
  ASSERT_EQ(::mkfifo((directory_.path() / "pipe" / "vorlix").c_str(), 0755), 0);
  const std::string record = directory_ / "record";
  // The script records its argument count and words in a file, exits 9 unless its input is the
  // null device, and otherwise ends with 3, which must come back as the action's own status.
  addProgram("tool", "echo \"$# $1 $2\" > " + record +
                         "\n[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] || exit 9\necho sending\nexit 3");
  // The two leading colons make empty entries and "none" does not exist; the working tool comes
  // last, so it is reached only if every earlier entry is skipped.
  environment_.variables["PATH"] =
      "::" + (directory_ / "none") + ":" + (directory_ / "folder") + ":" + (directory_ / "unexecutable") + ":" +
      (directory_ / "pipe") + ":" + (directory_ / "tool");

  const Outcome outcome = run({"--send"});
  ASSERT_TRUE(outcome.status);
  EXPECT_EQ(*outcome.status, 3);
  EXPECT_EQ(outcome.output, "sending\n");
  EXPECT_EQ(readFile(record), "2 crash-report send\n");
}

TEST_F(CrashReportTest, ToolEndedBySignalGivesOne) {
  // The shell kills itself, so there is no exit status to pass on, and the action gives plain 1.
  addProgram("tool", "kill -KILL $$");
  environment_.variables["PATH"] = directory_ / "tool";
  EXPECT_EQ(run({"--send"}).status, 1);
}

TEST_F(CrashReportTest, NoToolIsToldWithStatusOne) {
  std::filesystem::create_directories(directory_.path() / "empty");
  // First with PATH unset, then with a PATH whose one folder holds no tool.
  for (const std::optional<std::string>& path : {std::optional<std::string>(), std::optional(directory_ / "empty")}) {
    if (path) environment_.variables["PATH"] = *path;
    const Outcome outcome = run({"--send"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, std::string(no_tool));
  }
}

TEST_F(CrashReportTest, PathEntryTooLongForAPath) {
  // A slash and the tool's name add 7 bytes: 1018 + 7 = 1025 is too long for a path. With one x
  // fewer the 1024 bytes fit, but a single component of 1016 is beyond what the file system takes.
  // Both errors end the action instead of counting as "not found".
  environment_.variables["PATH"] = "/" + std::string(1017, 'x');
  EXPECT_EQ(run({"--send"}).status, fail(Error::PathTooLong));
  environment_.variables["PATH"] = "/" + std::string(1016, 'x');
  EXPECT_EQ(run({"--send"}).status, fail(Error::NameTooLong)) << "fits a path, too long for a file name";
}

TEST_F(CrashReportTest, ThisProgramAsTheToolIsRefused) {
  // The link resolves to the running test program, which stands for the application here; starting
  // it as the tool would run the tests again.
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  std::filesystem::create_directories(directory_.path() / "link");
  std::filesystem::create_symlink(self, directory_.path() / "link" / "vorlix");
  environment_.variables["PATH"] = directory_ / "link";
  Outcome outcome = run({"--send"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, std::string(this_app)) << "through a symbolic link";

  // "." only means the link's folder while that is the working directory; the old one is restored
  // before the fixture removes the folder.
  const auto working = std::filesystem::current_path();
  std::filesystem::current_path(directory_.path() / "link");
  environment_.variables["PATH"] = ".";
  outcome = run({"--send"});
  std::filesystem::current_path(working);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, std::string(this_app)) << "through a relative entry";
}

TEST_F(CrashReportTest, DeniedCandidateAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become an unprivileged user";
  addProgram("closed", "exit 0", 0700);
  environment_.variables["PATH"] = directory_ / "closed";
  // Giving up root cannot be undone, so it happens in a child, which reports through its exit
  // status: 0 for AccessDenied, 1 for another outcome, 2 when the ids could not be changed.
  const pid_t child = ::fork();
  if (child == 0) {
    // Opened while still root and passed to run, which then need not create its output file in the
    // fixture's directory as the unprivileged user.
    const int sink = ::open("/dev/null", O_WRONLY);
    // The group goes first, because after setuid the process may no longer change it. Leaving
    // through _exit keeps the child from running the fixture's cleanup on files the parent still
    // uses.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(run({"--send"}, sink).status == fail(Error::AccessDenied) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CrashReportTest, OutOfMemoryWhileListing) {
  addReport("one", fixed_now - 5 * second);
  // Fails the first allocation, then the second, and so on, until a run completes without reaching
  // the failing one. Each failure must surface as OutOfMemory and leave no bytes allocated.
  for (std::size_t fail_at = 1;; ++fail_at) {
    nimbrel::testing::FailingAllocator failing(fail_at);
    const Result<std::uint8_t> status = run({}, -1, &failing).status;
    EXPECT_EQ(failing.live_bytes, 0u) << fail_at;
    if (!failing.failed()) {
      EXPECT_EQ(status, 0);
      break;
    }
    EXPECT_EQ(status, fail(Error::OutOfMemory)) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::cli::crashReport
