/*
 * Checks how the words a process is started with become configuration: which are applied, which
 * are passed over, where their diagnostics point and how they combine with values from files.
 * Words go through loadedFrom, which sets them as the process's arguments and calls loadCliArgs on
 * a fresh record or on one the test has already loaded. Results are read from the values, the
 * diagnostics and the replay steps, where a successful load ends with an expand step for the
 * working directory. Two tests go on to loadRecursiveFiles, which rearranges those steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/StartedWith.h"
#include "support/TemporaryHome.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::LogCapture;
using nimbrel::testing::StartedWith;
using nimbrel::testing::stepTexts;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

// Canonical, to match loadCliArgs, which takes the real path of "." for its expand step.
std::string workingDirectory() { return std::filesystem::canonical(std::filesystem::current_path()).string(); }

// Copies the views into strings of their own, so that the result compares with plain vectors and
// no longer depends on the arena.
std::vector<std::string> texts(const ArenaArray<std::string_view>& list) { return {list.begin(), list.end()}; }

// With a base, the words are applied to that record and the return value is null; without one,
// they go to a fresh default record that the caller then owns. The started object lives to the end
// of the function, so the words are in place while loadCliArgs runs.
std::unique_ptr<Config> loadedFrom(std::vector<std::string> words, Config* base = nullptr) {
  const StartedWith started(std::move(words));
  std::unique_ptr<Config> fresh = base ? nullptr : Config::makeDefault().value();
  Config& config = base ? *base : *fresh;
  EXPECT_TRUE(config.loadCliArgs(TemporaryHome().environment));
  return fresh;
}

// A bad word does not make loadCliArgs fail; it becomes a diagnostic and is still recorded as a
// step. Words that are passed over count in the position: after "+list-fonts", "--nosuchkey=1" is
// word 2, and "-e" after "+validate-config" is word 3.
TEST(ConfigLoadCliArgs, BadWordsAreDiagnosticsLocatedByTheirPosition) {
  const std::string cursor_names = ", valid values are: bar, block, underline, block_hollow";
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> diagnostics;
    // Without the closing expand step, which the loop adds because it depends on the working
    // directory.
    std::vector<std::string> steps;
  } cases[] = {
      {{"--font-size"}, {"cli:1:font-size: value required"}, {"--font-size"}},
      {{"font-size=12"}, {"cli:1:font-size=12: invalid field"}, {"font-size=12"}},
      {{"+list-fonts", "--nosuchkey=1"}, {"cli:2:nosuchkey: unknown field"}, {"--nosuchkey=1"}},
      {{"--cursor-style=blok"}, {"cli:1:cursor-style: invalid value \"blok\"" + cursor_names}, {"--cursor-style=blok"}},
      {{"+list-fonts"}, {}, {}},
      {{"--font-size=12", "+validate-config", "-e"}, {"cli:3: missing command after -e"}, {"--font-size=12", "-e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    const auto config = loadedFrom(c.words);
    EXPECT_EQ(diagnosticLines(*config), c.diagnostics);
    std::vector<std::string> steps = c.steps;
    steps.push_back("expand:" + workingDirectory());
    EXPECT_EQ(stepTexts(*config), steps);
  }
}

// "+new-window" stands before "-e" and is passed over; "+42" stands after it and stays, so the
// command has three arguments.
TEST(ConfigLoadCliArgs, WordsAfterTheCommandAreTheCommandsEvenWithAPlus) {
  const auto config = loadedFrom({"+new-window", "-e", "vim", "+42", "notes.txt"});
  ASSERT_TRUE(config->initial_command);
  const auto* direct = std::get_if<Command::Direct>(&config->initial_command->value);
  ASSERT_NE(direct, nullptr);
  EXPECT_THAT(texts(direct->args), ElementsAre("vim", "+42", "notes.txt"));
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
}

// The file gives B for the regular and the bold style. No words leave B, one family replaces it,
// and a second adds to the first, giving A and C rather than C alone. Bold keeps B in every case,
// because replacing is decided for each style by itself.
TEST(ConfigLoadCliArgs, CommandLineFontFamiliesReplaceThoseOfTheFiles) {
  TemporaryHome home;
  writeFile(home / "a.conf", "font-family = B\nfont-family-bold = B\n");
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> families;
  } cases[] = {
      {{}, {"B"}},
      {{"--font-family=A"}, {"A"}},
      {{"--font-family=A", "--font-family=C"}, {"A", "C"}},
  };
  for (const auto& c : cases) {
    auto config = Config::makeDefault().value();
    ASSERT_TRUE(config->loadFile(home / "a.conf", home.environment));
    loadedFrom(c.words, config.get());
    EXPECT_EQ(texts(config->font_family.list), c.families);
    EXPECT_THAT(texts(config->font_family_bold.list), ElementsAre("B"));
    // A mark left set after loadCliArgs would let a family given later replace the list instead of
    // adding to it.
    for (const RepeatableString* list : {&config->font_family, &config->font_family_bold,
                                         &config->font_family_italic, &config->font_family_bold_italic}) {
      EXPECT_FALSE(list->overwrite) << "only while the command line is applied";
    }
  }
}

// Turning the files off makes loadCliArgs build a new default record and replay only the command
// line's steps into it. The file's size, its family and the diagnostic for its unknown key
// therefore all go, while "--font-thicken" stays.
TEST(ConfigLoadCliArgs, TurningTheDefaultFilesOffDiscardsWhatTheyGave) {
  TemporaryHome home;
  writeFile(home.xdgFile("config"), "font-size = 20\nfont-family = B\nbogus = 1\n");
  auto config = Config::makeDefault().value();
  ASSERT_TRUE(config->loadDefaultFiles(home.environment));
  // Shows that the file was read, without which the checks for discarded values would prove
  // nothing.
  ASSERT_EQ(config->font_size, 20);
  // Assigned directly, so no replay step records it and the rebuild has to copy it across.
  config->_conditional_state.theme = ConditionalTheme::dark;

  LogCapture log;
  loadedFrom({"--config-default-files=false", "--font-thicken", "--nosuchkey"}, config.get());
  const auto defaults = Config::makeDefault().value();
  EXPECT_EQ(config->font_size, defaults->font_size);
  EXPECT_THAT(texts(config->font_family.list), IsEmpty());
  EXPECT_TRUE(config->font_thicken);
  EXPECT_FALSE(config->config_default_files);
  EXPECT_EQ(config->_conditional_state.theme, ConditionalTheme::dark);
  EXPECT_THAT(diagnosticLines(*config), ElementsAre("nosuchkey: unknown field")) << "replayed: no location";
  // The list starts over with the command line: the three steps of the default file are no longer
  // in it.
  EXPECT_THAT(stepTexts(*config), ElementsAre("--config-default-files=false", "--font-thicken", "--nosuchkey",
                                              "expand:" + workingDirectory()));
  EXPECT_THAT(log.lines(),
              ElementsAre("info(config): config-default-files unset, discarding configuration from default files"));

  // The record that took the old one's place goes on loading.
  writeFile(home / "more", "keybind = ctrl+a=new_tab\nfont-family = X\n");
  ASSERT_TRUE(config->loadFile(home / "more", home.environment));
  EXPECT_THAT(texts(config->font_family.list), ElementsAre("X"));
  EXPECT_EQ(Config::changed(*defaults, *config, Key::keybind), true);
}

// The words give size 10 and the included file 12; the file is applied later, so 12 stands. The
// steps of the command move behind those of the file, since the words after "-e" belong to the
// command.
TEST(ConfigLoadCliArgs, IncludedFilesComeAfterTheCommandLineAndBeforeItsCommand) {
  TemporaryHome home;
  const std::string included = home / "included";
  writeFile(included, "font-size = 12\n");
  const auto config = loadedFrom({"--config-file=" + included, "--font-size=10", "-e", "vim"});
  ASSERT_TRUE(config->loadRecursiveFiles(home.environment));
  EXPECT_EQ(config->font_size, 12);
  EXPECT_TRUE(config->initial_command);
  // Each source has its own expand step: the file's relative paths go against its folder, those of
  // the words against the working directory.
  EXPECT_THAT(stepTexts(*config),
              ElementsAre("--config-file=" + included, "--font-size=10", "--font-size=12",
                          "expand:" + home.directory.path().string(), "-e", "vim", "expand:" + workingDirectory()));
}

// The file's lines are applied before its paths are expanded, so size 12 stays although the
// expansion fails. The steps from "-e" on, which a successful load puts after those of the file,
// are gone afterwards.
TEST(ConfigLoadCliArgs, AnIncludeThatEndsLoadingDropsTheCommandSteps) {
  TemporaryHome home;
  // Relative paths cannot be taken against a directory this long.
  std::string deep = home / "";
  // Five names of 250 letters, each with a slash, add 1,255 characters, while each name stays
  // under the usual limit of 255 bytes for one file name.
  for (const char letter : {'a', 'b', 'c', 'd', 'e'}) deep += std::string(250, letter) + "/";
  deep += "included";
  writeFile(deep, "font-size = 12\ncustom-shader = s.glsl\n");
  const auto config = loadedFrom({"--config-file=" + deep, "-e", "vim"});
  EXPECT_EQ(config->loadRecursiveFiles(home.environment), fail(Error::NameTooLong));
  EXPECT_EQ(config->font_size, 12) << "what was applied stays";
  EXPECT_THAT(stepTexts(*config), ElementsAre("--config-file=" + deep, "--font-size=12", "--custom-shader=s.glsl",
                                              "expand:" + std::filesystem::path(deep).parent_path().string()));
}

}  // namespace
}  // namespace nimbrel::config
