/*
 * Checks the parsers, the merge and the loading in turn. Parser cases form a table of texts and
 * expected commands run through one parameterized test, and `merge` is called on lists built in
 * memory. The loading tests write real history files into a temporary folder that the environment
 * names as home, then compare the merged result.
 */
#include "terminal/palette/ShellHistoryProvider.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

struct ParseCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer, so one test body serves all three parsers.
  ShellHistoryProvider::Parser parse;
  std::string text;
  std::vector<std::string> commands;
};

class ShellHistoryParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ShellHistoryParseTest, YieldsTheCommandsInFileOrder) {
  EXPECT_THAT(GetParam().parse(GetParam().text), ElementsAreArray(GetParam().commands));
}

using P = ShellHistoryProvider;
// In the metafied row, \x83\x89 decodes to \xa9, which completes the é begun by \xc3. The row of
// Unicode line breaks splits its literals because d, e and f are hex digits and would be read as
// part of the escape before them. In the continuation rows each line ending in a backslash is
// dropped by itself, and the line after it is judged alone, so "do echo" survives without its
// beginning.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellHistoryParseTest,
    ::testing::Values(
        ParseCase{"zshExtended", P::parseZsh, ": 1700000000:0;  git status \n", {"git status"}},
        ParseCase{"zshNothingAfterSemicolon", P::parseZsh, ": 1700000000:0;\n: 1700000001:0;   \n", {}},
        ParseCase{"zshPlain", P::parseZsh, "ls -la\n", {"ls -la"}},
        ParseCase{"zshColonWithoutSemicolon", P::parseZsh, ": just a note\n", {": just a note"}},
        ParseCase{"zshSemicolonsKept", P::parseZsh, ": 1:0;cd /tmp; ls; pwd\n", {"cd /tmp; ls; pwd"}},
        ParseCase{"zshContinuedDropped",
                  P::parseZsh,
                  ": 1:0;echo one \\\n  two \\\nthree\n",
                  {"three"}},
        ParseCase{"zshContinuationLinesStandAlone",
                  P::parseZsh,
                  ": 1:0;for x in a \\\ndo echo\ndone\n",
                  {"do echo", "done"}},
        ParseCase{"zshMetafied", P::parseZsh, ": 1:0;echo caf\xc3\x83\x89\n", {"echo caf\xc3\xa9"}},
        ParseCase{"bashCrLf", P::parseBash, "ls\r\nmake\r\n\r\n", {"ls", "make"}},
        ParseCase{"bashHashLinesAreCommands", P::parseBash, "#1700000000\nls\n", {"#1700000000", "ls"}},
        ParseCase{"bashInvalidLineDroppedOthersKept", P::parseBash, "ls\necho \xff\xfe\nmake\n", {"ls", "make"}},
        ParseCase{"bashUnicodeLineBreaks",
                  P::parseBash,
                  "a\vb\fc\xc2\x85" "d\xe2\x80\xa8" "e\xe2\x80\xa9" "f\rg",
                  {"a", "b", "c", "d", "e", "f", "g"}},
        ParseCase{"fishCmd", P::parseFish, "- cmd: git log\n  when: 1700000000\n", {"git log"}},
        ParseCase{"fishBlankCmd", P::parseFish, "- cmd:    \n", {}},
        ParseCase{"fishIndentedCmdIgnored", P::parseFish, "  - cmd: nope\n", {}},
        ParseCase{"fishEscapesKept", P::parseFish, "- cmd: echo a\\nb\n", {"echo a\\nb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShellHistoryMergeTest, ACommandInTwoSourcesStandsAtItsFirstSourcesNewestPlace) {
  const std::vector<std::string> zsh{"make", "ls", "git status"};
  const std::vector<std::string> bash{"ls", "vim", "make"};
  // Backwards, zsh gives git status, ls, make; bash then gives make, vim, ls, of which only vim is
  // new.
  EXPECT_THAT(P::merge({zsh, bash}), ElementsAre("git status", "ls", "make", "vim"));
}

TEST(ShellHistoryMergeTest, EachSourceGivesAtMostTwoThousandDistinctCommands) {
  std::vector<std::string> distinct;
  for (int i = 0; i < 5000; ++i) distinct.push_back("c" + std::to_string(i));
  const std::vector<std::string> merged = P::merge({distinct});
  ASSERT_THAT(merged, SizeIs(2000));
  EXPECT_EQ(merged.front(), "c4999");
  // Counting back from c4999, the 2000th command is c3000.
  EXPECT_EQ(merged.back(), "c3000");

  std::vector<std::string> repeated;
  // Gives r0 to r1499 twice. The second half, read first, supplies all 1500 and the older half
  // adds nothing.
  for (int i = 0; i < 3000; ++i) repeated.push_back("r" + std::to_string(i % 1500));
  EXPECT_THAT(P::merge({repeated}), SizeIs(1500));
}

struct ShellHistoryLoadTest : ::testing::Test {
  // The provider keeps a pointer to the fixture's environment, not a copy, so calling this again
  // also changes what an earlier provider reads at its next load.
  ShellHistoryProvider provider(bool withDataHome = true) {
    environment.variables = {{"HOME", home().string()}};
    if (withDataHome) environment.variables["XDG_DATA_HOME"] = (home() / "data").string();
    return ShellHistoryProvider(environment);
  }
  std::filesystem::path home() const { return folder.path(); }
  void write(const std::filesystem::path& relative, std::string_view text) {
    // The fish files lie in nested folders that a fresh temporary folder does not have.
    std::filesystem::create_directories((home() / relative).parent_path());
    testing::writeFile(home() / relative, text);
  }

  testing::TemporaryFolder folder;
  Environment environment{.user = ::getuid(), .accountHome = [](uid_t) { return std::optional<std::string>(); }};
};

TEST_F(ShellHistoryLoadTest, MergesZshBashAndFishFromTheDataFolder) {
  write(".zsh_history", ": 1:0;ls\n: 2:0;make\n");
  write(".bash_history", "make\nvim\n");
  write("data/fish/fish_history", "- cmd: fish_only\n  when: 3\n");
  // Written as well as the data folder's file, to show that the latter wins and the two are not
  // combined.
  write(".config/fish/fish_history", "- cmd: stale\n");
  ShellHistoryProvider history = provider();
  // Construction reads no files; commands appear only after `load`.
  EXPECT_THAT(history.commands(), IsEmpty());
  history.load();
  // Zsh gives make, then ls; bash adds only vim, since its make has been seen.
  EXPECT_THAT(history.commands(), ElementsAre("make", "ls", "vim", "fish_only"));
}

TEST_F(ShellHistoryLoadTest, FishUnderConfigIsReadOnlyWhenTheDataFolderHasNone) {
  write(".config/fish/fish_history", "- cmd: from_config\n");
  // Leaves XDG_DATA_HOME unset, and the test writes no fish file to a data folder, so the
  // ~/.config path stays chosen.
  ShellHistoryProvider history = provider(false);
  history.load();
  EXPECT_THAT(history.commands(), ElementsAre("from_config"));
}

TEST_F(ShellHistoryLoadTest, MissingFilesGiveNothingAndAReloadReplaces) {
  ShellHistoryProvider history = provider();
  history.load();
  // None of the three files exists yet, which gives an empty list and no failure.
  EXPECT_THAT(history.commands(), IsEmpty());
  write(".bash_history", "ls\n");
  history.load();
  write(".bash_history", "pwd\n");
  history.load();
  // Only pwd remains: each load starts from the files as they are and keeps nothing from the one
  // before.
  EXPECT_THAT(history.commands(), ElementsAre("pwd"));
}

}  // namespace
}  // namespace vorlix
