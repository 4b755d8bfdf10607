/*
 * Checks the runner against fake panes that write typed texts and split requests to one journal,
 * so a test can assert their order across panes. The fixture's services run delayed work at once
 * and collect the delays, recorded commands and beeps. The last test hands the quoted cd to real
 * shells in child processes and compares what pwd prints with the folder it should have reached.
 */
#include "terminal/palette/QuickSwitcherRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by a pane and the splits made from it, so their entries stand in the order they happened.
struct Journal {
  std::vector<std::string> lines;
};

// Types at once and notes into which pane.
class FakeTarget final : public QuickSwitcherTarget {
 public:
  FakeTarget(std::string name, Journal& journal, bool live = true)
      : name_(std::move(name)), journal_(&journal), live_(live) {}

  void typeCommand(std::string text, std::function<void()> typed) override {
    // Returns without calling `typed`, which is what keeps a dead pane's command out of the
    // recorded list.
    if (!live_) return;
    journal_->lines.push_back(name_ + ": " + text);
    typed();
  }
  std::shared_ptr<QuickSwitcherTarget> splitRight() override {
    journal_->lines.push_back(name_ + ": split");
    // The split's name gains a plus, so a split of "pane" shows up in the journal as "pane+".
    return splits ? std::make_shared<FakeTarget>(name_ + "+", *journal_) : nullptr;
  }

  // When false, `splitRight` still journals the request but returns null, as a refused split does.
  bool splits = true;

 private:
  std::string name_;
  Journal* journal_;
  bool live_;
};

struct QuickSwitcherRunnerTest : ::testing::Test {
  // The services capture the fixture, so a runner made here must not outlive the test.
  QuickSwitcherRunner runner(std::shared_ptr<FakeTarget> target) {
    return QuickSwitcherRunner(std::move(target),
                               {.after =
                                    [this](std::chrono::milliseconds delay, std::function<void()> fn) {
                                      delays.push_back(delay);
                                      // Run in place, so the tests need no clock or queue; the
                                      // delay is only noted.
                                      fn();
                                    },
                               .record = [this](const std::string& command) { recorded.push_back(command); },
                               .beep = [this] { ++beeps; }});
  }

  Journal journal;
  std::shared_ptr<FakeTarget> pane = std::make_shared<FakeTarget>("pane", journal);
  std::vector<std::chrono::milliseconds> delays;
  std::vector<std::string> recorded;
  int beeps = 0;
  testing::LogCapture log;
};

TEST_F(QuickSwitcherRunnerTest, ACommandRunsHereOrInANewSplitAfterItsDelayAndIsRecorded) {
  const QuickSwitcherRunner run = runner(pane);
  run.runHere("make");
  run.runInNewSplit("ls");
  EXPECT_THAT(journal.lines, ElementsAre("pane: make", "pane: split", "pane+: ls"));
  // One entry for two commands: `runHere` types without waiting.
  EXPECT_THAT(delays, ElementsAre(QuickSwitcherRunner::newSplitDelay));
  EXPECT_THAT(recorded, ElementsAre("make", "ls"));
}

TEST_F(QuickSwitcherRunnerTest, ARefusedSplitRunsTheCommandHereAndOpensNoFolder) {
  pane->splits = false;
  const QuickSwitcherRunner run = runner(pane);
  run.runInNewSplit("ls");
  run.openFolderInNewSplit("/tmp");
  // The first split request falls back to typing ls in the pane; the second, made for the folder,
  // is followed by nothing.
  EXPECT_THAT(journal.lines, ElementsAre("pane: split", "pane: ls", "pane: split"));
  EXPECT_THAT(recorded, ElementsAre("ls"));
  EXPECT_THAT(delays, IsEmpty());
}

TEST_F(QuickSwitcherRunnerTest, ChangingFoldersTypesQuotedCdUnrecorded) {
  const QuickSwitcherRunner run = runner(pane);
  run.changeDirectory("/home/u/it's here");
  run.openFolderInNewSplit("/srv");
  // An empty path returns before a split is asked for, so it leaves no journal entry.
  run.openFolderInNewSplit("");
  EXPECT_THAT(journal.lines,
              ElementsAre("pane: cd '/home/u/it'\\''s here'", "pane: split", "pane+: cd '/srv'"));
  EXPECT_THAT(recorded, IsEmpty());
}

TEST_F(QuickSwitcherRunnerTest, APaneWithoutSurfaceIgnoresCommands) {
  const QuickSwitcherRunner run = runner(std::make_shared<FakeTarget>("dead", journal, false));
  run.runHere("make");
  run.changeDirectory("/tmp");
  EXPECT_THAT(journal.lines, IsEmpty());
  EXPECT_THAT(recorded, IsEmpty());
}

TEST_F(QuickSwitcherRunnerTest, APathWithAControlCharacterIsRefusedWithABeep) {
  const QuickSwitcherRunner run = runner(pane);
  // Newline, tab and 0x03 are C0 controls and 0x7f is DEL. The bytes c2 9b are the UTF-8 form of
  // the C1 control U+009B, and the lone 9b is the same control as a raw byte.
  for (const char* path : {"/tmp/a\nrm -rf x", "/tmp/\x03stop", "/tmp/del\x7f", "/tmp/csi\xc2\x9b", "/tmp/raw\x9b",
                           "/tmp/tab\t"}) {
    EXPECT_EQ(QuickSwitcherRunner::changeDirectoryCommand(path), std::nullopt) << path;
    run.changeDirectory(path);
    run.openFolderInNewSplit(path);
  }
  EXPECT_THAT(journal.lines, IsEmpty());
  // Six paths, each refused once by `changeDirectory` and once by `openFolderInNewSplit`; the
  // static call does not beep.
  EXPECT_EQ(beeps, 12);
  EXPECT_THAT(log.lines(),
              ::testing::Contains("error (QuickSwitcher): refusing to type a path containing control characters"));
  // The euro sign contains the byte 0x82, which lies in the C1 range but is a continuation byte
  // here, so the check must not treat it as a control.
  EXPECT_NE(QuickSwitcherRunner::changeDirectoryCommand("/tmp/caf\xc3\xa9 \xe2\x82\xac"), std::nullopt);
}

// What the shell prints running `script`.
std::string runShell(const std::vector<std::string>& argv, const std::string& script) {
  std::array<int, 2> out{};
  if (::pipe(out.data()) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    // `execv` wants a null-terminated array of mutable char pointers. They point into the caller's
    // strings, which stay valid until the process image is replaced.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(const_cast<char*>(script.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string printed;
  std::array<char, 256> buffer{};
  // Ends when `read` returns 0, which needs every write end closed; that is why the parent closes
  // its own copy before reading.
  for (ssize_t n; (n = ::read(out[0], buffer.data(), buffer.size())) > 0;) printed.append(buffer.data(), n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit status is not passed on, so a shell that fails shows up only through its output.
  return printed;
}

TEST(QuickSwitcherCdTest, RealShellsLandInFoldersNamedWithQuotesAndBackslashesAndRunNothingElse) {
  testing::TemporaryFolder folder;
  const std::vector<std::vector<std::string>> shells{
      {"/usr/bin/dash", "-c"}, {"/usr/bin/bash", "--norc", "-c"}, {"/usr/bin/zsh", "-f", "-c"},
      {"/usr/bin/fish", "--no-config", "-c"}};
  // Names that would end the quoting, expand a variable or run touch if the shell did not take
  // them literally. The one ending in a backslash puts it right before the closing quote.
  for (const std::string name : {"Bob's \"work\" $HOME `x` dir", "a\\'; touch pwned; echo \\'", "ends\\",
                                  "two\\\\back", "''"}) {
    const std::filesystem::path target = folder.path() / name;
    std::filesystem::create_directory(target);
    const std::string cd = *QuickSwitcherRunner::changeDirectoryCommand(target.string());
    for (const auto& shell : shells) {
      // A shell that is not installed is skipped, so coverage depends on the machine.
      if (!std::filesystem::exists(shell[0])) continue;
      // The script enters the temporary folder first, so a stray touch would create its file where
      // the last check looks.
      EXPECT_EQ(runShell(shell, "cd '" + folder.path().string() + "'; " + cd + "; pwd"),
                std::filesystem::canonical(target).string() + "\n")
          << shell[0] << " " << cd;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

}  // namespace
}  // namespace vorlix
