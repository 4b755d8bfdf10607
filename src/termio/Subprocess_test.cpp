// The io thread with its real child, as a surface starts it.

#include "termio/Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "termio/StartInput.h"
#include "termio/TestOrdinaryAccount.h"
#include "termio/TestSubprocess.h"

namespace nimbrel::termio {
namespace {

using Tag = SurfaceMessage::Tag;
using testing::ChildSetup;
using testing::eventually;
using testing::SubprocessFixture;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr std::string_view input_failure_first_line = "A configured `input` path was not found, was not readable,";

TEST(Subprocess, TheChildSeesTheGridAsItsWindowSize) {
  SubprocessFixture t({.args = {"stty", "size"}, .cols = 57, .rows = 13});
  EXPECT_EQ(t.exitCode(), 0u);
  EXPECT_EQ(t.row(0), "13 57");
}

TEST(Subprocess, TheChildsTerminalIsThePaneTtyAndTheSurfacesTtyName) {
  SubprocessFixture t({.args = {"sh", "-c", R"sh(test "$(tty)" = "$NIMBREL_PANE_TTY" && echo same; tty)sh"}});
  EXPECT_EQ(t.exitCode(), 0u);
  EXPECT_EQ(t.row(0), "same");
  EXPECT_EQ(t.row(1), t.subprocess.ttyName().value_or("none"));
}

TEST(Subprocess, TheChildLeadsASessionInTheForeground) {
  SubprocessFixture t({.args = {"sh", "-c", "ps -o sid=,pid=,pgid=,tpgid= -p $$"}});
  EXPECT_EQ(t.exitCode(), 0u);
  std::istringstream fields(t.row(0));
  long sid = 0, pid = 0, pgid = 0, tpgid = 0;
  ASSERT_TRUE(fields >> sid >> pid >> pgid >> tpgid) << t.row(0);
  EXPECT_EQ(sid, pid);
  // Its terminal's foreground group is its own: the terminal is its controlling one.
  EXPECT_EQ(tpgid, pgid);
}

// Surfaces starting at the same moment leak nothing into each other's
// children, nor does a descriptor the application left inheritable: each
// child holds its terminal as 0 to 2, and ls its directory as 3.
TEST(Subprocess, TheChildHoldsOnlyItsStandardDescriptorsWhileOthersStart) {
  const int inheritable = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(inheritable, 0);
  std::vector<std::unique_ptr<SubprocessFixture>> surfaces;
  for (int i = 0; i < 4; ++i) {
    surfaces.push_back(std::make_unique<SubprocessFixture>(ChildSetup{.args = {"ls", "/proc/self/fd"}}));
  }
  for (const std::unique_ptr<SubprocessFixture>& t : surfaces) {
    EXPECT_EQ(t->exitCode(), 0u);
    EXPECT_EQ(t->row(0), "0  1  2  3");
  }
  ::close(inheritable);
}

TEST(Subprocess, AProgramThatCannotRunSaysWhyAndExitsWithOne) {
  struct Case {
    std::string program;
    std::string screen;
  };
  const Case cases[] = {
      {"nimbrel-no-such-program",
       "Requested executable not found. Please verify the command is on\nthe PATH and try again.\n"},
      {"/etc/passwd", "exec syscall failed with unexpected error: error.AccessDenied\n"},
  };
  for (const Case& c : cases) {
    SubprocessFixture t({.args = {c.program}});
    EXPECT_EQ(t.exitCode(), 1u) << c.program;
    EXPECT_EQ(t.screen(), c.screen);
  }
}

TEST(Subprocess, TheExitIsToldOnlyOnceTheChildsLastOutputWasProcessed) {
  // Far more than one read holds: the exit is seen while most of it waits.
  for (int run = 0; run < 5; ++run) {
    SubprocessFixture t({.args = {"sh", "-c", "seq 1 20000; printf done"}});
    ASSERT_TRUE(t.waitFor(Tag::child_exited));
    EXPECT_TRUE(t.subprocess.outputEnded()) << run;
    EXPECT_EQ(t.row(22), "20000") << run;
    EXPECT_EQ(t.row(23), "done") << run;
  }
}

TEST(Subprocess, TheExitCodeAndRuntimeReachTheSurface) {
  nimbrel::testing::LogCapture captured;
  SubprocessFixture t({.args = {"sh", "-c", "exit 7"}});
  const std::optional<SurfaceMessage> exited = t.waitFor(Tag::child_exited);
  ASSERT_TRUE(exited);
  EXPECT_EQ(exited->payload.child_exited.exit_code, 7u);
  EXPECT_LT(exited->payload.child_exited.runtime_ms, 5000u);
  // Writes after the exit go nowhere, and nothing fails.
  for (int i = 0; i < 64; ++i) t.send(std::string(1000, 'x'));
  t.stop();
  EXPECT_THAT(captured.lines(), Contains(StartsWith("info(io_exec): started subcommand path=sh pid=")));
  EXPECT_THAT(captured.lines(), Not(Contains(HasSubstr("error"))));
}

// The child's terminal modes as the test sees them through the slave.
std::optional<termios> modesOf(std::string_view tty) {
  const int fd = ::open(std::string(tty).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  termios mode{};
  const bool read = fd >= 0 && ::tcgetattr(fd, &mode) == 0;
  if (fd >= 0) ::close(fd);
  return read ? std::optional(mode) : std::nullopt;
}

bool echoes(SubprocessFixture& t, bool echo) {
  const std::optional<termios> mode = modesOf(t.subprocess.ttyName().value_or(""));
  return mode && ((mode->c_lflag & ECHO) != 0) == echo;
}

// Within two polls of the child turning echo off, and of turning it back on.
TEST(Subprocess, APasswordPromptIsToldWhileFocused) {
  SubprocessFixture t({.args = {"bash", "-c", "read -s; read"}});
  ASSERT_TRUE(eventually([&] { return echoes(t, false); }));
  const auto off = testing::Clock::now();
  const std::optional<SurfaceMessage> prompt = t.waitFor(Tag::password_input);
  ASSERT_TRUE(prompt);
  EXPECT_TRUE(prompt->payload.password_input);
  EXPECT_LT(testing::Clock::now() - off, std::chrono::milliseconds(400));

  t.send("secret\r");
  ASSERT_TRUE(eventually([&] { return echoes(t, true); }));
  const auto on = testing::Clock::now();
  const std::optional<SurfaceMessage> done = t.waitFor(Tag::password_input);
  ASSERT_TRUE(done);
  EXPECT_FALSE(done->payload.password_input);
  EXPECT_LT(testing::Clock::now() - on, std::chrono::milliseconds(400));
  t.send("\r");
  EXPECT_EQ(t.exitCode(), 0u);
  EXPECT_THAT(t.screen(), Not(HasSubstr("secret")));
}

// After a second without output the poll looks only once a second; output
// wakes it at once, so the usual prompt, echo off and then its text, is
// still told within a moment, and a silent change within the slower round.
TEST(Subprocess, APromptAfterARestIsToldAtOnceAndASilentOneWithinASecond) {
  struct Case {
    const char* script;
    std::chrono::milliseconds bound;
  };
  for (const Case& c : {Case{"sleep 1.5; stty -echo; printf 'Password: '; read x", std::chrono::milliseconds(150)},
                        Case{"sleep 1.5; stty -echo; read x", std::chrono::milliseconds(1400)}}) {
    SubprocessFixture t({.args = {"sh", "-c", c.script}});
    ASSERT_TRUE(eventually([&] { return echoes(t, false); }, std::chrono::seconds(5))) << c.script;
    const auto off = testing::Clock::now();
    const std::optional<SurfaceMessage> prompt = t.waitFor(Tag::password_input);
    ASSERT_TRUE(prompt) << c.script;
    EXPECT_TRUE(prompt->payload.password_input);
    EXPECT_LT(testing::Clock::now() - off, c.bound) << c.script;
    t.send("\r");
    EXPECT_EQ(t.exitCode(), 0u);
  }
}

TEST(Subprocess, AChildDeafToHangUpsDoesNotHoldUpTheTeardown) {
  SubprocessFixture t({.args = {"sh", "-c", "trap '' HUP; echo $$; exec sleep 1000"},
                       .kill_bounds = {.hangup_rounds = 3}});
  ASSERT_TRUE(eventually([&] { return !t.row(0).empty(); }));
  const pid_t child = std::stoi(t.row(0));
  const auto before = testing::Clock::now();
  t.stop();
  EXPECT_LT(testing::Clock::now() - before, std::chrono::seconds(3));
  EXPECT_NE(::kill(child, 0), 0) << "still running";
}

TEST(Subprocess, TheConfiguredInputReachesTheChildOnceItRuns) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string file = directory / "input";
  std::ofstream(file) << "from a file\n";
  SubprocessFixture t({.args = {"sh", "-c", R"(read a; read b; echo "[$a][$b]")"},
                       .input = {{config::Input::Kind::raw, "typed\\n"}, {config::Input::Kind::path, file}}});
  EXPECT_EQ(t.exitCode(), 0u);
  EXPECT_THAT(t.screen(), HasSubstr("[typed][from a file]"));
}

TEST(Subprocess, AnInputFileThatCannotBeReadStartsNothing) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string fifo = directory / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = directory / "missing";
  struct Case {
    std::string path;
    std::string_view error;
  };
  for (const Case& c : {Case{missing, "FileNotFound"}, Case{fifo, "NotAFile"}, Case{directory / "", "NotAFile"}}) {
    nimbrel::testing::LogCapture captured;
    SubprocessFixture t({.args = {"true"}, .input = {{config::Input::Kind::path, c.path}}});
    EXPECT_TRUE(eventually([&] { return t.row(0) == input_failure_first_line; })) << c.path;
    t.stop();
    EXPECT_THAT(captured.lines(), Contains(fmt::format("warning(io_exec): failed to open input file={} err=error.{}",
                                                       c.path, c.error)));
    EXPECT_THAT(captured.lines(), Not(Contains(HasSubstr("started subcommand"))));
  }
}

TEST(Subprocess, AnInputFileAboveTenMebibytesStopsTheChild) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string file = directory / "large";
  std::ofstream{file}.close();
  std::filesystem::resize_file(file, StartInput::max_file_size + 1);
  nimbrel::testing::LogCapture captured;
  SubprocessFixture t({.args = {"sh", "-c", "exec sleep 1000"}, .input = {{config::Input::Kind::path, file}}});
  EXPECT_TRUE(eventually([&] { return t.row(0) == input_failure_first_line; }));
  t.stop();
  EXPECT_THAT(captured.lines(), Contains("warning(io_exec): failed to read input file err=error.FileTooBig"));
  EXPECT_THAT(captured.lines(), Contains(HasSubstr("started subcommand")));
}

TEST(Subprocess, TheChildStartsInItsWorkingDirectoryWhenItCan) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string directory;
    std::string pwd;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {directory.path().string(), directory.path().string(), {}},
      {directory / "missing", here, {"warning(io_exec): cannot access cwd, ignoring: error.FileNotFound"}},
  };
  // setupChild's own warnings are not this test's.
  for (const Case& c : cases) {
    nimbrel::testing::LogCapture captured;
    SubprocessFixture t({.args = {"pwd", "-P"}, .working_directory = c.directory});
    EXPECT_EQ(t.exitCode(), 0u);
    EXPECT_EQ(t.row(0), c.pwd);
    t.stop();
    std::vector<std::string> warnings;
    for (const std::string& line : captured.lines()) {
      if (line.contains("cwd")) warnings.push_back(line);
    }
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(Subprocess, TheSameHoldsForAnOrdinaryAccount) {
  testing::rerunAsOrdinaryAccount("Subprocess.*:ChildStart.*:ProgramSearch.*-*OrdinaryAccount");
}

}  // namespace
}  // namespace nimbrel::termio
