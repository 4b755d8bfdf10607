/*
 * Checks Config's getters against configurations loaded from short texts and against a Config with
 * no handle. Most keys are covered by one table of text and expectation pairs; the separate tests
 * cover the values without a handle, the log written by a load, the palette list, the icon path
 * and the quick terminal size. A LoadedConfig parses its text through the core, so those
 * expectations cover the core's parsing together with the getter's own fallback.
 */
#include "bridge/Config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "base/testing/LogCapture.h"
#include "bridge/WindowBackgroundColor.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::LogCapture;
using testing::LogEntry;
using testing::LoadedConfig;
using namespace std::chrono_literals;

// The channels come from divisions, so they are compared with a small tolerance. Alpha must be
// exactly 1, and the alpha of `expected` is not looked at.
void expectColorNear(const Rgba& actual, const Rgba& expected) {
  EXPECT_NEAR(actual.red, expected.red, 1e-9);
  EXPECT_NEAR(actual.green, expected.green, 1e-9);
  EXPECT_NEAR(actual.blue, expected.blue, 1e-9);
  EXPECT_EQ(actual.alpha, 1.0);
}

// One row of the table: the configuration text to load and the check to run on the result.
struct PropertyCase {
  std::string_view text;
  std::function<void(const Config&)> expect;
};

TEST(Config, EachKeyGivesItsPropertyWithTheFallbacksForUnknownWords) {
  using Blur = Config::BackgroundBlur;
  // An unknown word must give the fallback, so "tabbed" gives transparent and "sideways" keeps the
  // decorations. For the divider, a white background must give 234.6 / 255 = 0.92 in each channel
  // and black must stay black, while 336699 over black must come through as it is, since a
  // configured colour beats the derived one. The rows with an empty text check that an unset key
  // stays none.
  const PropertyCase cases[] = {
      {"macos-titlebar-style = tabbed",
       [](const Config& c) { EXPECT_EQ(c.macosTitlebarStyle(), Config::MacOSTitlebarStyle::transparent); }},
      {"macos-titlebar-style = hidden",
       [](const Config& c) { EXPECT_EQ(c.macosTitlebarStyle(), Config::MacOSTitlebarStyle::hidden); }},
      {"window-decoration = none", [](const Config& c) { EXPECT_FALSE(c.windowDecorations()); }},
      {"window-decoration = client", [](const Config& c) { EXPECT_TRUE(c.windowDecorations()); }},
      {"window-decoration = server", [](const Config& c) { EXPECT_TRUE(c.windowDecorations()); }},
      {"window-decoration = auto", [](const Config& c) { EXPECT_TRUE(c.windowDecorations()); }},
      {"window-decoration = sideways", [](const Config& c) { EXPECT_TRUE(c.windowDecorations()); }},
      {"fullscreen = false", [](const Config& c) { EXPECT_EQ(c.windowFullscreen(), std::nullopt); }},
      {"fullscreen = sideways", [](const Config& c) { EXPECT_EQ(c.windowFullscreen(), std::nullopt); }},
      {"fullscreen = true", [](const Config& c) { EXPECT_EQ(c.windowFullscreen(), FullscreenMode::native); }},
      {"fullscreen = non-native-padded-notch",
       [](const Config& c) { EXPECT_EQ(c.windowFullscreen(), FullscreenMode::nonNativePaddedNotch); }},
      {"background-blur = -1", [](const Config& c) { EXPECT_EQ(c.backgroundBlur(), Blur{Blur::Disabled{}}); }},
      {"background-blur = -2", [](const Config& c) { EXPECT_EQ(c.backgroundBlur(), Blur{Blur::Disabled{}}); }},
      {"background-blur = 0", [](const Config& c) { EXPECT_EQ(c.backgroundBlur(), Blur{Blur::Disabled{}}); }},
      {"background-blur = 20", [](const Config& c) { EXPECT_EQ(c.backgroundBlur(), Blur{Blur::Radius{20}}); }},
      {"bell-audio-path = \"\"", [](const Config& c) { EXPECT_EQ(c.bellAudioPath(), std::nullopt); }},
      {"bell-audio-path = ?/tmp/ding.wav",
       [](const Config& c) { EXPECT_EQ(c.bellAudioPath(), (Config::Path{"/tmp/ding.wav", true})); }},
      {"background = ffffff",
       [](const Config& c) { expectColorNear(c.splitDividerColor(), {234.6 / 255, 234.6 / 255, 234.6 / 255}); }},
      {"background = 000000", [](const Config& c) { expectColorNear(c.splitDividerColor(), {0, 0, 0}); }},
      {"background = 000000\nsplit-divider-color = 336699",
       [](const Config& c) { expectColorNear(c.splitDividerColor(), {0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0}); }},
      {"background = 102030",
       [](const Config& c) { expectColorNear(c.unfocusedSplitFill(), {0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0}); }},
      {"unfocused-split-fill = 405060",
       [](const Config& c) { expectColorNear(c.unfocusedSplitFill(), {0x40 / 255.0, 0x50 / 255.0, 0x60 / 255.0}); }},
      {"window-position-x = -20", [](const Config& c) { EXPECT_EQ(c.windowPositionX(), -20); }},
      {"", [](const Config& c) { EXPECT_EQ(c.windowPositionX(), std::nullopt); }},
      {"auto-update = download",
       [](const Config& c) { EXPECT_EQ(c.autoUpdate(), UserOverrides::AutoUpdateMode::download); }},
      {"", [](const Config& c) { EXPECT_EQ(c.autoUpdate(), std::nullopt); }},
      {"quick-terminal-screen = macos-menu-bar",
       [](const Config& c) { EXPECT_EQ(c.quickTerminalScreen(), QuickTerminalScreen::menuBar); }},
      // Only "remain" in exactly that spelling remains.
      {"quick-terminal-space-behavior = Remain",
       [](const Config& c) { EXPECT_EQ(c.quickTerminalSpaceBehavior(), QuickTerminalSpaceBehavior::move); }},
      {"quick-terminal-space-behavior = remain",
       [](const Config& c) { EXPECT_EQ(c.quickTerminalSpaceBehavior(), QuickTerminalSpaceBehavior::remain); }},
      {"quick-terminal-size = 50%,500px",
       [](const Config& c) {
         // The part before the comma is the primary size and the one after it the secondary, and
         // each keeps its own unit.
         EXPECT_EQ(c.quickTerminalSize(),
                   (QuickTerminalSize{QuickTerminalSize::Percentage{50}, QuickTerminalSize::Pixels{500}}));
       }},
      {"resize-overlay-position = bottom-left",
       [](const Config& c) { EXPECT_EQ(c.resizeOverlayPosition(), Config::ResizeOverlayPosition::bottom_left); }},
      {"macos-icon = custom-style", [](const Config& c) { EXPECT_EQ(c.macosIcon(), MacOSIcon::customStyle); }},
      {"abnormal-command-exit-runtime = 900", [](const Config& c) { EXPECT_EQ(c.abnormalCommandExitRuntime(), 900ms); }},
      {"bell-audio-volume = 0.25", [](const Config& c) { EXPECT_EQ(c.bellAudioVolume(), 0.25); }},
  };
  for (const PropertyCase& row : cases) {
    // Adds the row's text to a failure message, since all rows fail from the same loop.
    SCOPED_TRACE(row.text);
    // Loaded anew for each row, so a key set by one row cannot affect the next.
    const LoadedConfig loaded(row.text);
    row.expect(loaded.config());
  }
}

TEST(Config, WithoutAHandleEveryPropertyGivesItsNoConfigurationValue) {
  // Three different channels make a swapped one show. All three are exact in binary, so the
  // background can be compared with ==.
  registerPlatformWindowBackgroundColor({0.25, 0.5, 0.75});
  const Config none;
  // Chrono converts units when comparing, so 5s matches the 5000 milliseconds of the getter.
  EXPECT_EQ(none.notifyOnCommandFinishAfter(), 5s);
  EXPECT_EQ(none.undoTimeout(), 5s);
  EXPECT_EQ(none.resizeOverlayDuration(), 1000ms);
  // These three flags are true only for want of a handle; with one, their fallback is false.
  EXPECT_TRUE(none.shouldQuitAfterLastWindowClosed());
  EXPECT_TRUE(none.macosAppleScript());
  EXPECT_TRUE(none.macosSecureInputIndication());
  EXPECT_EQ(none.abnormalCommandExitRuntime(), 250ms);
  EXPECT_EQ(none.backgroundColor(), (Rgba{0.25, 0.5, 0.75}));
  // White and not the colour registered above, which shows that the fill checks the handle before
  // it turns to the background.
  expectColorNear(none.unfocusedSplitFill(), {1, 1, 1});
  // Luminance 0.4525: the dark rule.
  EXPECT_EQ(none.splitDividerColor(), (Rgba{0.25, 0.5, 0.75}.darkened(0.4)));
  EXPECT_EQ(none.title(), std::nullopt);
  EXPECT_TRUE(none.errors().empty());
  EXPECT_TRUE(none.commandPaletteEntries().empty());
}

TEST(Config, AConfigurationsOwnValuesReplaceTheNoConfigurationOnes) {
  // Zero is a real setting here and must not be taken for a missing one, which would bring back
  // the 5000, 5000 and 1000 milliseconds used without a handle.
  const LoadedConfig loaded("notify-on-command-finish-after = 0\nundo-timeout = 0\nresize-overlay-duration = 0\n");
  const Config config = loaded.config();
  EXPECT_EQ(config.notifyOnCommandFinishAfter(), 0ms);
  EXPECT_EQ(config.undoTimeout(), 0ms);
  EXPECT_EQ(config.resizeOverlayDuration(), 0ms);
  // The text does not set this key, so the result shows that having a handle is enough to leave
  // the true of the previous test behind.
  EXPECT_FALSE(config.shouldQuitAfterLastWindowClosed());
}

TEST(Config, ALoadLogsTheCountOfDiagnosticsAndThenEachMessageInOrderAtErrorLevel) {
  // Must exist before the load, because the load is what writes the entries.
  LogCapture log;
  // Three lines with three different mistakes: an unknown key, a value that is not a number and a
  // line without an equals sign.
  const LoadedConfig loaded("no-such-key = 1\nfont-size = very large\nthis line has no equals sign\n");
  const std::vector<std::string> errors = loaded.config().errors();
  // Stops the test on another count, since the expected summary names 3 and the last check indexes
  // the list.
  ASSERT_EQ(errors.size(), 3U);

  // The summary comes first and the messages follow in the order errors() gives them, so four
  // entries are expected.
  std::vector<LogEntry> expected{{LogLevel::error, "nimbrel", "config error: 3 configuration errors on reload"}};
  for (const std::string& message : errors) expected.push_back({LogLevel::error, "nimbrel", "config error: " + message});
  std::vector<LogEntry> logged;
  for (const LogEntry& entry : log.entries()) {
    // Other entries logged during the load are left out, so only the order among the configuration
    // errors counts.
    if (entry.message.starts_with("config error:")) logged.push_back(entry);
  }
  EXPECT_EQ(logged, expected);
  // Guards against a list that repeats one message, which the comparison above would accept.
  EXPECT_NE(errors[0], errors[1]);
}

TEST(Config, EachPaletteCommandTakesItsOwnEntrysTexts) {
  // The key without a value empties the list; with an empty one it would
  // bring back the core's own entries.
  EXPECT_TRUE(LoadedConfig("command-palette-entry\n").config().commandPaletteEntries().empty());

  // The first line empties the list, so only the two entries below it remain. The quotes keep the
  // comma inside the second description from ending the field, and the action keeps everything
  // after its own colon.
  const LoadedConfig loaded(
      "command-palette-entry\n"
      "command-palette-entry = title:Tab,description:A new tab,action:new_tab\n"
      "command-palette-entry = title:Split,description:\"Right, then down\",action:new_split:right\n");
  const std::vector<Command> commands = loaded.config().commandPaletteEntries();
  // Stops here on another size, because the checks below index both entries.
  ASSERT_EQ(commands.size(), 2U);
  EXPECT_EQ(commands[0].title, "Tab");
  EXPECT_EQ(commands[0].description, "A new tab");
  EXPECT_EQ(commands[0].action, "new_tab");
  EXPECT_EQ(commands[1].title, "Split");
  EXPECT_EQ(commands[1].description, "Right, then down");
  EXPECT_EQ(commands[1].action, "new_split:right");
  // No key is given in the text, so this only asks that the two entries do not share one.
  EXPECT_NE(commands[0].actionKey, commands[1].actionKey);
}

TEST(Config, TheCustomIconPathStartsAtTheHomeFolder) {
  Environment environment;
  // The home folder comes from this environment, so the result does not depend on who runs the
  // test.
  environment.variables["HOME"] = "/home/someone";
  // A Config without a handle uses the default path, and its tilde gives way to HOME.
  EXPECT_EQ(Config().macosCustomIcon(environment), "/home/someone/.config/nimbrel/Nimbrel.icns");
  const LoadedConfig loaded("macos-custom-icon = /opt/icons/mine.icns\n");
  // A path without a leading tilde must come back unchanged.
  EXPECT_EQ(loaded.config().macosCustomIcon(environment), "/opt/icons/mine.icns");
}

TEST(QuickTerminalSize, APartWithAnUnknownTagIsNone) {
  nimbrel_config_quick_terminal_size_s size{};
  size.primary.tag = NIMBREL_QUICK_TERMINAL_SIZE_PIXELS;
  size.primary.value.pixels = 640;
  // Not a known tag. The value beside it is filled in all the same, so a conversion that ignored
  // the tag would give 480 pixels instead of none.
  size.secondary.tag = 3;
  size.secondary.value.pixels = 480;
  // The unknown secondary part must not take the valid primary one down with it.
  EXPECT_EQ(QuickTerminalSize::fromConfig(size), (QuickTerminalSize{QuickTerminalSize::Pixels{640}, std::nullopt}));
}

}  // namespace
}  // namespace vorlix
