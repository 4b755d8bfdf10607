/*
 * Checks how the app core keeps its list of surfaces, where it sends window requests and
 * app-scoped bindings, how a changed configuration replaces its bindings, and which thread may
 * raise actions. Tests act on an app whose fake runtime records the actions raised to it, then
 * compare that record with the core's own state. The record grows through a test, so the order of
 * calls decides what each index and count means. A surface is listed with the app once its
 * TestSurface is constructed, and deleteSurface takes it off again while the TestSurface object
 * lives on.
 */
#include "surface/CoreApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <csignal>
#include <string>
#include <thread>
#include <utility>

#include "config/Config.h"
#include "platform/log/LogDestinations.h"
#include "support/ConfigTesting.h"
#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/RuntimeSenders.h"
#include "surface/TestSurface.h"
#include "terminal/TestScreen.h"

namespace nimbrel::surface {
namespace {

using nimbrel::testing::configFromArgs;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::FakeRuntime;
using nimbrel::testing::LogCapture;
using nimbrel::testing::RecordedAction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CoreApp, OnlyTheLastSurfaceRemovedStartsTheQuitTimer) {
  TestApp app;
  TestSurface first(app, 10, 4);
  TestSurface second(app, 10, 4);
  // Focus is set by hand so that the first removal also has to clear it; otherwise the core would
  // keep pointing at a surface it no longer lists.
  app.app->core.focused_surface = first.surface.get();

  app.app->core.deleteSurface(*app.app, *first.surface);
  EXPECT_THAT(app.runtime.actions, IsEmpty());
  EXPECT_EQ(app.app->core.focused_surface, nullptr);
  EXPECT_THAT(app.app->core.surfaces(), ElementsAre(second.entry));

  app.app->core.deleteSurface(*app.app, *second.surface);
  // The count is still one after two removals, so this action can only come from the second.
  // ASSERT rather than EXPECT, because the lines below index into the record.
  ASSERT_EQ(app.runtime.actions.size(), 1u);
  EXPECT_EQ(app.runtime.actions[0].target, NIMBREL_TARGET_APP);
  EXPECT_EQ(app.runtime.actions[0].action.tag, NIMBREL_ACTION_QUIT_TIMER);
  EXPECT_EQ(app.runtime.actions[0].action.action.quit_timer, NIMBREL_QUIT_TIMER_START);
}

TEST(CoreApp, NewWindowGoesToAParentTheAppStillHolds) {
  TestApp app;
  TestSurface parent(app, 10, 4);
  TestSurface other(app, 10, 4);
  // A copy, so it still names the old listing after the surface is deleted and listed again.
  const SurfaceEntry first_entry = parent.entry;
  raiseNewWindow(*app.app, first_entry);
  raiseNewWindow(*app.app, std::nullopt);
  app.app->core.deleteSurface(*app.app, *parent.surface);
  raiseNewWindow(*app.app, first_entry);
  // The same surface listed again, at the same address, is not the parent
  // that went: it has a new serial.
  const SurfaceEntry second_entry = *app.app->core.addSurface(*parent.surface);
  EXPECT_NE(second_entry.serial, first_entry.serial);
  raiseNewWindow(*app.app, first_entry);
  raiseNewWindow(*app.app, second_entry);

  std::vector<std::pair<nimbrel_target_tag_e, nimbrel_surface_t>> targets;
  for (const RecordedAction& recorded : app.runtime.actionsTagged(NIMBREL_ACTION_NEW_WINDOW)) {
    // The surface is read only for surface targets; for the app it is replaced with null, so the
    // comparison does not depend on what that field holds there.
    targets.emplace_back(recorded.target, recorded.target == NIMBREL_TARGET_SURFACE ? recorded.surface : nullptr);
  }
  // In call order: parent listed, no parent given, parent deleted, old entry after relisting, new
  // entry. Only the first and last match a current listing, so the three between fall back to the
  // app.
  EXPECT_THAT(targets, ElementsAre(std::pair(NIMBREL_TARGET_SURFACE, parent.handle()),
                                   std::pair(NIMBREL_TARGET_APP, nullptr), std::pair(NIMBREL_TARGET_APP, nullptr),
                                   std::pair(NIMBREL_TARGET_APP, nullptr),
                                   std::pair(NIMBREL_TARGET_SURFACE, parent.handle())));
}

TEST(CoreApp, AppScopedBindingsRaiseTheirActionToTheApp) {
  const struct {
    AppAction action;
    std::optional<nimbrel_action_tag_e> raised;
  } cases[] = {
      {AppAction::ignore, std::nullopt},
      {AppAction::unbind, std::nullopt},
      {AppAction::new_window, NIMBREL_ACTION_NEW_WINDOW},
      {AppAction::show_gtk_inspector, NIMBREL_ACTION_SHOW_GTK_INSPECTOR},
      {AppAction::open_config, NIMBREL_ACTION_OPEN_CONFIG},
      {AppAction::reload_config, NIMBREL_ACTION_RELOAD_CONFIG},
      {AppAction::close_all_windows, NIMBREL_ACTION_CLOSE_ALL_WINDOWS},
      {AppAction::toggle_quick_terminal, NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL},
      {AppAction::toggle_visibility, NIMBREL_ACTION_TOGGLE_VISIBILITY},
      {AppAction::check_for_updates, NIMBREL_ACTION_CHECK_FOR_UPDATES},
      {AppAction::undo, NIMBREL_ACTION_UNDO},
      {AppAction::redo, NIMBREL_ACTION_REDO},
      {AppAction::quit, NIMBREL_ACTION_QUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(input::enumName(c.action));
    // A runtime that declines still has the action recorded, so both rounds expect the same record
    // and differ only in the returned value.
    for (const bool handled : {false, true}) {
      TestApp app;
      app.runtime.handles_actions = handled;
      // True needs both a willing runtime and an action to raise: quit with handled set gives
      // true, while ignore gives false in both rounds.
      EXPECT_EQ(app.app->core.performAction(*app.app, c.action), handled && c.raised);
      if (!c.raised) {
        EXPECT_THAT(app.runtime.actions, IsEmpty());
        continue;
      }
      ASSERT_EQ(app.runtime.actions.size(), 1u);
      EXPECT_EQ(app.runtime.actions[0].target, NIMBREL_TARGET_APP);
      EXPECT_EQ(app.runtime.actions[0].action.tag, *c.raised);
      // reload_config is not soft: all its bytes are zero, as for the others.
      const nimbrel_action_u zero{};
      // Compares the whole union rather than one member, so a payload left in by any of these
      // actions shows up.
      EXPECT_EQ(std::memcmp(&app.runtime.actions[0].action.action, &zero, sizeof zero), 0);
    }
  }
}

TEST(CoreApp, AppActionsAreTheBindingActionsOfTheirNames) {
  using input::Binding::ActionTag;
  EXPECT_EQ(appAction(ActionTag::new_window), AppAction::new_window);
  EXPECT_EQ(appAction(ActionTag::reload_config), AppAction::reload_config);
  EXPECT_EQ(appAction(ActionTag::quit), AppAction::quit);
  EXPECT_EQ(appAction(ActionTag::unbind), AppAction::unbind);
  // Actions that concern a single surface have no app counterpart, and the lookup answers with
  // none.
  EXPECT_EQ(appAction(ActionTag::new_tab), std::nullopt);
  EXPECT_EQ(appAction(ActionTag::close_surface), std::nullopt);
  EXPECT_EQ(appAction(ActionTag::copy_to_clipboard), std::nullopt);
}

// Whether the app's own bindings hold the trigger. The parse result is dereferenced unchecked, so
// the trigger must be well formed.
bool bound(const CoreApp& app, std::string_view trigger) {
  return app.config.keybind.get(*input::Binding::Trigger::parse(trigger)) != nullptr;
}

TEST(ConfigChange, RebuildsTheAppsBindingsAndDeliversTheNewConfiguration) {
  TestApp app({"--keybind=ctrl+a=new_window"});
  EXPECT_TRUE(bound(app.app->core, "ctrl+a"));
  {
    // The inner scope frees this record before the bindings are checked, while the delivered
    // pointer is compared when the record is still alive.
    const std::unique_ptr<config::Config> changed = configFromArgs({"--keybind=ctrl+b=text:hello"});
    raise<RuntimeActionTag::config_change>(*app.app, changed.get());
    ASSERT_EQ(app.runtime.actions.size(), 1u);
    EXPECT_EQ(app.runtime.actions[0].target, NIMBREL_TARGET_APP);
    EXPECT_EQ(app.runtime.actions[0].action.action.config_change.config,
              reinterpret_cast<nimbrel_config_t>(changed.get()));
  }
  // The configuration record is gone; the app's copy of its bindings stays.
  EXPECT_FALSE(bound(app.app->core, "ctrl+a"));
  const auto* entry = app.app->core.config.keybind.get(*input::Binding::Trigger::parse("ctrl+b"));
  ASSERT_NE(entry, nullptr);
  // The text is compared after its source record was freed, so the binding must own or otherwise
  // keep its bytes.
  EXPECT_EQ(std::get<input::Binding::Set::Leaf>(entry->value).action,
            input::Binding::Action::make<input::Binding::ActionTag::text>("hello"));
}

TEST(ConfigChange, ThatCannotBeDerivedKeepsTheOldValuesAndIsStillDelivered) {
  FakeRuntime runtime;
  // Creates and drops an app just to count the allocations creation takes. It uses the same
  // arguments as the real creation below, or the count would not carry over.
  const auto make = [&](Allocator& allocator) {
    EmbeddedApp::create(allocator, runtime.options, configFromArgs({"--keybind=ctrl+a=new_window"})).value();
  };
  // The limit lies past creation, so that the app comes up and the failure falls in the
  // configuration change: if creation took 20 allocations, the argument would be 21.
  FailingAllocator allocator(terminal::allocationsOf(make) + 1);
  const EmbeddedApp::Ptr app =
      *EmbeddedApp::create(allocator, runtime.options, configFromArgs({"--keybind=ctrl+a=new_window"}));
  const std::unique_ptr<config::Config> changed = configFromArgs({"--keybind=ctrl+b=new_tab"});
  LogCapture captured;
  raise<RuntimeActionTag::config_change>(*app, changed.get());
  EXPECT_THAT(captured.lines(),
              ElementsAre("error(embedded_window): error updating app config err=error.OutOfMemory"));
  // The failed derivation must leave the old set whole: the old trigger still answers and nothing
  // of the new one has slipped in.
  EXPECT_TRUE(bound(app->core, "ctrl+a"));
  EXPECT_FALSE(bound(app->core, "ctrl+b"));
  ASSERT_EQ(runtime.actions.size(), 1u);
  EXPECT_EQ(runtime.actions[0].action.tag, NIMBREL_ACTION_CONFIG_CHANGE);
}

TEST(CoreApp, KnowsTheThreadThatMadeIt) {
  TestApp app;
  EXPECT_TRUE(app.app->core.onMainThread());
  // Starts as true so that the false expected below can only have been written by the thread.
  // Joining before the read makes the plain bool free of a data race.
  bool elsewhere = true;
  std::thread([&] { elsewhere = app.app->core.onMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

#ifndef NDEBUG
// A child process raises an action from another thread.
nimbrel::testing::ChildEnd raiseOffTheMainThreadInAChild() {
  // The check ends the process, so it runs in a child and the test program survives to inspect the
  // outcome. Logging goes to stderr there because the parent reads the message from the child's
  // error output.
  return nimbrel::testing::runInChild([] {
    setLogDestinations({.stderr_ = true, .journal = false});
    TestApp app;
    std::thread([&] { raise<RuntimeActionTag::quit>(*app.app); }).join();
  });
}
#endif

// Without gtest's death tests, whose pattern matching hangs under the
// address sanitizer here.
TEST(CoreApp, ARuntimeActionRaisedOffTheMainThreadStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  const nimbrel::testing::ChildEnd end = raiseOffTheMainThreadInAChild();
  EXPECT_TRUE(end.aborted());
  EXPECT_THAT(end.error_output, ::testing::HasSubstr("error(app): runtime action raised off the main thread action=quit\n"));
#endif
}

}  // namespace
}  // namespace nimbrel::surface
