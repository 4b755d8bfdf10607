/*
 * Tests the notice of a first flag, its throttle, typing that lowers a flag, and the way to the
 * oldest flagged pane. Flags are raised through a store, and the results are read from the
 * recorded notices and the fake windows. Time moves only by advancing the fixture's queue, whose
 * wall clock both the store and the throttle read. Most cases use the fixture's own store; the
 * typing case goes through the pane hooks and therefore uses the shared one.
 */
#include "terminal/manifest/SurfaceAttentionActions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/PaneLaunchEnvironment.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/testing/RecordedNotices.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
constexpr SurfaceAttentionActor agent = SurfaceAttentionActor::agent;

AgentJSONValue text(std::string value) { return AgentJSONValue::string(std::move(value)); }

class SurfaceAttentionActionsTest : public ::testing::Test {
 protected:
  // The actions object outlives each test, so times left by an earlier test are dropped before
  // they can hold a notice back.
  SurfaceAttentionActionsTest() { SurfaceAttentionActions::shared().lastNoticeAt.clear(); }

  // A live pane of its own window, titled `title` by its terminal.
  std::shared_ptr<SurfaceViewModel> livePane(const std::string& title) {
    const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
    pane->titleState.title.set(title);
    // The controllers are kept in the order of the calls, so controllers[0] belongs to the first
    // pane a test makes.
    controllers.push_back(windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeLeaf(pane), nullptr)));
    return pane;
  }

  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    for (const NotificationPost& post : notices.posted) result.push_back(post.title);
    return result;
  }

  // Members are destroyed in reverse order: the controllers go first, and the windows with their
  // queue last, after the store.
  testing::TerminalWindows windows;
  testing::RecordedNotices notices;
  SurfaceManifestStore store;
  std::vector<std::shared_ptr<TerminalController>> controllers;
};

TEST_F(SurfaceAttentionActionsTest, TheNoticeNamesThePaneByItsManifestElseItsTitle) {
  // This pane gets no manifest title. Raising its flag makes a manifest whose title is missing, so
  // the name comes from the terminal, trimmed from "  zsh  " to "zsh".
  const std::shared_ptr<SurfaceViewModel> titled = livePane("  zsh  ");
  const std::shared_ptr<SurfaceViewModel> renamed = livePane("zsh");
  const std::shared_ptr<SurfaceViewModel> blank = livePane("zsh");
  ASSERT_TRUE(store.write(renamed->id, {{"title", text("build")}, {"role", text("reviewer")}},
                          SurfaceManifestSource::explicit_, false));
  // An empty title is still a title: it hides the terminal's "zsh" and gives the nameless wording.
  // The empty role is dropped, so the notice has no subtitle.
  ASSERT_TRUE(store.write(blank->id, {{"title", text("")}, {"role", text("")}}, SurfaceManifestSource::explicit_, false));
  // The last id has neither a manifest title nor a live view, which leads to the fixed name "A
  // pane".
  for (const UUID& id : {titled->id, renamed->id, blank->id, UUID()}) {
    ASSERT_TRUE(store.raiseFlag(id, "answer the question", agent, std::nullopt));
  }
  EXPECT_EQ(titles(), (std::vector<std::string>{"zsh needs you", "build needs you", "A pane needs you",
                                                "A pane needs you"}));
  const NotificationPost& post = notices.posted[1];
  EXPECT_EQ(post.subtitle, "reviewer");
  EXPECT_EQ(post.body, "answer the question");
  EXPECT_EQ(post.category, "VORLIX.surfaceFlag");
  EXPECT_EQ(post.kind, "surface_flag");
  EXPECT_EQ(post.surfaceId, renamed->id);
  EXPECT_EQ(post.projectId, std::nullopt);
  EXPECT_TRUE(post.playSound);
  EXPECT_FALSE(post.bypassQuietHours);
  EXPECT_EQ(notices.posted[0].subtitle, std::nullopt);
  EXPECT_EQ(notices.posted[2].subtitle, std::nullopt);
}

TEST_F(SurfaceAttentionActionsTest, APaneGetsAtMostOneNoticeAMinute) {
  const UUID pane;
  const UUID other;
  ASSERT_TRUE(store.raiseFlag(pane, "first", agent, std::nullopt));
  // The flag has to be lowered between raises, because raising a pane that is still flagged posts
  // nothing whatever the time.
  store.clearFlag(pane, agent);
  windows.queue.advance(59s);
  ASSERT_TRUE(store.raiseFlag(pane, "second", agent, std::nullopt));
  // The throttle is kept by pane: at 59 seconds the second flag of the first pane is silent, while
  // the other pane's first flag is posted, which makes two notices.
  ASSERT_TRUE(store.raiseFlag(other, "elsewhere", agent, std::nullopt));
  EXPECT_EQ(notices.posted.size(), 2u);
  store.clearFlag(pane, agent);
  // Now 60 seconds have passed since the first notice. The silent raise at 59 seconds did not
  // restart the minute, so the third is posted.
  windows.queue.advance(1s);
  ASSERT_TRUE(store.raiseFlag(pane, "third", agent, std::nullopt));
  ASSERT_EQ(notices.posted.size(), 3u);
  EXPECT_EQ(notices.posted[2].body, "third");
  // A pane that closed leaves no throttle behind.
  store.forget(other);
  // Only one second has passed since this pane's own notice, so the post shows that forgetting
  // removed its time.
  ASSERT_TRUE(store.raiseFlag(other, "again", agent, std::nullopt));
  EXPECT_EQ(notices.posted.size(), 4u);
}

TEST_F(SurfaceAttentionActionsTest, TypingDismissesTheFlagAndShortcutsLeaveIt) {
  // Connects the manifests to the pane hooks, so that the key presses emitted below reach the
  // shared store; the connections are held until the test ends.
  const std::vector<Connection> following = followPaneManifests(PaneHooks::shared());
  const UUID pane;
  ASSERT_TRUE(SurfaceManifestStore::shared().raiseFlag(pane, "look", agent, std::nullopt));
  const struct {
    std::uint32_t mods;
    bool typing;
  } cases[] = {
      {Input::Mods::ctrl | Input::Mods::shift, false},
      {Input::Mods::ctrl | Input::Mods::shift | Input::Mods::alt, false},
      {Input::Mods::super, false},
      {Input::Mods::super | Input::Mods::alt, false},
      {0, true},
      {Input::Mods::shift, true},
      {Input::Mods::ctrl, true},
      {Input::Mods::alt, true},
      {Input::Mods::ctrl | Input::Mods::alt, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurfaceAttentionActions::isTyping(Input::Mods{c.mods}), c.typing) << c.mods;
  }
  // The shortcut must come first: the flag has to survive it before plain ctrl, which counts as
  // typing, lowers it.
  PaneHooks::shared().keyDown.emit(pane, Input::Mods{Input::Mods::ctrl | Input::Mods::shift});
  EXPECT_TRUE(SurfaceManifestStore::shared().snapshot(pane)->attention.flagReason);
  PaneHooks::shared().keyDown.emit(pane, Input::Mods{Input::Mods::ctrl});
  const SurfaceAttention lowered = SurfaceManifestStore::shared().snapshot(pane)->attention;
  // The revision goes up with each attention change, so an equal number afterwards proves that
  // neither key press touched the store's flags.
  EXPECT_FALSE(lowered.flagReason);
  // Typing into a pane without a flag, or without a manifest, changes nothing.
  const std::int64_t revision = SurfaceManifestStore::shared().attentionRevision.get();
  PaneHooks::shared().keyDown.emit(pane, Input::Mods{});
  PaneHooks::shared().keyDown.emit(UUID(), Input::Mods{});
  EXPECT_EQ(SurfaceManifestStore::shared().attentionRevision.get(), revision);
  EXPECT_EQ(SurfaceManifestStore::shared().existingManifest(UUID()), nullptr);
  // The shared store outlives the test, so the pane is removed from it by hand.
  SurfaceManifestStore::shared().forget(pane);
}

TEST_F(SurfaceAttentionActionsTest, GoToOldestRevealsTheOldestLivePane) {
  EXPECT_EQ(SurfaceAttentionActions::focusOldestFlagged(store), std::nullopt);
  const std::shared_ptr<SurfaceViewModel> a = livePane("a");
  const std::shared_ptr<SurfaceViewModel> b = livePane("b");
  ASSERT_TRUE(store.raiseFlag(a->id, "first", agent, std::nullopt));
  windows.queue.advance(1s);
  ASSERT_TRUE(store.raiseFlag(b->id, "second", agent, std::nullopt));

  testing::FakeTerminalWindowView& aWindow = *windows.viewOf(*controllers[0]);
  // With the window minimised and the application inactive, every step of the reveal has something
  // to do.
  aWindow.miniaturized = true;
  windows.desktop.active = false;
  // Opening the window may already have fronted it, so the checks count from here and not from
  // zero.
  const int aFronts = aWindow.orderFronts;
  const int aKeys = aWindow.makeKeys;
  EXPECT_EQ(SurfaceAttentionActions::focusOldestFlagged(store), a->id);
  EXPECT_FALSE(aWindow.miniaturized);
  EXPECT_EQ(aWindow.deminiaturizes, 1);
  EXPECT_EQ(aWindow.orderFronts, aFronts + 1);
  EXPECT_EQ(aWindow.makeKeys, aKeys + 1);
  EXPECT_TRUE(windows.desktop.active);
  // The flag stays until the person types.
  EXPECT_TRUE(store.snapshot(a->id)->attention.flagReason);

  // Closing the window takes the first pane out of the live ones but leaves its flag in the store.
  // The search must pass over that older flag and reach the second pane.
  aWindow.close();
  windows.queue.runUntilIdle();
  testing::FakeTerminalWindowView& bWindow = *windows.viewOf(*controllers[1]);
  const int fronts = bWindow.orderFronts;
  EXPECT_EQ(SurfaceAttentionActions::focusOldestFlagged(store), b->id);
  EXPECT_EQ(bWindow.orderFronts, fronts + 1);
  EXPECT_EQ(bWindow.deminiaturizes, 0);
}

}  // namespace
}  // namespace vorlix
