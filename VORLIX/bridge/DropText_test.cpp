/*
 * Checks the escaping both as exact strings and by passing it through a real /bin/sh, then the
 * choice dropText makes between link, paths and plain text. shellWords runs the shell and brackets
 * every word it saw, so a name split or altered on the way shows in the output.
 */
#include "bridge/DropText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process/ProcessRunner.h"

namespace vorlix {
namespace {

// The words the shell makes of `line`, each in angle brackets.
std::string shellWords(const std::string& line) {
  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  // printf repeats its format for each argument, so a line of two words gives <one><two>. The line
  // is appended unquoted, for the shell to split and expand it.
  spec.arguments = {"-c", "printf '<%s>' " + line};
  spec.timeout = 10;
  spec.outputCap = 1 << 16;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  EXPECT_EQ(result.exitCode, 0) << result.stderrOutput;
  return result.output;
}

std::string fileURL(const std::string& encodedPath) { return "file://" + encodedPath; }

TEST(DropText, EscapedNamesAreEachOneShellWordOfTheOriginalName) {
  const std::vector<std::string> names = {"a/b c(1).txt", "it's",      "$HOME", "x&y;z", "back\\slash",
                                          "q?*",          "!bang",     "tab\there", "[x]{y}<z>", "\"`|#",
                                          "two\nlines",   "cr\rhere'", "plain"};
  for (const std::string& name : names) {
    // One bracketed word equal to the name shows that nothing was split, expanded or run.
    EXPECT_EQ(shellWords(shellEscaped(name)), '<' + name + '>') << shellEscaped(name);
  }
}

TEST(DropText, EscapingFollowsTheBackslashFirstRule) {
  EXPECT_EQ(shellEscaped("a/b c(1).txt"), "a/b\\ c\\(1\\).txt");
  EXPECT_EQ(shellEscaped("back\\slash"), "back\\\\slash");
  EXPECT_EQ(shellEscaped("x\ny"), "'x\ny'");
}

TEST(DropText, FilesAreTypedAsPathsInTheFormThePaneAndTheOptionKeyChoose) {
  const DroppedContent one{.urls = {fileURL("/tmp/a%20b(1).txt")}, .plainText = std::nullopt};
  struct Case {
    bool optionHeld;
    bool agentPane;
    std::string typed;
  };
  const Case cases[] = {
      {false, false, "/tmp/a\\ b\\(1\\).txt"},
      {true, false, "@/tmp/a\\ b(1).txt"},
      {false, true, "@/tmp/a\\ b(1).txt"},
      {true, true, "/tmp/a\\ b\\(1\\).txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dropText(one, c.optionHeld, c.agentPane), c.typed) << c.optionHeld << c.agentPane;
  }
}

TEST(DropText, TwoFilesAreOneSpaceApartWithNoLineFeed) {
  // %3F and %2A decode to ? and *, which must then be escaped as path characters; the plain text
  // loses to the files.
  const DroppedContent two{.urls = {fileURL("/tmp/it's"), fileURL("/tmp/q%3F%2A")}, .plainText = "ignored"};
  const std::optional<std::string> typed = dropText(two, false, false);
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed, "/tmp/it\\'s /tmp/q\\?\\*");
  EXPECT_EQ(shellWords(*typed), "</tmp/it's></tmp/q?*>");
}

TEST(DropText, AWebLinkIsEscapedWhateverThePaneRunsAndPlainTextIsTypedAsItIs) {
  // The file after the link is not typed, nor is the plain text.
  const DroppedContent link{.urls = {"https://example.com/a?b=1&c=2#top", fileURL("/tmp/x")}, .plainText = "t"};
  for (const bool agent : {false, true}) {
    EXPECT_EQ(dropText(link, false, agent), "https://example.com/a\\?b=1\\&c=2\\#top");
  }
  EXPECT_EQ(dropText({.urls = {}, .plainText = "echo $HOME; ls"}, true, true), "echo $HOME; ls");
  EXPECT_EQ(dropText({}, false, false), std::nullopt);
}

}  // namespace
}  // namespace vorlix
