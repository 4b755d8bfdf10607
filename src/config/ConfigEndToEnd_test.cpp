// A file that sets every key, loaded as a user's file is and written back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/TestWriters.h"
#include "config/Config.h"
#include "config/ConfigFormat.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/StartedWith.h"
#include "support/TemporaryHome.h"

namespace nimbrel::config {
namespace {

// Adjacent literals are joined at compile time, so the macro has to expand to a string literal.
const std::string fixtures = NIMBREL_FIXTURES_DIR "/config/";

// Reads in binary so that line endings compare byte for byte. A file that cannot be opened gives
// an empty string, which then shows up as a mismatch with the written text.
std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ConfigEndToEnd, AFileSettingEveryKeyLoadsCleanlyAndWritesItsGoldenText) {
  const std::string path = fixtures + "every-key.nimbrel";
  platform::testing::TestEnvironment environment;
  // A fixed home keeps the result independent of the account that runs the test.
  environment.variables["HOME"] = "/home/tester";

  auto config = Config::makeDefault().value();
  ASSERT_TRUE(config->loadFile(path, environment));
  // Bad entries become diagnostics rather than errors, so a successful loadFile alone would not
  // show that each line was accepted.
  EXPECT_THAT(testing::diagnosticLines(*config), ::testing::IsEmpty());

  input::testing::StringWriter written;
  ASSERT_TRUE(formatConfig(*config, written));
  const std::string golden = fixtures + "every-key.golden";
  // NIMBREL_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change.
  if (const char* update = std::getenv("NIMBREL_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    // The temporary stream closes at the end of this statement, so the comparison below already
    // reads the new text.
    std::ofstream(golden, std::ios::binary) << written.text;
  }
  EXPECT_EQ(written.text, contentsOf(golden));
}

// The whole load: default file, command line, include, theme, finalization;
// then the record rebuilt for the other appearance.
TEST(ConfigEndToEnd, TheCompleteLoadLayersEverySourceAndFollowsTheAppearance) {
  // Each source sets something the others contest or lack. The font size is 12 in the default
  // file, 14 on the command line and 15 in the include, which is read last and wins.
  testing::TemporaryHome home;
  testing::writeFile(home.xdgFile("config.nimbrel"),
                     "theme = light:Paper,dark:Night\n"
                     "background = #000000\n"
                     "font-size = 12\n"
                     "config-file = extra.conf\n");
  testing::writeFile(home.xdgFile("extra.conf"), "font-size = 15\nnosuchkey = 1\n");
  testing::writeFile(home.xdgFile("themes/Paper"), "background = #ffffff\nforeground = #111111\n");
  testing::writeFile(home.xdgFile("themes/Night"), "background = #222222\nforeground = #eeeeee\n");
  const testing::StartedWith started({"--font-size=14", "--font-thicken", "-e", "vim"});

  const auto light = Config::load(heapAllocator(), {home.environment, std::nullopt}).value();
  // Both themes set a background, but the user's own value stays on top; the foreground is set by
  // the themes alone, so it shows which one was applied.
  EXPECT_EQ(light->background, rgb(0, 0, 0));
  EXPECT_EQ(light->foreground, rgb(0x11, 0x11, 0x11));
  EXPECT_EQ(light->font_size, 15.0f);
  EXPECT_TRUE(light->font_thicken);
  EXPECT_TRUE(light->initial_command.has_value());
  EXPECT_EQ(light->window_theme, WindowTheme::system);
  EXPECT_THAT(testing::diagnosticLines(*light), ::testing::ElementsAre("nosuchkey: unknown field"));

  // The operating system is passed on unchanged, so the theme is the one difference that can cause
  // a rebuild.
  const auto dark =
      light->changeConditionalState({ConditionalTheme::dark, light->_conditional_state.os}, {home.environment, std::nullopt})
          .value();
  // Null would mean that the record had not noted its dependence on the theme.
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(dark->background, rgb(0, 0, 0));
  EXPECT_EQ(dark->foreground, rgb(0xee, 0xee, 0xee));
  // The include's value still beats the command line's, so the replay kept the order of the steps.
  EXPECT_EQ(dark->font_size, 15.0f);
  EXPECT_TRUE(dark->font_thicken);
  EXPECT_EQ(dark->initial_command, light->initial_command);
  // Exactly one line is expected: the replay must neither drop the include's diagnostic nor report
  // it twice.
  EXPECT_THAT(testing::diagnosticLines(*dark), ::testing::ElementsAre("nosuchkey: unknown field"));
}

}  // namespace
}  // namespace nimbrel::config
