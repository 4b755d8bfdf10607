/*
 * Checks what applying a configuration does to the rest of the application: stored defaults,
 * updater switches, tab labels, menu shortcuts, the errors presenter, the appearance and the
 * global event tap. Table-driven tests hand a parsed configuration straight to one applying
 * function. The others build the delegate with make(), start it with launch(), and then often swap
 * configurations through reload(), in that order. The tap tests also move the queue's clock by
 * hand, so that delays counted from the launch can be checked to the millisecond.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "base/Defaults.h"
#include "base/testing/LogCapture.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "platform/testing/FakeGlobalKeyGrabber.h"
#include "shell/AppDelegate.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConfigApplierTest : public testing::AppDelegateFixture {
 protected:
  // Loads `config` as the application's configuration, as a reload does.
  void reload(const std::string& config) {
    // The file must be written before reloadConfig() reads it. Needs a delegate, so make() comes
    // before the first reload().
    testing::writeFile(config_path, config);
    delegate->nimbrel->reloadConfig(false);
    // Runs the work the reload left on the main queue, so that a test can check the result
    // straight after the call.
    queue.runUntilIdle();
  }
};

TEST_F(ConfigApplierTest, TheSaveStateSetsOrRemovesTheSystemsRestoreSetting) {
  struct Case {
    const char* config;
    std::optional<DefaultsValue> stored;
  };
  // A set value is stored as a boolean, while "default" and an absent key both leave no entry at
  // all.
  const Case cases[] = {
      {"window-save-state = default\n", std::nullopt},
      {"window-save-state = always\n", DefaultsValue(true)},
      {"window-save-state = never\n", DefaultsValue(false)},
      {"", std::nullopt},
  };
  for (const Case& test : cases) {
    const testing::LoadedConfig loaded(test.config);
    // Starting from both stored values proves that the entry is really written or removed:
    // "always" has to turn a stored false into true, and "default" has to erase a stored true.
    for (const bool stored_before : {false, true}) {
      make();
      defaults.set("NSQuitAlwaysKeepsWindows", DefaultsValue(stored_before));
      delegate->syncQuitAlwaysKeepsWindows(loaded.config());
      EXPECT_EQ(defaults.object("NSQuitAlwaysKeepsWindows"), test.stored) << test.config << stored_before;
      // Each pass builds the application anew, so the last one is torn down by hand. The framework
      // calls TearDown() once more after the test, so it has to bear a repeated call.
      TearDown();
    }
  }
}

TEST_F(ConfigApplierTest, TheUpdaterSwitchesFollowTheBuildThenTheConfiguration) {
  struct Case {
    std::optional<bool> build;
    const char* config;
    Updater before;
    Updater after;
  };
  const Updater on{true, true};
  const Updater off{false, false};
  // A build flag of false turns both switches off even for "download". With true or none the
  // configuration decides: "check" gives {true, false} and "off" clears both. An absent or unknown
  // value leaves the switches as they were, which is why the empty text is tried from both on and
  // off.
  const Case cases[] = {
      {false, "auto-update = download\n", on, off},
      {std::nullopt, "auto-update = download\n", off, on},
      {true, "auto-update = check\n", on, {true, false}},
      {std::nullopt, "auto-update = off\n", on, off},
      {std::nullopt, "", on, on},
      {std::nullopt, "", off, off},
      {true, "auto-update = sometimes\n", on, on},
  };
  make();
  for (const Case& test : cases) {
    const testing::LoadedConfig loaded(test.config);
    // The whole controller is replaced, so no switch carries over from the case before.
    delegate->updateController = {.updater = test.before, .bundleEnablesAutomaticUpdateChecks = test.build};
    delegate->applyUpdaterSettings(loaded.config());
    const Updater& updater = delegate->updateController.updater;
    EXPECT_EQ(updater.automaticallyChecksForUpdates, test.after.automaticallyChecksForUpdates) << test.config;
    EXPECT_EQ(updater.automaticallyDownloadsUpdates, test.after.automaticallyDownloadsUpdates) << test.config;
  }
}

TEST_F(ConfigApplierTest, TabsAreRelabelledInEveryWindowOnlyWhenAGotoTabBindingChanged) {
  make();
  const auto first = terminals.open();
  const auto second = terminals.open();
  const testing::LoadedConfig plain("keybind = super+shift+y=new_window\n");
  const testing::LoadedConfig other_binding("keybind = super+shift+u=new_window\n");
  const testing::LoadedConfig tab_rebound("keybind = ctrl+alt+1=goto_tab:1\n");
  struct Case {
    const char* what;
    const testing::LoadedConfig& from;
    const testing::LoadedConfig& to;
    std::vector<TerminalController*> relabelled;
  };
  // The second case has two different configurations whose goto_tab keys are the same, so a
  // difference elsewhere must not relabel anything.
  const Case cases[] = {
      {"no change", plain, plain, {}},
      {"another binding", plain, other_binding, {}},
      {"goto_tab rebound", plain, tab_rebound, {first.get(), second.get()}},
  };
  for (const Case& test : cases) {
    std::vector<TerminalController*> relabelled;
    relabelTabsIfChanged(AppDerivedConfig(test.from.config()).tabKeyEquivalents,
                         AppDerivedConfig(test.to.config()).tabKeyEquivalents, TerminalController::all(),
                         [&](TerminalController& controller) { relabelled.push_back(&controller); });
    EXPECT_EQ(relabelled, test.relabelled) << test.what;
  }
}

TEST_F(ConfigApplierTest, MenuItemsShowTheConfiguredShortcutsAndUnboundOnesNone) {
  make("keybind = super+shift+y=new_window\n");
  launch();
  // Without a shortcut to begin with, the check for none after the reload would pass even if
  // unbinding did nothing.
  ASSERT_TRUE(delegate->menuNewTab->keyEquivalent) << "the menu definition gives New Tab one";
  // Ctrl+Shift+T is the key New Tab has by default, so unbinding it leaves the item with none.
  reload("keybind = super+shift+y=new_window\nkeybind = ctrl+shift+t=unbind\n");
  // "super" in the configuration text is the `command` modifier of a shortcut.
  EXPECT_EQ(delegate->menuNewWindow->keyEquivalent,
            (KeyboardShortcut{KeyEquivalent("y"), {.shift = true, .command = true}}));
  EXPECT_EQ(delegate->menuNewTab->keyEquivalent, std::nullopt);
  EXPECT_EQ(delegate->mainMenu().itemAt({"File", "New Window"}), delegate->menuNewWindow.get());
  // The shortcut's item is the one the manager finds.
  EXPECT_TRUE(delegate->menuShortcutManager().performMenuShortcut("Y", {.shift = true, .command = true}));
}

TEST_F(ConfigApplierTest, EnterFullScreenShowsTheKeyTheBindingsGiveIt) {
  make("");
  launch();
  // With no binding in the configuration the item shows F11; the reload below replaces that key
  // with the bound one.
  EXPECT_EQ(delegate->menuToggleFullScreen->keyEquivalent, (KeyboardShortcut{KeyEquivalent::functionKey(11), {}}));
  reload("keybind = ctrl+shift+u=toggle_fullscreen\n");
  EXPECT_EQ(delegate->menuToggleFullScreen->keyEquivalent,
            (KeyboardShortcut{KeyEquivalent("u"), {.control = true, .shift = true}}));
}

TEST_F(ConfigApplierTest, AFixedKeyYieldsToTheBindingThatTakesItUntilTheBindingGoes) {
  make("keybind = ctrl+alt+shift+o=new_tab\n");
  launch();
  // The same item is looked at before and after the reload, so its key has to change in place
  // rather than on a rebuilt menu.
  const MenuItem* const switcher = delegate->mainMenu().itemAt({"View", "Quick Switcher…"});
  ASSERT_NE(switcher, nullptr);
  // The switcher's own key, which the configuration above gives to new_tab; "alt" there is
  // `option` here.
  const KeyboardShortcut taken{KeyEquivalent("o"), {.control = true, .option = true, .shift = true}};
  EXPECT_EQ(delegate->menuNewTab->keyEquivalent, taken);
  EXPECT_EQ(switcher->keyEquivalent, std::nullopt) << "one key, one item";
  reload("");
  EXPECT_EQ(delegate->menuNewTab->keyEquivalent, (KeyboardShortcut{KeyEquivalent("t"), {.control = true, .shift = true}}));
  EXPECT_EQ(switcher->keyEquivalent, taken) << "its key again";
}

TEST_F(ConfigApplierTest, ErrorsOpenThePresenterOnceAndACleanConfigurationClosesIt) {
  // Keeps the contract of the interface, an empty list hides and show() makes visible, and counts
  // the calls to show(), which the visible flag alone cannot tell apart.
  struct CountingPresenter final : ConfigurationErrorsPresenter {
    void setErrors(std::vector<std::string> errors) override {
      errors_ = std::move(errors);
      if (errors_.empty()) visible_ = false;
    }
    const std::vector<std::string>& errors() const override { return errors_; }
    bool visible() const override { return visible_; }
    void show() override {
      visible_ = true;
      ++shows;
    }
    std::vector<std::string> errors_;
    bool visible_ = false;
    int shows = 0;
  } presenter;
  // Set before make(), so that the errors of the very first configuration reach this presenter
  // too.
  extra.configurationErrors = &presenter;
  make("no-such-key = 1\n");
  launch();
  EXPECT_THAT(presenter.errors(), ElementsAre(::testing::HasSubstr("no-such-key")));
  EXPECT_TRUE(presenter.visible());
  reload("another-unknown = 2\n");
  EXPECT_THAT(presenter.errors(), ElementsAre(::testing::HasSubstr("another-unknown")));
  EXPECT_EQ(presenter.shows, 1) << "already showing: not brought forward again";
  reload("");
  EXPECT_THAT(presenter.errors(), IsEmpty());
  EXPECT_FALSE(presenter.visible());
  // The clean configuration closed the presenter, so new errors have to open it again: the count
  // goes from 1 to 2.
  reload("no-such-key = 1\n");
  EXPECT_EQ(presenter.shows, 2);
}

TEST_F(ConfigApplierTest, TheLoggedPresenterLogsEachErrorOfAConfigurationWithErrors) {
  LoggedConfigurationErrors presenter;
  testing::LogCapture log;
  presenter.setErrors({"first", "second"});
  presenter.show();
  // An empty list logs nothing, and neither does show(), so two errors leave exactly two lines.
  presenter.setErrors({});
  EXPECT_FALSE(presenter.visible());
  EXPECT_THAT(log.lines(), ElementsAre("error (ConfigurationErrors): configuration error: first",
                                       "error (ConfigurationErrors): configuration error: second"));
}

TEST_F(ConfigApplierTest, TheOfficialIconRemovesTheStoredCustomIcon) {
  make("macos-icon = official\n");
  // Stored before launch(), so that applying the configuration at start-up is what has to remove
  // it.
  defaults.set("CustomNimbrelIcon2", DefaultsValue(std::string("blueprint")));
  launch();
  EXPECT_EQ(defaults.object("CustomNimbrelIcon2"), std::nullopt);
}

TEST_F(ConfigApplierTest, HidingTheApplicationIsToldOnceToHaveNoEffect) {
  // Captures from before make(), so that a line logged during start-up is counted as well.
  testing::LogCapture log;
  make("macos-hidden = always\n");
  launch();
  // Another setting changes while macos-hidden stays, so the configuration is applied again and
  // the count must still be 1.
  reload("macos-hidden = always\nwindow-save-state = never\n");
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info (AppDelegate): macos-hidden has no effect on Linux"), 1);
}

TEST_F(ConfigApplierTest, TheApplicationAppearanceFollowsTheWindowTheme) {
  testing::FakeDesktopAppearance appearance;
  // The desktop is light, so a dark effective appearance can come only from the application's own
  // setting.
  appearance.setColorScheme(DesktopColorScheme::light);
  make("window-theme = dark\n");
  launch();
  EXPECT_EQ(appearance.applicationAppearance(), Appearance::dark);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::dark);
  reload("window-theme = light\n");
  EXPECT_EQ(appearance.applicationAppearance(), Appearance::light);
  // "system" drops the application's own appearance, and the effective one falls back to the
  // desktop's light.
  reload("window-theme = system\n");
  EXPECT_EQ(appearance.applicationAppearance(), std::nullopt);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
}

// The tap's timeline on the main queue's clock, from the launch on.
class GlobalEventTapTest : public ConfigApplierTest {
 protected:
  void SetUp() override {
    extra.globalEventTap = &tap;
    extra.customShortcuts = &shortcuts;
    make();
    launch();
    // Brings the clock to 3 seconds after the launch, where each of the tap tests begins.
    queue.advance(std::chrono::seconds(3));
  }

  // Counts every state other than disarmed as armed.
  bool armed() const { return tap.state() != GlobalEventTap::State::disarmed; }

  static constexpr const char* global_binding = "keybind = global:super+shift+g=new_window\n";
  // Declared before the tap, which keeps a pointer to it, so that it is built first and destroyed
  // last.
  testing::FakeGlobalKeyGrabber grabber;
  GlobalEventTap tap{{.grabber = &grabber}};
  CustomShortcutStore shortcuts;
};

TEST_F(GlobalEventTapTest, AGlobalBindingThreeSecondsAfterLaunchEnablesTheTapAtFive) {
  reload(global_binding);
  EXPECT_FALSE(armed()) << "within the launch window";
  // The change came at 3 s, so this reaches 4.999 s after the launch, and the next millisecond
  // reaches 5 s.
  queue.advance(std::chrono::milliseconds(1999));
  EXPECT_FALSE(armed());
  queue.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(armed()) << "two seconds after the change";
}

TEST_F(GlobalEventTapTest, RemovingTheBindingDisablesAtOnceAndThePendingEnableDoesNothing) {
  reload(global_binding);
  queue.advance(std::chrono::seconds(1));
  // Armed by hand at 4 s, ahead of the delayed enable; otherwise the tap would be disarmed already
  // and the next check would prove nothing.
  tap.start();
  reload("");
  EXPECT_FALSE(armed()) << "disabled at once";
  // Runs from 4 s to 9 s, well past the moment at 5 s when the delayed enable was due.
  queue.advance(std::chrono::seconds(5));
  EXPECT_FALSE(armed()) << "the older delayed enable was cancelled";
}

TEST_F(GlobalEventTapTest, ACustomShortcutChangeRearmsTheTapThroughTheMainQueue) {
  // Now 6 seconds after the launch, so no delay is left to wait for.
  queue.advance(std::chrono::seconds(3));
  shortcuts.setShortcuts({{.trigger = "super+k", .global = true}});
  EXPECT_FALSE(armed());
  queue.runUntilIdle();
  EXPECT_TRUE(armed()) << "past the launch window: at once";
  // Each set fails one condition for needing the tap: enabled, with a trigger, and global.
  const std::vector<CustomShortcut> not_global[] = {
      {{.trigger = "super+k", .global = true, .enabled = false}},
      {{.trigger = "", .global = true}},
      {{.trigger = "super+k", .global = false}},
  };
  for (const std::vector<CustomShortcut>& set : not_global) {
    // Armed afresh for each set, so that the check sees this change disarm it.
    tap.start();
    shortcuts.setShortcuts(set);
    queue.runUntilIdle();
    EXPECT_FALSE(armed());
  }
}

}  // namespace
}  // namespace vorlix
