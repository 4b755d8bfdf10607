/*
 * Builds records from command-line arguments, finishes them with finalize and checks the values it
 * clamps, fills in, drops or reorders. The fixture supplies a fixed environment and a helper that
 * parses, finishes and returns a record; most tests pass their arguments through it and then read
 * fields. Where a value must be seen before finishing, or altered by hand, the record is built
 * directly instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/Config.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records finished as from a command line that gives the command, so that
// neither the shell nor the account database comes into it.
class Finalize : public ::testing::Test {
 protected:
  Finalize() { environment.variables = {{"TERM_PROGRAM", "test"}, {"HOME", "/home/tester"}}; }

  // The command goes in front of the test's own arguments. The checks are EXPECT ones because
  // ASSERT cannot be used in a function that returns a value. Finishing must also leave no
  // diagnostics behind.
  std::unique_ptr<Config> finalized(std::vector<std::string_view> arguments) {
    arguments.insert(arguments.begin(), "--command=/bin/true");
    auto config = nimbrel::testing::configFromArgs(std::move(arguments));
    EXPECT_TRUE(config->finalize(surroundings()));
    EXPECT_THAT(nimbrel::testing::diagnosticLines(*config), IsEmpty());
    return config;
  }

  Surroundings surroundings() const { return {environment, std::nullopt}; }

  platform::testing::TestEnvironment environment;
};

// Covers values below, inside and above their range, and not-a-number, whose replacement depends
// on the key: minimum contrast falls to its lower bound 1, faint opacity goes to its upper bound
// 1.
TEST_F(Finalize, ClampsValuesToTheirRanges) {
  const auto contrast = [](const Config& c) { return c.minimum_contrast; };
  const auto unfocused = [](const Config& c) { return c.unfocused_split_opacity; };
  const auto faint = [](const Config& c) { return c.faint_opacity; };
  const auto precision = [](const Config& c) { return c.mouse_scroll_multiplier.precision; };
  const auto discrete = [](const Config& c) { return c.mouse_scroll_multiplier.discrete; };
  // Converted to double so that the integer sizes fit the same table as the other values.
  const auto width = [](const Config& c) { return double(c.window_width); };
  const auto height = [](const Config& c) { return double(c.window_height); };
  const struct {
    std::string_view argument;
    // The lambdas above convert to this plain function pointer only as long as they capture
    // nothing.
    double (*read)(const Config&);
    double expected;
  } cases[] = {
      {"--minimum-contrast=30", contrast, 21.0},
      {"--minimum-contrast=0.5", contrast, 1.0},
      {"--minimum-contrast=4.5", contrast, 4.5},
      {"--minimum-contrast=nan", contrast, 1.0},
      {"--unfocused-split-opacity=0", unfocused, 0.15},
      {"--unfocused-split-opacity=2", unfocused, 1.0},
      {"--unfocused-split-opacity=nan", unfocused, 0.15},
      {"--faint-opacity=2", faint, 1.0},
      {"--faint-opacity=-1", faint, 0.0},
      {"--faint-opacity=nan", faint, 1.0},
      {"--mouse-scroll-multiplier=0", precision, 0.01},
      {"--mouse-scroll-multiplier=0", discrete, 0.01},
      {"--mouse-scroll-multiplier=precision:20000,discrete:nan", precision, 10'000.0},
      {"--mouse-scroll-multiplier=precision:20000,discrete:nan", discrete, 0.01},
      {"--window-height=2", height, 4},
      {"--window-height=0", height, 0},
      {"--window-height=30", height, 30},
      {"--window-width=5", width, 10},
      {"--window-width=0", width, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.read(*finalized({c.argument})), c.expected) << c.argument;
  }
}

// By default the list holds the built-in matcher alone, so switching it off leaves 0 links. When
// "--link=" has already emptied the list, there is nothing to remove and the removal must be
// skipped.
TEST_F(Finalize, LinkUrlFalseDropsOnlyTheFirstMatcher) {
  const struct {
    std::vector<std::string_view> arguments;
    std::size_t links;
  } cases[] = {
      {{}, 1},
      {{"--link-url=false"}, 0},
      {{"--link=", "--link-url=false"}, 0},
      {{"--link="}, 0},
  };
  for (const auto& c : cases) {
    const auto config = finalized(c.arguments);
    ASSERT_EQ(config->link.links.size(), c.links);
    // The first element may be read only when there is one.
    if (c.links == 1) {
      EXPECT_EQ(config->link.links[0], builtin_url_link);
    }
  }
}

// The limit is 5s: 4s999ms is still reported, 5s is not, and an empty value gives no warning
// either.
TEST_F(Finalize, WarnsAboutAShortQuitDelayAndKeepsIt) {
  const struct {
    std::string_view argument;
    std::vector<std::string> lines;
  } cases[] = {
      {"--quit-after-last-window-closed-delay=1s",
       {"warning(config): quit-after-last-window-closed-delay is set to a very short value (1s), which might "
        "cause problems"}},
      {"--quit-after-last-window-closed-delay=4s999ms",
       {"warning(config): quit-after-last-window-closed-delay is set to a very short value (4s 999ms), which "
        "might cause problems"}},
      {"--quit-after-last-window-closed-delay=5s", {}},
      {"--quit-after-last-window-closed-delay=1h", {}},
      {"--quit-after-last-window-closed-delay=", {}},
  };
  for (const auto& c : cases) {
    // Has to exist before the record is finished in order to catch the warning, and is created
    // anew for each row so that lines do not add up.
    nimbrel::testing::LogCapture captured;
    const auto config = finalized({c.argument});
    EXPECT_EQ(captured.lines(), c.lines) << c.argument;
    // The same argument parsed but not finished shows the delay as given, which finishing must
    // leave alone.
    const auto unchanged = nimbrel::testing::configFromArgs({c.argument});
    EXPECT_EQ(config->quit_after_last_window_closed_delay, unchanged->quit_after_last_window_closed_delay);
  }
}

TEST_F(Finalize, FillsInWhatWasLeftUnset) {
  // An interval of 0 stands for unset and turns into the 500 ms fallback.
  const auto config = finalized({"--click-repeat-interval=0"});
  EXPECT_EQ(config->click_repeat_interval, 500u);
  EXPECT_EQ(config->auto_update_channel, AutoUpdateChannel::tip);
  EXPECT_EQ(config->term, "xterm-nimbrel");
  EXPECT_EQ(config->window_theme, WindowTheme::auto_);
  EXPECT_EQ(config->_conditional_set, ConditionalSet{});

  const auto chosen =
      finalized({"--click-repeat-interval=300", "--auto-update-channel=stable", "--term=xterm-256color"});
  EXPECT_EQ(chosen->click_repeat_interval, 300u);
  EXPECT_EQ(chosen->auto_update_channel, AutoUpdateChannel::stable);
  EXPECT_EQ(chosen->term, "xterm-256color");

  // The helper would finish the record before the field could be emptied, so this one is parsed,
  // altered and finished step by step.
  auto emptied = nimbrel::testing::configFromArgs({"--command=/bin/true"});
  emptied->term = "";
  ASSERT_TRUE(emptied->finalize(surroundings()));
  EXPECT_EQ(emptied->term, "xterm-nimbrel");
}

TEST_F(Finalize, StylesWithoutFamiliesTakeCopiesOfTheRegularOnes) {
  using Names = std::vector<std::string_view>;
  const auto names = [](const RepeatableString& value) { return Names(value.list.begin(), value.list.end()); };
  const auto config = finalized({"--font-family=A", "--font-family=B", "--font-family-italic=I"});
  EXPECT_EQ(names(config->font_family_bold), (Names{"A", "B"}));
  EXPECT_EQ(names(config->font_family_italic), (Names{"I"}));
  EXPECT_EQ(names(config->font_family_bold_italic), (Names{"A", "B"}));
  // The text itself must be copied too: equal names at different addresses show that the bold list
  // does not point into the regular one.
  EXPECT_NE(config->font_family_bold.list[0].data(), config->font_family.list[0].data());

  // Without regular families there is nothing to copy, and the styles stay empty.
  const auto none = finalized({});
  EXPECT_TRUE(none->font_family_bold.list.empty());
  EXPECT_TRUE(none->font_family_bold_italic.list.empty());
}

// The right-sided mapping is given second but must come out first. Names without a side read back
// as left ones, so "ctrl" appears as "left_ctrl" and "super" as "left_super".
TEST_F(Finalize, PutsRightSideKeyRemappingsFirst) {
  const auto config = finalized({"--key-remap=left_ctrl=super", "--key-remap=right_alt=ctrl"});
  EXPECT_THAT(input::testing::formattedEach(config->key_remap.mappings()),
              ElementsAre("right_alt=left_ctrl", "left_ctrl=left_super"));
}

}  // namespace
}  // namespace nimbrel::config
