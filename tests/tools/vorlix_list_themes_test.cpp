// The list-themes action through the built program, piped and on a tmux
// pane, with theme folders of the test's own: the user's in the XDG
// configuration folder and the resources' named by NIMBREL_RESOURCES_DIR.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TmuxPane.h"
#include "VorlixRun.h"

namespace {

using nimbrel::testing::writeFile;
using nimbrel::tools::testing::TmuxPane;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;
using nimbrel::tools::testing::withTerminalRecorded;
using ::testing::HasSubstr;

constexpr std::string_view missing_resources =
    "Could not find the Nimbrel resources directory. Please ensure that Nimbrel is installed correctly.\n";

class VorlixListThemes : public ::testing::Test {
 protected:
  VorlixListThemes() {
    writeFile(user("Night"), "background = #000000\n");
    writeFile(user("aB"), "background = #ffffff\n");
    writeFile(user(".DS_Store"), "");
    writeFile(user("Rose Pine"), "background = #191724\n");
    writeFile(resource("a_b"), "background = #000000\n");
    writeFile(resource("rose"), "background = #faf4ed\n");
    writeFile(resource("Night"), "background = #ffffff\n");
    writeFile(resource("Broken"), "");
    writeFile(resource(".DS_Store"), "");
  }

  std::string user(const std::string& name) const { return home.directory / ("config/nimbrel/themes/" + name); }
  std::string resource(const std::string& name) const { return home.directory / ("resources/themes/" + name); }

  VorlixRun list(const std::string& arguments) const {
    return home.run("+list-themes " + arguments,
                    {.variables = {{"NIMBREL_RESOURCES_DIR", home.directory / "resources"}}});
  }

  const VorlixHome home;
};

TEST_F(VorlixListThemes, PipedOutputIsThePlainListInFoldedOrder) {
  const VorlixRun run = list("");
  EXPECT_EQ(run.status, 0);
  // Folding to lower case puts "_" (0x5F) before "b"; a prefix comes first;
  // equal names keep the user's folder first.
  EXPECT_EQ(run.out,
            "a_b (resources)\n"
            "aB (user)\n"
            "Broken (resources)\n"
            "Night (user)\n"
            "Night (resources)\n"
            "rose (resources)\n"
            "Rose Pine (user)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(list("--plain").out, run.out);
}

TEST_F(VorlixListThemes, PathFollowsEachName) {
  const VorlixRun run = list("--path --color=light");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "aB (user) " + user("aB") + "\n" + "Night (resources) " + resource("Night") + "\n" +
                         "rose (resources) " + resource("rose") + "\n");
}

TEST_F(VorlixListThemes, ColorChoosesByTheBackgroundsLuminance) {
  const VorlixRun dark = list("--color=dark");
  EXPECT_EQ(dark.status, 0);
  EXPECT_EQ(dark.out, "a_b (resources)\nNight (user)\nRose Pine (user)\n");
  // The empty theme file cannot be classified: left out, once, with a word.
  EXPECT_EQ(dark.err, "warning: theme " + resource("Broken") + " could not be loaded and is left out\n");

  const VorlixRun light = list("--color=light");
  EXPECT_EQ(light.out, "aB (user)\nNight (resources)\nrose (resources)\n");
  EXPECT_EQ(list("--color=all").out, list("").out);
}

TEST(VorlixListThemesWithoutResources, WarnsAndListsTheUsersThemes) {
  const VorlixHome home;
  writeFile(home.directory / "config/nimbrel/themes/Mine", "background = #000000\n");
  // A program copied away from its build finds no resources folder.
  const std::string copy = nimbrel::tools::testing::copyVorlix(home.directory / "prefix");
  const VorlixRun output = home.run("+list-themes", {.program = copy});
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.err, missing_resources);
  EXPECT_EQ(output.out, "Mine (user)\n");
}

// The browser in a tmux pane of 120 x 40, driven by keys as a user types
// them, with the terminal's settings compared before and after.
class VorlixThemeBrowserOnTmux : public ::testing::Test {
 protected:
  VorlixThemeBrowserOnTmux() {
    writeFile(home.directory / "config/nimbrel/themes/Rose Pine", "background = #191724\n");
    writeFile(home.directory / "resources/themes/Rose Pine Moon", "background = #232136\n");
    writeFile(home.directory / "resources/themes/Night", "background = #000000\n");
  }

  // Runs the browser, waits for its first frame, types the keys (each a
  // tmux send-keys word) and waits for the program to end.
  void browse(const std::vector<std::string>& keys) {
    // A server of its own each run: one being shut down refuses a session.
    const TmuxPane tmux(home.directory / "tmux", "themes" + std::to_string(++runs_));
    const std::string stty_before = home.directory / "stty-before";
    const std::string stty_after = home.directory / "stty-after";
    const std::string browser =
        home.command("+list-themes", {.variables = {{"NIMBREL_RESOURCES_DIR", home.directory / "resources"}}});
    ASSERT_TRUE(tmux.start(withTerminalRecorded(browser, stty_before, stty_after, home.directory / "status"), 120, 40));
    ASSERT_TRUE(tmux.shows("Rose Pine Moon")) << tmux.capture();
    for (const std::string& key : keys) {
      tmux.sendKeys(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(tmux.waitEnded()) << tmux.capture();
    EXPECT_FALSE(tmux.alternateScreenOn());
    EXPECT_THAT(tmux.capture(), HasSubstr("PROMPT>")) << "the primary screen is back";
    EXPECT_EQ(nimbrel::testing::readFile(stty_after), nimbrel::testing::readFile(stty_before));
  }

  const VorlixHome home;

 private:
  int runs_ = 0;
};

TEST_F(VorlixThemeBrowserOnTmux, SearchSelectAndWriteTheAutomaticThemeFile) {
  const std::vector<std::string> keys = {"/", "r", "p", "Escape", "Down", "Enter", "w", "q"};
  const std::string file = home.directory / "data/com.tobrennik.nimbrel/auto/theme.nimbrel";
  browse(keys);
  EXPECT_EQ(nimbrel::testing::readFile(file), "theme = Rose Pine Moon\n");
  browse(keys);
  EXPECT_EQ(nimbrel::testing::readFile(file), "theme = Rose Pine Moon\n") << "still one line";
}

}  // namespace
