/*
 * Checks the setup as whole values from a table of cases, then the tabbing mode on a fake window
 * with a hand-run queue, so that the moment between posting and running can be observed.
 */
#include "terminal/windows/TerminalWindowSetup.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeWindowSystem.h"

namespace vorlix {
namespace {

using Accessory = TabRowAccessory;

TEST(TerminalWindowSetup, TheFrameButtonsRowAndLevelFollowTheSettings) {
  const std::vector<Accessory> all{Accessory::resetSplitZoom, Accessory::update, Accessory::themeToggle,
                                   Accessory::settings};
  struct Case {
    const char* name;
    TerminalWindowSettings settings;
    bool supportsUpdate;
    std::optional<DefaultsValue> level;
    TerminalWindowSetup expected;
  };
  // The expected braces follow the field order: title, frameless, hidden buttons, accessories,
  // level. The stored number 3 gives floating while the string "3" gives normal, so the value's
  // type matters and not just its digits.
  const Case cases[] = {
      {"defaults", {}, true, std::nullopt, {std::nullopt, false, false, all, WindowLevel::normal}},
      {"a fixed title, floating", {"Fixed", true, MacOSWindowButtons::visible}, true, DefaultsValue(3),
       {"Fixed", false, false, all, WindowLevel::floating}},
      {"no update accessory", {}, false, std::nullopt,
       {std::nullopt, false, false, {Accessory::resetSplitZoom, Accessory::themeToggle, Accessory::settings},
        WindowLevel::normal}},
      {"frameless keeps its level", {std::nullopt, false, MacOSWindowButtons::visible}, true, DefaultsValue(3),
       {std::nullopt, true, false, {}, WindowLevel::floating}},
      {"no window buttons", {std::nullopt, true, MacOSWindowButtons::hidden}, true, DefaultsValue("3"),
       {std::nullopt, false, true, all, WindowLevel::normal}},
  };
  for (const Case& c : cases) {
    // The name is printed on failure, as the line alone would not tell which row failed.
    EXPECT_EQ(terminalWindowSetup(c.settings, c.supportsUpdate, c.level), c.expected) << c.name;
  }
}

TEST(TerminalWindowSetup, TabbingIsPreferredInTheTurnOfSetUpAndAutomaticAfter) {
  testing::ManualMainQueue queue;
  testing::FakeWindowOf<> window;
  const auto alive = std::make_shared<int>();
  preferTabbingForThisTurn(window, alive, queue);
  EXPECT_EQ(window.tabbingMode(), TabbingMode::preferred);
  queue.runUntilIdle();
  EXPECT_EQ(window.tabbingMode(), TabbingMode::automatic);

  // The window enters this half as automatic, so the final preferred shows both that the second
  // call set it and that the posted task, finding its token gone, did not set it back.
  auto gone = std::make_shared<int>();
  preferTabbingForThisTurn(window, gone, queue);
  gone.reset();
  queue.runUntilIdle();
  EXPECT_EQ(window.tabbingMode(), TabbingMode::preferred);
}

}  // namespace
}  // namespace vorlix
