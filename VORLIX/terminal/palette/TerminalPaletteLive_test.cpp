/*
 * Builds the palette's list over a real pane running /bin/cat and checks what its options do. The
 * fixture makes the app, the pane, the stub overrides and then the snapshot, and the test looks
 * options up by id and calls their actions directly. Deferred work runs on a hand-driven queue, so
 * the test pumps it while waiting for typed text, and teardown pumps it again once the options and
 * the pane are released.
 */
#include "terminal/palette/TerminalPaletteLive.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/PaletteSettingOverrides.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

// Overrides this build cannot lay yet, as the shared ones are.
struct Unavailable final : PaletteSettingOverrides {
  // The stored values below are real ones (16 and "Nord"), so a list that looked at the value
  // instead of this flag would wrongly show the entry.
  bool defaultFontSizeAvailable() const override { return false; }
  std::optional<double> defaultFontSize() const override { return 16; }
  void setDefaultFontSize(std::optional<double> /*size*/) override {}
  bool themeOverrideAvailable() const override { return false; }
  std::optional<std::string> themeOverride() const override { return "Nord"; }
  void setThemeOverride(std::optional<std::string> /*theme*/) override {}
};

class TerminalPaletteLive : public ::testing::Test {
 protected:
  // The pane's surface is freed on a later turn of the queue.
  void TearDown() override {
    options.clear();
    pane.reset();
    main.runUntilIdle();
  }

  const CommandOption& option(std::string_view id) {
    const auto found = std::ranges::find(options, id, [](const CommandOption& each) { return *each.commandID(); });
    EXPECT_NE(found, options.end()) << id;
    return *found;
  }

  // Declaration order matters here, as members initialise in it: the app needs the folder, the
  // pane needs the app, and the options need the pane, the overrides and the queue.
  testing::ManualMainQueue main;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = [this] {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }();
  Unavailable overrides;
  std::vector<CommandOption> options = liveTerminalPaletteSnapshot(pane, app->config.get(), overrides, main);
};

TEST_F(TerminalPaletteLive, LeavesOutUnavailableSettingsAndActsOnThePane) {
  const auto listed = [&](std::string_view id) {
    return std::ranges::any_of(options, [id](const CommandOption& each) { return each.commandID() == id; });
  };
  EXPECT_FALSE(listed("setting:font_size"));
  EXPECT_FALSE(listed("setting:theme"));
  // Outside a window the title has no default, and setting it does nothing.
  EXPECT_EQ(option("setting:title").argumentDefault(), std::nullopt);
  option("setting:title").argumentAction()("build box");

  testing::NotificationRecorder posted({"vorlix.toggleProvenanceOverlay"});
  option("terminal:provenance_overlay").action()();
  ASSERT_EQ(posted.posted().size(), 1U);
  EXPECT_EQ(posted.posted()[0].sender, nullptr);

  option("github:auth_login_token").action()();
  const auto typed = [&] {
    return testing::viewportText(pane->surface()).find("gh auth login --with-token") != std::string::npos;
  };
  // The text may take several turns of the queue to reach the viewport, so the check repeats for
  // up to ten seconds.
  EXPECT_TRUE(main.runUntil(typed, 10s)) << testing::viewportText(pane->surface());
}

}  // namespace
}  // namespace vorlix
