/*
 * Drives the fullscreen styles against a fake window, a hand-run main queue and real tab groups.
 * The tests watch the window's frame and chrome, its place among the tabs, the holds on the shared
 * presentation options, and the order of notices and delegate calls. Native fullscreen completes
 * only when a test plays the window manager's answer, while the non-native styles act at once and
 * leave the frame to the next queue turn. Each fixture test ends by dropping the style and
 * checking that no dock or menu bar hold is left.
 */
#include "base/FullscreenStyle.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/NativeFullscreen.h"
#include "base/NonNativeFullscreen.h"
#include "base/NotificationCenter.h"
#include "base/PresentationOptions.h"
#include "base/testing/FakeFullscreenWindow.h"
#include "base/testing/ManualMainQueue.h"

namespace {

using namespace vorlix;
using ::testing::ElementsAre;
using vorlix::testing::FakeFullscreenWindow;
using vorlix::testing::ManualMainQueue;
using enum PresentationOption;

// The fixture passes neither rectangle to the fake window, so both must match the screen and frame
// it starts with.
const Rect screenGeometry{{0, 0}, {1920, 1080}};
const Rect windowFrame{{100, 80}, {800, 600}};

// Each completed entry or exit, as the notices and the delegate saw it.
class Record final : public FullscreenDelegate {
 public:
  void fullscreenDidChange() override { events.push_back("delegate"); }
  std::vector<std::string> events;
};

// The window as the third of four tabs of a group, with its style.
class FullscreenStyleTest : public ::testing::Test {
 protected:
  void make(FullscreenMode mode) {
    style = mode.makeStyle(window);
    ASSERT_NE(style, nullptr);
    style->setDelegate(record);
    for (const std::string_view notice : {fullscreenDidEnterNotice, fullscreenDidExitNotice}) {
      // Registered for this style as sender, so notices of other styles are not recorded. A
      // completed change gives two entries, the notice first and then the delegate.
      tokens.push_back(NotificationCenter::shared().addObserver(notice, style.get(), [this](const Notification& n) {
        record->events.emplace_back(n.name == fullscreenDidEnterNotice ? "didEnter" : "didExit");
      }));
    }
  }

  // Whatever happened, no hold outlives the style.
  void dropStyle() {
    // The observers go first, so none is left listening for the address of a style that is gone.
    for (const ObserverToken token : tokens) NotificationCenter::shared().removeObserver(token);
    tokens.clear();
    style.reset();
    EXPECT_EQ(holders(autoHideDock), 0);
    EXPECT_EQ(holders(autoHideMenuBar), 0);
  }

  void TearDown() override { dropStyle(); }

  static std::int64_t holders(PresentationOption option) { return PresentationOptions::shared().holders(option); }

  // Declared first and so destroyed last, after the window and the style that may have posted to
  // it.
  ManualMainQueue queue;
  TabGroup group{WindowId{1}};
  // Needs `group` declared above it. Adding 2, 3 and 4, each above the current last, gives 1, 2,
  // 3, 4, so window 3 has index 2.
  std::shared_ptr<FakeFullscreenWindow> window = [this] {
    for (const std::uint64_t id : {2, 3, 4}) group.add(WindowId{id}, TabOrdering::above, group.windows().back());
    return std::make_shared<FakeFullscreenWindow>(WindowId{3});
  }();
  std::shared_ptr<Record> record = std::make_shared<Record>();
  std::unique_ptr<FullscreenStyle> style;
  std::vector<ObserverToken> tokens;
};

TEST(FullscreenMode, ModesAreCodedAsTheirRawValuesAndNoOtherStringDecodes) {
  const char* const spellings[] = {"native", "nonNative", "nonNativeVisibleMenu", "nonNativePaddedNotch"};
  // Stops the test when a mode has no spelling here, before the loop could read past the array.
  ASSERT_EQ(std::size(spellings), allFullscreenModes.size());
  for (std::size_t index = 0; index < allFullscreenModes.size(); ++index) {
    const FullscreenMode mode = allFullscreenModes[index];
    EXPECT_EQ(nlohmann::json(mode), spellings[index]);
    EXPECT_EQ(nlohmann::json(spellings[index]).get<FullscreenMode>(), mode);
  }
  // Wrong case, an empty string and values that are no strings must all throw; only the strings
  // can also be tried on fromRawValue.
  for (const nlohmann::json& other : {nlohmann::json("Native"), nlohmann::json("nonnative"), nlohmann::json(""),
                                      nlohmann::json(1), nlohmann::json(nullptr)}) {
    EXPECT_THROW((void)other.get<FullscreenMode>(), nlohmann::json::exception) << other;
    if (other.is_string()) {
      EXPECT_FALSE(FullscreenMode::fromRawValue(other.get<std::string>()));
    }
  }
}

TEST_F(FullscreenStyleTest, AWindowThatCannotGoFullscreenGetsNoNativeStyleButTheOthers) {
  window->setCanGoFullscreen(false);
  EXPECT_EQ(FullscreenMode(FullscreenMode::native).makeStyle(window), nullptr);
  for (const FullscreenMode mode : allFullscreenModes) {
    if (mode == FullscreenMode::native) continue;
    const std::unique_ptr<FullscreenStyle> made = mode.makeStyle(window);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fullscreenMode(), mode);
    EXPECT_FALSE(made->supportsTabs());
  }
}

TEST_F(FullscreenStyleTest, NativeFullscreenAsksTheWindowManagerAndAnnouncesItsAnswers) {
  make(FullscreenMode::native);
  EXPECT_TRUE(style->supportsTabs());
  style->enter();
  EXPECT_EQ(window->nativeToggles(), 1);
  // enter only sends the request. The style counts as fullscreen, and the events come, once the
  // window reports the entry.
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_TRUE(record->events.empty());
  window->nativeEntered();
  EXPECT_TRUE(style->isFullscreen());
  style->enter();
  // Already in, so no second toggle: another one would take the window out again.
  EXPECT_EQ(window->nativeToggles(), 1);
  style->exit();
  window->nativeLeft();
  style->exit();
  // One toggle to enter and one to leave; the second exit finds the window out and sends none.
  EXPECT_EQ(window->nativeToggles(), 2);
  EXPECT_THAT(record->events, ElementsAre("didEnter", "delegate", "didExit", "delegate"));
  // The tabs stay together: the whole frame goes fullscreen.
  EXPECT_EQ(group.index(window->id()), 2U);
}

TEST_F(FullscreenStyleTest, EnteringTwiceSavesOnceAndHoldsTheOptionsOnce) {
  make(FullscreenMode::nonNative);
  style->enter();
  // Comes before the queued turn has run, and must still take no second hold.
  style->enter();
  EXPECT_EQ(holders(autoHideDock), 1);
  EXPECT_EQ(holders(autoHideMenuBar), 1);
  // The window leaves its tab group at once, ahead of the new frame.
  EXPECT_FALSE(TabGroup::of(window->id()));
  EXPECT_EQ(window->frame(), windowFrame) << "the frame comes a turn later";
  queue.runUntilIdle();
  EXPECT_EQ(window->frame(), screenGeometry);
  style->enter();
  queue.runUntilIdle();
  // Three calls to enter give one pair of events.
  EXPECT_THAT(record->events, ElementsAre("didEnter", "delegate"));

  style->exit();
  // Unlike the entry, the exit sets the frame at once, without a queue turn.
  EXPECT_EQ(window->frame(), windowFrame);
  EXPECT_EQ(window->chrome(), WindowChrome{});
  EXPECT_EQ(holders(autoHideDock), 0);
  EXPECT_EQ(holders(autoHideMenuBar), 0);
  EXPECT_THAT(record->events, ElementsAre("didEnter", "delegate", "didExit", "delegate"));
}

TEST_F(FullscreenStyleTest, EnteringDuringNativeFullscreenOnlyLeavesIt) {
  // The window enters before the style is made, so no event of this style reports it.
  window->nativeEntered();
  make(FullscreenMode::nonNative);
  style->enter();
  queue.runUntilIdle();
  // The first enter stops at the request to leave native fullscreen. The second, made after the
  // window has left, is the one that takes effect, and it toggles nothing, so the count stays at
  // 1.
  EXPECT_EQ(window->nativeToggles(), 1);
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_EQ(holders(autoHideDock), 0);
  EXPECT_EQ(window->frame(), windowFrame);
  window->nativeLeft();
  style->enter();
  queue.runUntilIdle();
  EXPECT_TRUE(style->isFullscreen());
  EXPECT_EQ(window->nativeToggles(), 1);
  EXPECT_EQ(window->frame(), screenGeometry);
  style->exit();
}

TEST_F(FullscreenStyleTest, OnlyTheVisibleMenuStyleKeepsTheMenuBar) {
  struct Case {
    FullscreenMode mode;
    bool menuBarShown;
    std::int64_t menuBarHolders;
  };
  // A shown menu bar goes with 0 holders of autoHideMenuBar and a hidden one with 1, while the
  // dock is held once in all three modes.
  for (const Case& each : {Case{FullscreenMode::nonNative, false, 1}, Case{FullscreenMode::nonNativeVisibleMenu, true, 0},
                           Case{FullscreenMode::nonNativePaddedNotch, false, 1}}) {
    SCOPED_TRACE(std::string(each.mode.rawValue()));
    make(each.mode);
    style->enter();
    queue.runUntilIdle();
    EXPECT_EQ(window->chrome(), (WindowChrome{.decorated = false, .menuBarShown = each.menuBarShown, .tabStripShown = false}));
    EXPECT_EQ(holders(autoHideMenuBar), each.menuBarHolders);
    EXPECT_EQ(holders(autoHideDock), 1);
    EXPECT_EQ(window->frame(), screenGeometry);
    style->exit();
    EXPECT_EQ(window->chrome(), WindowChrome{});
    EXPECT_EQ(window->frame(), windowFrame);
    // Gives the next round an empty token list, and checks that this mode left no hold behind.
    dropStyle();
  }
}

TEST_F(FullscreenStyleTest, AScreenWithoutPanelsTakesNoDockHold) {
  // The available area equals the whole screen, so no panel takes up room and there is nothing for
  // the dock hold to hide.
  window->setScreen(FullscreenScreen{.identifier = 7, .geometry = screenGeometry, .availableGeometry = screenGeometry});
  make(FullscreenMode::nonNative);
  style->enter();
  EXPECT_EQ(holders(autoHideDock), 0);
  EXPECT_EQ(holders(autoHideMenuBar), 1);
  style->exit();
}

TEST_F(FullscreenStyleTest, AWindowWithoutAScreenStaysAsItIs) {
  window->setScreen(std::nullopt);
  make(FullscreenMode::nonNative);
  style->enter();
  queue.runUntilIdle();
  // enter must give up before it changes anything: the tab keeps its place and nothing is
  // announced.
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_EQ(group.index(window->id()), 2U);
  EXPECT_TRUE(record->events.empty());
}

TEST_F(FullscreenStyleTest, MovingToAnotherScreenEndsItButTheSameScreenAgainDoesNot) {
  make(FullscreenMode::nonNativePaddedNotch);
  style->enter();
  queue.runUntilIdle();
  window->moveToScreen(window->screen());
  EXPECT_TRUE(style->isFullscreen());
  FullscreenScreen other = *window->screen();
  // Only the identifier differs, so a screen with the same geometry still counts as another one.
  other.identifier = 2;
  window->moveToScreen(other);
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_EQ(window->frame(), windowFrame);
  EXPECT_EQ(group.index(window->id()), 2U);
  EXPECT_THAT(record->events, ElementsAre("didEnter", "delegate", "didExit", "delegate"));
}

TEST_F(FullscreenStyleTest, ClosingEndsItAndGivesBackEveryHold) {
  make(FullscreenMode::nonNative);
  style->enter();
  queue.runUntilIdle();
  window->willClose.emit();
  // Closing alone ends the style here; exit is not called.
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_EQ(holders(autoHideDock), 0);
  EXPECT_EQ(holders(autoHideMenuBar), 0);
  EXPECT_TRUE(PresentationOptions::shared().applied() == PresentationOptionSet{});
}

TEST_F(FullscreenStyleTest, ClosingBeforeTheNextTurnLeavesTheRestoredFrame) {
  make(FullscreenMode::nonNative);
  style->enter();
  window->willClose.emit();
  // The turn queued by enter still runs after the close, and must find the style already out and
  // leave the frame alone. The entry is announced in that turn, so only the exit is recorded.
  queue.runUntilIdle();
  EXPECT_EQ(window->frame(), windowFrame);
  EXPECT_THAT(record->events, ElementsAre("didExit", "delegate"));
}

TEST_F(FullscreenStyleTest, ATabComesBackWhereItWasOrBeforeTheLastWhenTheGroupShrankPastIt) {
  // Tab 23 leaves from index 2. With 24 closed, two tabs remain and index 2 is just past them, so
  // it goes to the end: 21, 22, 23. With 22 and 24 closed, only 21 remains and index 2 lies beyond
  // the end, so it goes before the last tab: 23, 21.
  struct Case {
    const char* what;
    std::uint64_t window;
    std::vector<std::uint64_t> closedMeanwhile;
    std::vector<std::uint64_t> after;
  };
  // Tabs 21 to 24, apart from the fixture's group.
  const Case cases[] = {
      {"the third of four, group unchanged", 23, {}, {21, 22, 23, 24}},
      {"the first of four", 21, {}, {21, 22, 23, 24}},
      {"the last of four", 24, {}, {21, 22, 23, 24}},
      {"the third with one other tab left", 23, {22, 24}, {23, 21}},
      {"the third with two others left", 23, {24}, {21, 22, 23}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    TabGroup tabs{WindowId{21}};
    for (const std::uint64_t id : {22, 23, 24}) tabs.add(WindowId{id}, TabOrdering::above, tabs.windows().back());
    const auto tab = std::make_shared<FakeFullscreenWindow>(WindowId{each.window});
    NonNativeFullscreen fullscreen(tab);
    fullscreen.enter();
    // Closed while the tab is out of the group, so its old index may no longer fit.
    for (const std::uint64_t closed : each.closedMeanwhile) tabs.remove(WindowId{closed});
    fullscreen.exit();
    std::vector<std::uint64_t> after;
    for (const WindowId id : tabs.windows()) after.push_back(id.value);
    EXPECT_EQ(after, each.after);
  }
  // The turns queued by the entries run only now, after their styles were destroyed, and must do
  // without them.
  queue.runUntilIdle();
}

TEST_F(FullscreenStyleTest, AGroupThatWentAwayMeanwhileLeavesTheWindowOnItsOwn) {
  auto tabs = std::make_unique<TabGroup>(WindowId{10});
  tabs->add(WindowId{11}, TabOrdering::above, WindowId{10});
  const auto tab = std::make_shared<FakeFullscreenWindow>(WindowId{11});
  NonNativeFullscreen fullscreen(tab);
  fullscreen.enter();
  // The group dies while its tab is fullscreen, so exit must notice that it is gone and restore
  // the frame alone.
  tabs.reset();
  fullscreen.exit();
  EXPECT_EQ(TabGroup::of(WindowId{11}), nullptr);
  EXPECT_EQ(tab->frame(), windowFrame);
  queue.runUntilIdle();
}

// The group outlives its other tabs: the tab comes back to it all the same.
TEST_F(FullscreenStyleTest, AGroupWhoseOtherTabsAllChangedTakesTheTabBack) {
  TabGroup tabs(WindowId{10});
  tabs.add(WindowId{11}, TabOrdering::above, WindowId{10});
  const auto tab = std::make_shared<FakeFullscreenWindow>(WindowId{11});
  NonNativeFullscreen fullscreen(tab);
  fullscreen.enter();
  tabs.add(WindowId{12}, TabOrdering::above, WindowId{10});
  // Tab 10 was the only neighbour at entry. Tab 12 joins before it goes, so the group is not left
  // empty, and the way back must rest on the group and not on the old neighbour.
  tabs.remove(WindowId{10});
  fullscreen.exit();
  EXPECT_EQ(TabGroup::of(WindowId{11}), &tabs);
  queue.runUntilIdle();
}

TEST_F(FullscreenStyleTest, TheFirstResponderIsKeptAcrossEntryAndExit) {
  window->setFirstResponder(std::string("terminal view"));
  make(FullscreenMode::nonNative);
  style->enter();
  // Clears the focus between entry and the queued turn, so the turn has to put back what was saved
  // on entry.
  window->setFirstResponder(std::any());
  queue.runUntilIdle();
  ASSERT_TRUE(window->firstResponder().has_value());
  EXPECT_EQ(std::any_cast<std::string>(window->firstResponder()), "terminal view");
  style->exit();
  EXPECT_EQ(std::any_cast<std::string>(window->firstResponder()), "terminal view");
  // Once for the entry and once for the exit.
  EXPECT_EQ(window->timesMadeKey(), 2);
}

}  // namespace
