/*
 * Drives the app's C entry points against a fake runtime and looks at the outcome from both sides:
 * the actions the runtime recorded and the state of the app behind the handle. InterfaceApp makes
 * the configuration, the runtime and the app together from command-line arguments. Its app is null
 * when creation fails, so tests that go on to use it assert on that first. The table tests make a
 * new app for each case, so no case inherits the settings of another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/Config.h"
#include "embed/TestApp.h"
#include "support/ConfigTesting.h"
#include "support/FakeRuntime.h"
#include "support/LogCapture.h"
#include "surface/EmbeddedApp.h"

namespace nimbrel::embed {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using surface::EmbeddedApp;

using App = testing::InterfaceApp;
using testing::handleOf;
using testing::runtimeOf;

TEST(AppHandle, TheAppKeepsACloneOfAConfigurationThatWasNeverFinalized) {
  App made({"--font-size=17", "--title=unfinished"});
  ASSERT_NE(made.app, nullptr);
  made.config.reset();  // the caller's goes; the app's stays
  EXPECT_EQ(made.embedded().config->font_size, 17.0f);
  EXPECT_EQ(made.embedded().config->title, "unfinished");
  // Neither cloning nor making the app finalizes the record; an unfinished one is accepted as it
  // is.
  EXPECT_FALSE(made.embedded().config->_finalized);
  EXPECT_EQ(made.embedded().options.userdata, &made.runtime);
  EXPECT_NE(made.embedded().core.font_grid_set, nullptr);
}

TEST(AppHandle, TheUserdataIsTheOneTheAppWasMadeWith) {
  // Builds the app by hand, because the userdata has to be changed before nimbrel_app_new() copies
  // it.
  for (const bool null : {false, true}) {
    testing::FakeRuntime runtime;
    nimbrel_runtime_config_s c_runtime = runtimeOf(runtime);
    if (null) c_runtime.userdata = nullptr;
    const std::unique_ptr<config::Config> config = testing::configFromArgs({});
    const nimbrel_app_t app = nimbrel_app_new(&c_runtime, handleOf(*config));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(nimbrel_app_userdata(app), null ? nullptr : &runtime);
    nimbrel_app_free(app);
  }
}

// There is nothing to compare: the test passes if the call returns.
TEST(AppHandle, FreeingNoAppDoesNothing) { nimbrel_app_free(nullptr); }

// The case with no sets shows that an app starts unfocused, and the repeated values show that
// setting the same focus twice does not toggle it.
TEST(AppHandle, FocusKeepsTheLastValueSet) {
  const struct {
    std::vector<bool> sets;
    bool focused;
  } cases[] = {
      {{}, false}, {{true}, true}, {{true, true}, true}, {{true, false}, false}, {{false, false}, false},
  };
  for (const auto& c : cases) {
    App made;
    ASSERT_NE(made.app, nullptr);
    for (const bool focused : c.sets) nimbrel_app_set_focus(made.app, focused);
    EXPECT_EQ(made.embedded().core.focused, c.focused) << c.sets.size() << " sets";
    EXPECT_THAT(made.runtime.actions, IsEmpty()) << "focus is only recorded";
  }
}

// The table covers a rate for another display, a replaced rate and a reset. In the last case
// display 7 is set to 144 and then to 0, and is back at 60.
TEST(AppHandle, DisplayRatesReachTheFrameClocksTableAndUnknownDisplaysRunAt60) {
  const struct {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sets;
    std::uint32_t asked;
    std::uint32_t hz;
  } cases[] = {
      {{}, 7, 60},
      {{{7, 144}}, 7, 144},
      {{{7, 144}}, 8, 60},
      {{{7, 144}, {7, 75}}, 7, 75},
      {{{7, 144}, {8, 120}}, 7, 144},
      {{{7, 144}, {7, 0}}, 7, 60},
  };
  for (const auto& c : cases) {
    App made;
    ASSERT_NE(made.app, nullptr);
    for (const auto& [display, hz] : c.sets) nimbrel_app_set_display_rate(made.app, display, hz);
    EXPECT_EQ(made.embedded().core.display_rates.rateOf(c.asked), c.hz) << c.sets.size() << " sets, display " << c.asked;
  }
}

TEST(AppHandle, AnUpdateWithoutSurfacesStillSendsTheConfigChange) {
  App made;
  ASSERT_NE(made.app, nullptr);
  const std::unique_ptr<config::Config> next = testing::configFromArgs({"--font-size=21"});
  nimbrel_app_update_config(made.app, handleOf(*next));
  // Picks out one kind of action, so others sent during the update would not disturb the count.
  const std::vector<testing::RecordedAction> changes = made.runtime.actionsTagged(NIMBREL_ACTION_CONFIG_CHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].target, NIMBREL_TARGET_APP);
  // No conditional value differs, so the configuration sent is the one given.
  EXPECT_EQ(changes[0].action.action.config_change.config, handleOf(*next));
  // The app took the new values into an object of its own, not the caller's.
  EXPECT_NE(made.embedded().config.get(), next.get());
  EXPECT_EQ(made.embedded().config->font_size, 21.0f);
}

// Each case starts from clear, so the answer rests on the bindings it lists. The fourth is false
// because its global binding is a sequence of two keys.
TEST(AppHandle, OnlyATopLevelGlobalBindingIsAGlobalKeybind) {
  const struct {
    std::vector<std::string_view> args;
    bool global;
  } cases[] = {
      {{"--keybind=clear"}, false},
      {{"--keybind=clear", "--keybind=ctrl+a=new_window"}, false},
      {{"--keybind=clear", "--keybind=global:ctrl+a=new_window"}, true},
      {{"--keybind=clear", "--keybind=global:ctrl+a>ctrl+b=new_window"}, false},
      {{"--keybind=clear", "--keybind=ctrl+x=new_tab", "--keybind=global:ctrl+y=toggle_quick_terminal"}, true},
  };
  for (const auto& c : cases) {
    App made(c.args);
    ASSERT_NE(made.app, nullptr);
    EXPECT_EQ(nimbrel_app_has_global_keybinds(made.app), c.global) << c.args.back();
  }
}

// Two of the four bindings qualify: ctrl+x is not global, and super+a>b is a sequence.
TEST(AppHandle, TheGlobalTriggersAreTheTopLevelGlobalBindingsInOrder) {
  App made({"--keybind=clear", "--keybind=global:ctrl+alt+n=new_window", "--keybind=ctrl+x=new_tab",
            "--keybind=global:super+a>b=new_tab", "--keybind=global:shift+f5=toggle_quick_terminal"});
  ASSERT_NE(made.app, nullptr);
  EXPECT_EQ(nimbrel_app_global_triggers(made.app, nullptr, 0), 2u) << "a count without room";
  // Zeroed, so that an entry the call did not write can be told by its tag.
  nimbrel_input_trigger_s out[3] = {};
  ASSERT_EQ(nimbrel_app_global_triggers(made.app, out, 1), 2u) << "room for one";
  EXPECT_EQ(out[0].tag, NIMBREL_TRIGGER_UNICODE);
  // The meaning of key depends on the tag: a code point for a unicode trigger, a key constant for
  // a physical one such as F5 below.
  EXPECT_EQ(out[0].key, uint32_t('n'));
  EXPECT_EQ(out[0].mods, NIMBREL_MODS_CTRL | NIMBREL_MODS_ALT);
  EXPECT_EQ(out[1].tag, 0) << "untouched past the room given";
  // Room for three, but only two are there, so the count stays at 2.
  ASSERT_EQ(nimbrel_app_global_triggers(made.app, out, 3), 2u);
  EXPECT_EQ(out[1].tag, NIMBREL_TRIGGER_PHYSICAL);
  EXPECT_EQ(out[1].key, uint32_t(NIMBREL_KEY_F5));
  EXPECT_EQ(out[1].mods, NIMBREL_MODS_SHIFT);
}

// Of the three calls only the second changes anything: light to light, light to dark, dark to
// dark. One reload is therefore expected.
TEST(AppHandle, AChangedSchemeAsksForASoftReloadOnce) {
  App made;
  ASSERT_NE(made.app, nullptr);
  nimbrel_app_set_color_scheme(made.app, NIMBREL_COLOR_SCHEME_LIGHT);  // the scheme it starts with
  nimbrel_app_set_color_scheme(made.app, NIMBREL_COLOR_SCHEME_DARK);
  nimbrel_app_set_color_scheme(made.app, NIMBREL_COLOR_SCHEME_DARK);
  const std::vector<testing::RecordedAction> reloads = made.runtime.actionsTagged(NIMBREL_ACTION_RELOAD_CONFIG);
  ASSERT_EQ(reloads.size(), 1u);
  // The theme is already recorded in the app's state; the host is asked only for a soft reload.
  EXPECT_TRUE(reloads[0].action.action.reload_config.soft);
  EXPECT_EQ(made.embedded().core.conditional_state.theme, config::ConditionalTheme::dark);
}

TEST(AppHandle, ASchemeOutOfRangeIsLoggedAndIgnored) {
  App made;
  ASSERT_NE(made.app, nullptr);
  for (const int32_t scheme : {2, -1}) {
    // A new capture for each value, so that each list holds just the one warning.
    testing::LogCapture captured;
    nimbrel_app_set_color_scheme(made.app, scheme);
    EXPECT_THAT(captured.lines(),
                ElementsAre("warning(embedded_window): invalid color scheme value=" + std::to_string(scheme)));
  }
  EXPECT_THAT(made.runtime.actions, IsEmpty());
  // Still the scheme the app starts with.
  EXPECT_EQ(made.embedded().core.conditional_state.theme, config::ConditionalTheme::light);
}

TEST(AppHandle, AnAppWithoutSurfacesNeedsNoConfirmationToQuit) {
  App made;
  ASSERT_NE(made.app, nullptr);
  EXPECT_FALSE(nimbrel_app_needs_confirm_quit(made.app));
}

TEST(AppHandle, WithoutAKeyboardLayoutThereIsNoApp) {
  // The variable from which libxkbcommon takes its default layout. It has to be set before the app
  // is made, since newApp() checks for a keymap during creation, and without one destroys the app
  // and fails.
  ASSERT_EQ(::setenv("XKB_DEFAULT_LAYOUT", "no-such-layout", 1), 0);
  testing::LogCapture captured;
  App made;
  ::unsetenv("XKB_DEFAULT_LAYOUT");
  EXPECT_EQ(made.app, nullptr);
  // Looks for this line among others, as the failed layout may be logged on the way too.
  EXPECT_THAT(captured.lines(), ::testing::Contains("error(embedded_window): error initializing app "
                                                    "err=error.GetInputSourceFailed"));
}

}  // namespace
}  // namespace nimbrel::embed
