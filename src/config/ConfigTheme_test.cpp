/*
 * Exercises theme loading through finalize and changeConditionalState, with theme files on disk in
 * a temporary root. The fixture builds a record from arguments, sets its appearance and finishes
 * it; a change of appearance then yields a second record rebuilt from the first one's steps. That
 * is why the tests look at the recorded steps as well as at field values and diagnostics: a wrong
 * step shows up only after a later switch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/Config.h"
#include "config/ThemeLines.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::stepTexts;

// The first two are the backgrounds that the fixture's Paper and Night files set. The third is
// what a record has when no theme took effect, so the background alone tells which theme was
// loaded, if any.
constexpr Color paper_background = rgb(0xfa, 0xfa, 0xfa);
constexpr Color night_background = rgb(0x00, 0x00, 0x11);
constexpr Color default_background = rgb(0x03, 0x07, 0x14);

// A home with the user's themes folder and a resources folder with its own.
class ThemeLoading : public ::testing::Test {
 protected:
  ThemeLoading() {
    // These variables make the launch a command-line one with a shell of its own, so finishing
    // finds a command without asking for the account.
    environment.variables = {{"TERM_PROGRAM", "test"},
                             {"SHELL", "/bin/sh"},
                             {"HOME", root / "home"},
                             {"XDG_CONFIG_HOME", root / "config"}};
    std::filesystem::create_directories(user_themes);
    std::filesystem::create_directories(resources + "/themes");
    // The two themes differ in more than colors: Paper sets three keys and Night two, and only
    // Paper sets cursor-color. A value left over from the other theme is therefore visible, and so
    // is a wrong number of steps.
    write(user_themes + "/Paper", "background = #fafafa\nforeground = #202020\ncursor-color = #ff0000\n");
    write(user_themes + "/Night", "# night\nbackground = #000011\nforeground = #eeeeee\n");
  }

  // The stream is a temporary, closed at the end of the statement, so the text is in the file when
  // the call returns.
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  Surroundings surroundings() const { return {environment, resources}; }

  std::unique_ptr<Config> loaded(std::vector<std::string_view> arguments,
                                 ConditionalTheme state = ConditionalTheme::light) {
    auto config = nimbrel::testing::configFromArgs(std::move(arguments));
    // Set before finishing, since the theme step picks the light or the dark name from this state.
    config->_conditional_state.theme = state;
    return config;
  }

  std::unique_ptr<Config> finished(std::vector<std::string_view> arguments,
                                   ConditionalTheme state = ConditionalTheme::light) {
    auto config = loaded(std::move(arguments), state);
    nimbrel::testing::LogCapture quiet;
    EXPECT_TRUE(config->finalize(surroundings()));
    return config;
  }

  // Returns null when the change makes no difference to the record. The operating system is
  // carried over, so the appearance is the only thing that can differ.
  std::unique_ptr<Config> changed(const Config& config, ConditionalTheme theme) {
    nimbrel::testing::LogCapture quiet;
    return config.changeConditionalState({theme, config._conditional_state.os}, surroundings()).value();
  }

  // Declared before the two paths below, which are built from it: members are initialized in the
  // order of their declaration.
  nimbrel::testing::TemporaryDirectory root;
  // The place searched under the XDG_CONFIG_HOME that the constructor sets.
  const std::string user_themes = root / "config/nimbrel/themes";
  const std::string resources = root / "resources";
  platform::testing::TestEnvironment environment;
};

// The application keeps a copy of each record the core hands it and gives
// that copy back on the next change of appearance: every switch, either
// way, loads the other half, however many came before, and the record holds
// its theme's lines once.
TEST_F(ThemeLoading, ACopyOfTheRecordOfEachAppearanceFollowsEverySwitchBack) {
  std::unique_ptr<Config> kept = finished({"--theme=light:Paper,dark:Night"});
  for (const ConditionalTheme theme : {ConditionalTheme::dark, ConditionalTheme::light, ConditionalTheme::dark,
                                       ConditionalTheme::light, ConditionalTheme::dark}) {
    const std::unique_ptr<Config> switched = changed(*kept, theme);
    ASSERT_NE(switched, nullptr);
    nimbrel::testing::LogCapture quiet;
    // The record that was switched dies at the end of the round, so the next switch has only the
    // copy to work from.
    kept = switched->clone(heapAllocator(), surroundings()).value();
    const bool dark = theme == ConditionalTheme::dark;
    EXPECT_EQ(kept->background, dark ? night_background : paper_background) << (dark ? "dark" : "light");
    const std::vector<std::string> steps = stepTexts(*kept);
    // Night contributes two conditional steps and Paper three. A higher count would mean that
    // steps of earlier switches were piling up.
    EXPECT_EQ(std::ranges::count_if(steps, [](const std::string& step) { return step.starts_with("if theme="); }),
              dark ? 2 : 3);
  }
}

TEST_F(ThemeLoading, LightAndDarkThemesFollowTheAppearanceUnderTheUsersValues) {
  const auto light = finished({"--theme=light:Paper,dark:Night", "--foreground=#123456"});
  EXPECT_EQ(light->background, paper_background);
  EXPECT_EQ(light->foreground, rgb(0x12, 0x34, 0x56));
  EXPECT_EQ(light->cursor_color, TerminalColor{rgb(0xff, 0x00, 0x00)});
  // Differing names for light and dark turn the automatic window theme into the system one, so
  // that the window follows the appearance as well.
  EXPECT_EQ(light->window_theme, WindowTheme::system);
  EXPECT_TRUE(light->_conditional_set.has(ConditionKey::theme));
  EXPECT_THAT(diagnosticLines(*light), IsEmpty());
  // The theme's lines come first, each bound to the appearance it was loaded for, then the step
  // that expands its paths, then the user's steps as given. Later steps win, which is how #123456
  // replaces the theme's #202020.
  EXPECT_THAT(stepTexts(*light),
              ElementsAre("if theme=light:--background=#fafafa", "if theme=light:--foreground=#202020",
                          "if theme=light:--cursor-color=#ff0000", "expand:" + user_themes,
                          "--theme=light:Paper,dark:Night", "--foreground=#123456"));

  const auto dark = changed(*light, ConditionalTheme::dark);
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->background, night_background);
  EXPECT_EQ(dark->foreground, rgb(0x12, 0x34, 0x56));
  // Night does not set this key. Paper's step for it holds only under the light appearance, so the
  // rebuild leaves it out and the value is unset again.
  EXPECT_EQ(dark->cursor_color, std::nullopt);
  EXPECT_EQ(dark->window_theme, WindowTheme::system);
  EXPECT_EQ(dark->_conditional_state.theme, ConditionalTheme::dark);

  const auto light_again = changed(*dark, ConditionalTheme::light);
  ASSERT_NE(light_again, nullptr);
  // Comparing every key shows that a switch there and back loses nothing and leaves nothing
  // behind.
  for (std::size_t key = 0; key < key_count; ++key) {
    EXPECT_FALSE(Config::changed(*light, *light_again, Key(key))) << keyName(Key(key));
  }

  // The same appearance again needs no new record.
  EXPECT_EQ(changed(*light, ConditionalTheme::light), nullptr);
  const ConditionalState other_os{ConditionalTheme::light, OperatingSystem::linux_};
  // The record depends on the theme condition only, so another operating system gives no new
  // record either.
  EXPECT_EQ(light->changeConditionalState(other_os, surroundings()).value(), nullptr);
}

TEST_F(ThemeLoading, TheUsersValuesWinInBothAppearances) {
  for (const ConditionalTheme state : {ConditionalTheme::light, ConditionalTheme::dark}) {
    // The background is given before the theme on purpose: the user's steps are replayed after the
    // whole theme, so their place relative to the theme argument does not matter. The foreground,
    // which the user left alone, still comes from the theme.
    const auto config = finished({"--background=#000000", "--theme=light:Paper,dark:Night"}, state);
    EXPECT_EQ(config->background, rgb(0, 0, 0));
    EXPECT_EQ(config->foreground, state == ConditionalTheme::dark ? rgb(0xee, 0xee, 0xee) : rgb(0x20, 0x20, 0x20));
  }
}

TEST_F(ThemeLoading, OneNameServesBothAppearancesAndAddsNoDependency) {
  for (const ConditionalTheme state : {ConditionalTheme::light, ConditionalTheme::dark}) {
    // A single name stands for both light and dark, so the record does not follow the appearance:
    // the window theme stays automatic and the conditional set stays empty.
    const auto config = finished({"--theme=Night"}, state);
    EXPECT_EQ(config->background, night_background);
    EXPECT_EQ(config->window_theme, WindowTheme::auto_);
    EXPECT_EQ(config->_conditional_set, ConditionalSet{});
    const ConditionalTheme other = state == ConditionalTheme::dark ? ConditionalTheme::light : ConditionalTheme::dark;
    // With no condition to depend on, a switch has nothing to rebuild.
    EXPECT_EQ(changed(*config, other), nullptr);
  }
}

TEST_F(ThemeLoading, ThemesThatCannotBeLoadedAreDiagnosed) {
  std::filesystem::create_directories(user_themes + "/Folder");
  // Nothing writes to this pipe, so an opening that waited for a writer would hang the test.
  ASSERT_EQ(mkfifo((user_themes + "/Pipe").c_str(), 0600), 0);
  // A regular file used as a folder: opening a path below it fails with NotDir, which is worded
  // differently from a missing file.
  write(root / "plain", "x");
  const std::string plain_theme = root / "plain/Night";
  const std::string folder = user_themes + "/Folder";
  // Only a leading slash makes a name absolute; a slash anywhere else is refused before any folder
  // is searched, even a trailing one as in "Night/". A name found nowhere gives one diagnostic for
  // each folder tried, in the order of the search. What opens but is not a regular file is
  // reported by its kind.
  const struct {
    std::string name;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"sub/Night", {"theme \"sub/Night\" cannot include path separators unless it is an absolute path"}},
      {"Night/", {"theme \"Night/\" cannot include path separators unless it is an absolute path"}},
      {"/nonexistent/Night", {"failed to load theme from the path \"/nonexistent/Night\""}},
      {plain_theme, {"failed to load theme from the path \"" + plain_theme + "\": error.NotDir"}},
      {"Missing",
       {"theme \"Missing\" not found, tried path \"" + user_themes + "/Missing\"",
        "theme \"Missing\" not found, tried path \"" + resources + "/themes/Missing\""}},
      {"Folder", {"not reading theme from \"" + folder + "\": it is a directory"}},
      {folder, {"not reading theme from \"" + folder + "\": it is a directory"}},
      {"Pipe", {"not reading theme from \"" + user_themes + "/Pipe\": it is a named_pipe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept in a variable because the arguments are passed as views, and compared with the steps
    // below.
    const std::string argument = "--theme=" + c.name;
    const auto config = finished({argument, "--font-size=15"});
    EXPECT_EQ(diagnosticLines(*config), c.diagnostics);
    EXPECT_EQ(config->background, default_background);
    EXPECT_EQ(config->font_size, 15.0f);
    // A theme that fails never takes the record's place, so the steps are exactly the user's. Its
    // diagnostics are not recorded as steps.
    EXPECT_THAT(stepTexts(*config), ElementsAre(argument, "--font-size=15"));
  }
}

// Any error other than a missing file stops the search at that folder. The resources folder is not
// tried after it, so the single diagnostic is about the user's folder.
TEST_F(ThemeLoading, ATroubledFolderEndsTheSearch) {
  environment.variables["XDG_CONFIG_HOME"] = root / "plain";
  write(root / "plain", "x");
  const auto config = finished({"--theme=Night"});
  EXPECT_THAT(diagnosticLines(*config),
              ElementsAre("failed to load theme \"Night\" from the file \"" + root / "plain/nimbrel/themes/Night" +
                          "\": error.NotDir"));
}

TEST_F(ThemeLoading, TheUsersFolderComesBeforeTheResources) {
  write(resources + "/themes/Shared", "background = #222222\n");
  write(resources + "/themes/Night", "background = #333333\n");
  // Shared exists only among the resources and is found in the second folder. Night exists in
  // both, and the user's file hides the other one.
  EXPECT_EQ(finished({"--theme=Shared"})->background, rgb(0x22, 0x22, 0x22));
  EXPECT_EQ(finished({"--theme=Night"})->background, night_background);
  // An absolute path is opened directly, without a search.
  EXPECT_EQ(finished({"--theme=" + user_themes + "/Paper"})->background, paper_background);
}

TEST_F(ThemeLoading, KeysThatActOnTheSystemAreRefused) {
  write(user_themes + "/Evil",
        "command = rm -rf ~\n"
        "clipboard-read = allow\n"
        "env = PATH=/tmp/evil\n"
        "keybind = ctrl+a=text:x\n"
        "background = #101010\n"
        "nosuchkey = 1\n"
        "input\n");
  const auto config = finished({"--theme=Evil"});
  const std::string path = user_themes + "/Evil";
  EXPECT_THAT(diagnosticLines(*config),
              ElementsAre(path + ":1: theme Evil: key command is not allowed in a theme",
                          path + ":2: theme Evil: key clipboard-read is not allowed in a theme",
                          path + ":3: theme Evil: key env is not allowed in a theme",
                          path + ":4: theme Evil: key keybind is not allowed in a theme",
                          path + ":6:nosuchkey: unknown field",
                          path + ":7: theme Evil: key input is not allowed in a theme"));
  EXPECT_EQ(config->background, rgb(0x10, 0x10, 0x10));
  // The shell from the fixture's SHELL, chosen in finishing because the theme's command was never
  // set.
  EXPECT_EQ(input::testing::formatted(*config->command), "/bin/sh");
  EXPECT_EQ(config->clipboard_read, ClipboardRead::ask);
  EXPECT_TRUE(config->env.entries().empty());
}

TEST_F(ThemeLoading, TheSetOfKeysAThemeMaySet) {
  for (const std::string_view key :
       {"command", "initial-command", "input", "env", "working-directory", "config-file", "keybind", "link",
        "enquiry-response", "custom-shader", "clipboard-read", "clipboard-write", "clipboard-paste-protection",
        "clipboard-codepoint-map"}) {
    // Makes sure that the name is a real key, so a misspelled entry in this list cannot pass for a
    // refused one.
    EXPECT_TRUE(keyFromName(key)) << key;
    EXPECT_FALSE(allowedInTheme(key)) << key;
  }
  for (const std::string_view key :
       {"background", "palette", "font-family", "link-url", "window-theme", "cursor-color", "background-image"}) {
    EXPECT_TRUE(allowedInTheme(key)) << key;
  }
}

TEST_F(ThemeLoading, RelativePathsNameFilesBesideTheTheme) {
  write(user_themes + "/Picture", "background-image = picture.png\n");
  // The path is expanded against the theme file's folder before the user's steps are laid over the
  // theme, so the folder applies to the theme's paths alone.
  const auto config = finished({"--theme=Picture"});
  ASSERT_TRUE(config->background_image);
  EXPECT_EQ(config->background_image->path, user_themes + "/picture.png");
}

TEST_F(ThemeLoading, OutOfMemoryLeavesTheRecordAsTheThemeFoundIt) {
  // Fails every allocation from the arena's backing once armed.
  struct Armed final : nimbrel::testing::CountingAllocator {
    std::optional<std::size_t> remaining;
    void* allocate(std::size_t size, std::size_t alignment) noexcept override {
      // The count is compared before it is lowered. With 2 allowed, two allocations pass and the
      // third fails; the count then wraps around to the largest value, so the ones after it pass
      // again. Each round thus has a single failure.
      if (remaining && (*remaining)-- == 0) return nullptr;
      return CountingAllocator::allocate(size, alignment);
    }
  };
  // Every round lets one more allocation through, moving the failure one place further along,
  // until finishing succeeds.
  for (std::size_t allowed = 0;; ++allowed) {
    // Declared before the record, so that it outlives the arena that allocates from it.
    Armed backing;
    auto config = nimbrel::testing::configFromArgs({"--theme=Paper", "--foreground=#123456"}, backing);
    ASSERT_NE(config, nullptr);
    const std::vector<std::string> steps = stepTexts(*config);
    // Armed only now, so building the record is not counted and the failure falls within
    // finishing.
    backing.remaining = allowed;
    nimbrel::testing::LogCapture quiet;
    const Result<void> finished = config->finalize(surroundings());
    if (finished) break;
    EXPECT_EQ(finished, fail(Error::OutOfMemory));
    // The failure may come before or after the theme's record takes over. Before, the record must
    // be untouched, with its default background and its original steps; after, the theme must
    // already be in place. A mixture of the two would fail.
    if (config->background == default_background) {
      EXPECT_EQ(stepTexts(*config), steps);
    } else {
      EXPECT_EQ(config->background, paper_background);
    }
    // Ends the loop should finishing never succeed.
    ASSERT_LT(allowed, 1000u);
  }
}

TEST(ThemeMessages, QuoteThePathAsItIs) {
  Arena arena;
  EXPECT_EQ(Config::themeKindMessage(arena, "/t/Dir", "directory").value(),
            "not reading theme from \"/t/Dir\": it is a directory");
  // A quote inside the path is not escaped, so the message shows the path exactly as given.
  EXPECT_EQ(Config::themeErrorMessage(arena, "/t/a\"b", Error::AccessDenied).value(),
            "not reading theme from \"/t/a\"b\": error.AccessDenied");
  const std::string_view message = Config::themeKindMessage(arena, "", "named_pipe").value();
  EXPECT_EQ(message, "not reading theme from \"\": it is a named_pipe");
  // A zero byte follows the text, outside the view's size. A caller that frees the message has to
  // count it, as the theme step does with size() + 1.
  EXPECT_EQ(message.data()[message.size()], '\0');

  nimbrel::testing::FailingAllocator failing(1);
  EXPECT_EQ(Config::themeErrorMessage(failing, "/t", Error::FileNotFound), fail(Error::OutOfMemory));
  // A message that fails to be composed must leave no memory behind.
  EXPECT_EQ(failing.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::config
