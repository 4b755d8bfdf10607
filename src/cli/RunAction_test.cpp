/*
 * Runs whole actions inside the test process and checks what a user would see. The helper plants a
 * set of argument words, points standard output and standard error at memory files, runs the
 * action, and hands back its status or error with both texts. The tests for failing output set up
 * the redirection themselves, because they need a size limit or a full device beneath it. The
 * descriptors are shared by the process, so each redirection has to end before the next check
 * reports anything.
 */
#include "cli/RunAction.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/Action.h"
#include "cli/BuildInfo.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/StartedWith.h"

namespace nimbrel::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Sends a descriptor to a memory file (or to `target`) while it lives, and
// reads back what was written.
class Redirected {
 public:
  // The members are initialized in declaration order, so the original stream is duplicated before
  // dup2 replaces it. A `target` becomes this object's own and is closed with it, so a caller that
  // still needs its descriptor passes a dup of it.
  explicit Redirected(int descriptor, int target = -1)
      : descriptor_(descriptor), saved_(::dup(descriptor)), file_(target >= 0 ? target : ::memfd_create("out", 0)) {
    ::dup2(file_, descriptor_);
  }
  // The original stream goes back first; closing the saved copy before that would leave nothing to
  // restore.
  ~Redirected() {
    ::dup2(saved_, descriptor_);
    ::close(saved_);
    ::close(file_);
  }

  // Reads by explicit offset with pread. The redirected descriptor shares its file position with
  // `file_`, so an ordinary read would start at the end of what was written and would move the
  // place of the next write.
  std::string text() const {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(file_, buffer, sizeof buffer, at);
      if (got <= 0) return text;
      text.append(buffer, std::size_t(got));
      at += got;
    }
  }

 private:
  int descriptor_;
  int saved_;
  int file_;
};

struct Outcome {
  Result<std::uint8_t> status;
  std::string out;
  std::string err;
};

// Both redirections end when this returns, so a failed expectation in the caller prints to the
// real streams.
Outcome runWith(Action action, std::vector<std::string> words) {
  testing::StartedWith started(std::move(words));
  Redirected out(STDOUT_FILENO);
  Redirected err(STDERR_FILENO);
  const Result<std::uint8_t> status = run(action, std::nullopt);
  // The texts are copied out here, while the memory files are still open.
  return {status, out.text(), err.text()};
}

// The help word may stand before or after the action's own word. In the third case it comes ahead
// of the unknown "--size=3" and wins; the next test has the two the other way round and gets the
// option error.
TEST(RunAction, HelpWordsShowTheActionsHelpWhereverTheyStand) {
  const std::pair<Action, std::vector<std::string>> cases[] = {
      {Action::list_fonts, {"--help", "+list-fonts"}},
      {Action::list_fonts, {"+list-fonts", "-h"}},
      {Action::list_fonts, {"+list-fonts", "--help", "--size=3"}},
      {Action::list_actions, {"+list-actions", "--help"}},
      {Action::crash_report, {"+crash-report", "--send", "-h"}},
  };
  for (const auto& [action, words] : cases) {
    const Outcome outcome = runWith(action, words);
    EXPECT_EQ(outcome.status, 0) << words[0];
    EXPECT_EQ(outcome.out, actionHelp(action)) << words[0];
  }
}

TEST(RunAction, OptionErrorsPassToTheCaller) {
  struct Case {
    Action action;
    std::vector<std::string> words;
    Error error;
  };
  // The second case shows that the first problem decides: "--size=3" is refused before "--help" is
  // reached.
  const Case cases[] = {
      {Action::list_fonts, {"+list-fonts", "--size=3"}, Error::InvalidField},
      {Action::list_fonts, {"+list-fonts", "--size=3", "--help"}, Error::InvalidField},
      {Action::help, {"+help", "--bogus"}, Error::InvalidField},
      {Action::validate_config, {"+validate-config", "--config-file"}, Error::ValueRequired},
      {Action::list_themes, {"+list-themes", "--color=blue"}, Error::InvalidValue},
      {Action::edit_config, {"+edit-config", "--wait"}, Error::InvalidField},
      {Action::edit_config, {"+edit-config", "file"}, Error::InvalidField},
      {Action::ssh_cache, {"+ssh-cache", "--add=example.com", "--expire-days=soon"}, Error::InvalidValue},
      {Action::ssh_cache, {"+ssh-cache", "--add"}, Error::ValueRequired},
      {Action::list_actions, {"+list-actions", "--docs=maybe"}, Error::InvalidValue},
      {Action::list_actions, {"+list-actions", "--doc"}, Error::InvalidField},
      {Action::crash_report, {"+crash-report", "--sent"}, Error::InvalidField},
      {Action::show_config, {"+show-config", "--doc"}, Error::InvalidField},
      {Action::boo, {"+boo", "--speed=2"}, Error::InvalidField},
  };
  for (const auto& c : cases) {
    const Outcome outcome = runWith(c.action, c.words);
    EXPECT_EQ(outcome.status, fail(c.error)) << c.words.back();
    // An option error leaves standard output empty, since reporting it is the caller's task.
    EXPECT_EQ(outcome.out, "") << c.words.back();
  }
}

TEST(RunAction, HelpListsEveryActionInOrder) {
  for (const auto& words : {std::vector<std::string>{"+help"}, std::vector<std::string>{"-h"},
                            std::vector<std::string>{"+help", "--help"}}) {
    const Outcome outcome = runWith(Action::help, words);
    ASSERT_EQ(outcome.status, 0) << words.back();
    EXPECT_TRUE(outcome.out.starts_with("Usage: nimbrel [+action] [options]\n\n")) << outcome.out;
    std::vector<std::string> listed;
    // Each match is "\n  +", four characters, so adding 4 lands on the first letter of the name,
    // which runs to the next line feed. The following search starts at that name, so the line feed
    // that ends it can also begin the next match.
    for (std::size_t at = 0; (at = outcome.out.find("\n  +", at)) != std::string::npos;) {
      at += 4;
      listed.push_back(outcome.out.substr(at, outcome.out.find('\n', at) - at));
    }
    EXPECT_THAT(listed, ElementsAre("version", "help", "list-fonts", "list-keybinds", "list-themes", "list-colors",
                                    "list-actions", "ssh-cache", "edit-config", "show-config", "explain-config",
                                    "validate-config", "show-face", "crash-report", "boo", "new-window"));
    EXPECT_TRUE(outcome.out.ends_with("  +new-window\n\nSpecify `+<action> --help` to see the help for a specific "
                                      "action,\nwhere `<action>` is one of actions listed above.\n"));
  }
}

TEST(RunAction, VersionToAFileHasNoEscapesAndShowsTheBuild) {
  const BuildInfo& info = buildInfo();
  // Neither the unknown option nor the help word changes the result, because this action does not
  // look at its words.
  const Outcome outcome = runWith(Action::version, {"+version", "--bogus", "-h"});
  ASSERT_EQ(outcome.status, 0) << "its words are not read";
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(outcome.out.starts_with("VORLIX " + std::string(info.app_version) + "\n\nVersion\n"));
  EXPECT_THAT(outcome.out, HasSubstr("  - terminal engine: nimbrel " + std::string(info.core_version) + "\n"));
  EXPECT_THAT(outcome.out, HasSubstr("  - build mode    : " + std::string(info.build_mode) + "\n"));
  EXPECT_THAT(outcome.out, HasSubstr("  - libsandur     : epoll\n"));
  // Three dotted numbers, then "-HEAD-+" and exactly nine lower-case hexadecimal digits.
  EXPECT_THAT(std::string(info.core_version), ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+-HEAD-\\+[0-9a-f]{9}"));
}

TEST(RunAction, ShowFaceReportsItsOwnOptionsProblemsTogether) {
  // The number after "cli:" is the word's position counted from 1: "--style=fancy" is the second
  // and "--cp=0x110000" the fourth. The third, "--bogus", names no option of this action and goes
  // unmentioned. 0x110000 is one past the last Unicode code point, 0x10FFFF.
  const Outcome outcome = runWith(Action::show_face, {"+show-face", "--style=fancy", "--bogus", "--cp=0x110000"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "config error: cli:2:style: invalid value \"fancy\", valid values are: regular, bold, italic, "
            "bold_italic\n"
            "config error: cli:4:cp: invalid value \"0x110000\"\n");
  // An unknown option is only collected here, so a later "--help" is still reached, unlike in the
  // actions that stop at the first error.
  EXPECT_EQ(runWith(Action::show_face, {"+show-face", "--bogus", "--help"}).status, 0);
}

TEST(RunAction, AFailedListingEndsWhereTheOutputFailed) {
  // An unrestricted run supplies the text to compare with. It must be well over 6000 bytes, or the
  // limit below would never be met.
  const std::string full = runWith(Action::list_actions, {"+list-actions", "--docs"}).out;
  ASSERT_GT(full.size(), 3 * std::size_t(4096));
  testing::StartedWith started({"+list-actions", "--docs"});
  Redirected out(STDOUT_FILENO);
  {
    // 6000 lies between 4096 and 8192, so the output is cut in the middle of a 4096-byte stretch.
    // The bytes that fitted must still arrive, up to exactly that point.
    const testing::FileSizeLimit limit(6000);
    EXPECT_EQ(run(Action::list_actions, std::nullopt), fail(Error::WriteFailed));
  }
  EXPECT_EQ(out.text(), full.substr(0, 6000));
}

TEST(RunAction, FailedWritesAreReported) {
  // Every write to /dev/full fails for lack of space.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  // The words ask for list-colors help; the version action runs under the same words, as it
  // ignores them.
  testing::StartedWith started({"+list-colors", "--help"});
  testing::LogCapture captured;
  {
    Redirected out(STDOUT_FILENO, ::dup(full));
    EXPECT_EQ(runAction(Action::version, std::nullopt), fail(Error::WriteFailed));
    // A failure while showing help is logged and becomes status 1, whereas the version action
    // returns the error itself.
    EXPECT_EQ(run(Action::list_colors, std::nullopt), 1);
  }
  ::close(full);
  EXPECT_THAT(captured.lines(), ElementsAre("warning: failed to flush help text: error.WriteFailed", ""))
      << "the message carries its own line feed";
}

}  // namespace
}  // namespace nimbrel::cli
