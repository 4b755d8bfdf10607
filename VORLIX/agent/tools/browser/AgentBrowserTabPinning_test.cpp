/*
 * Exercises the pinning on instances whose live sessions the test sets by hand, and once on the
 * shared instance through a real chat deletion. After most changes the containers are compared
 * with each other as well as with the expected values. Some tests write to the public maps
 * directly, to set up states that the methods themselves would not leave behind.
 */
#include "agent/tools/browser/AgentBrowserTabPinning.h"

#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/store/ChatDeletionHooks.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Session = AgentBrowserTabPinning::Session;

// Pins over sessions that are live when listed among the MCP clients or
// the known chats.
struct Pinning {
  std::set<UUID> liveClients;
  std::set<UUID> knownChats;
  int knownChatQueries = 0;
  // The functions capture `this` and read the sets when called, so a test may fill them after
  // construction, but a Pinning must not be copied or moved.
  AgentBrowserTabPinning pinning{{.liveClientSessions = [this] { return liveClients; },
                                  .knowsChat =
                                      [this](const UUID& chat) {
                                        ++knownChatQueries;
                                        return knownChats.contains(chat);
                                      }}};

  // Checks the rules that hold between the containers: no session twice in the order, none with
  // both a pin and a stale pin, and the same sessions in the order as in the pins.
  void expectConsistent() const {
    std::set<Session> ordered(pinning.pinOrder.begin(), pinning.pinOrder.end());
    EXPECT_EQ(ordered.size(), pinning.pinOrder.size()) << "a session twice in the order";
    std::set<Session> pinned;
    for (const auto& [session, tab] : pinning.pins) {
      pinned.insert(session);
      EXPECT_FALSE(pinning.stalePins.contains(session)) << "both a pin and a stale pin";
    }
    EXPECT_EQ(ordered, pinned);
  }
};

TEST(AgentBrowserTabPinning, PinsMoveToTheEndAndClearWithoutATrace) {
  Pinning p;
  const UUID s, other, t1, t2;
  p.pinning.pin(s, t1);
  p.pinning.pin(other, t1);
  p.pinning.pin(s, t2);
  EXPECT_EQ(p.pinning.pinnedTab(s), t2);
  // Session s was pinned first, but pinning it again put it behind the other.
  EXPECT_THAT(p.pinning.pinOrder, ElementsAre(Session(other), Session(s)));
  p.expectConsistent();

  EXPECT_EQ(p.pinning.markStale(s), t2);
  // Pinning again after going stale must clear the stale pin, for this session and then for the
  // other.
  p.pinning.pin(s, t1);
  ASSERT_EQ(p.pinning.markStale(other), t1);
  p.pinning.pin(other, t2);
  EXPECT_EQ(p.pinning.markStale(other), t2);
  // A stale pin the browser tools left beside a pin goes with it.
  p.pinning.stalePins[s] = t2;
  p.pinning.pin(s, std::nullopt);
  EXPECT_EQ(p.pinning.pinnedTab(s), std::nullopt);
  EXPECT_FALSE(p.pinning.stalePins.contains(s));
  // Empty although two sessions were used: s has just been cleared, and the other holds only a
  // stale pin, which has no place in the order.
  EXPECT_THAT(p.pinning.pinOrder, IsEmpty());
  p.expectConsistent();
}

TEST(AgentBrowserTabPinning, MarkingStaleMovesOnlyAPin) {
  Pinning p;
  const UUID s, t, earlier;
  p.pinning.stalePins[s] = earlier;
  // With no pin to move, the earlier stale pin must survive the call.
  EXPECT_EQ(p.pinning.markStale(s), std::nullopt);
  EXPECT_EQ(p.pinning.stalePins, (std::map<Session, UUID>{{s, earlier}}));

  p.pinning.pin(s, t);
  EXPECT_EQ(p.pinning.markStale(s), t);
  EXPECT_EQ(p.pinning.pinnedTab(s), std::nullopt);
  // Holds t alone, since pinning had already removed the earlier stale tab.
  EXPECT_EQ(p.pinning.stalePins, (std::map<Session, UUID>{{s, t}}));
  p.expectConsistent();

  EXPECT_EQ(p.pinning.takeStalePin(s), t);
  // Taking the stale pin uses it up, so a second call finds none.
  EXPECT_EQ(p.pinning.takeStalePin(s), std::nullopt);
  EXPECT_THAT(p.pinning.stalePins, IsEmpty());
}

TEST(AgentBrowserTabPinning, TheSessionOfCallsWithoutAChatIsOneOfItsOwnAndAlwaysLive) {
  Pinning p;
  const UUID t, chat, chatTab;
  p.pinning.pin(std::nullopt, t);
  p.pinning.pin(chat, chatTab);
  EXPECT_EQ(p.pinning.pinnedTab(std::nullopt), t);
  // The chat is in neither set of live sessions, so its tab is left out while the tab of the calls
  // without a chat stays.
  EXPECT_THAT(p.pinning.pinnedTabIDs(), ElementsAre(t));
  EXPECT_EQ(p.knownChatQueries, 1) << "only the chat is looked up";
  EXPECT_EQ(p.pinning.pinnedTab(std::nullopt), t);
}

TEST(AgentBrowserTabPinning, ListsTheNewestSixtyFourTabsOfLiveSessionsOnce) {
  Pinning p;
  std::vector<UUID> tabs(70);
  for (const UUID& tab : tabs) {
    const UUID session;
    p.knownChats.insert(session);
    p.pinning.pin(session, tab);
  }
  // Of 70 tabs the newest 64 are those at index 69 down to 6, in that order.
  const std::vector<UUID> newest(tabs.rbegin(), tabs.rbegin() + 64);
  EXPECT_EQ(p.pinning.pinnedTabIDs(), newest);
  EXPECT_EQ(p.pinning.pins.size(), 70U) << "live sessions past the limit keep their pins";

  Pinning shared;
  const UUID client, chat, tab;
  shared.liveClients = {client};
  shared.knownChats = {chat};
  shared.pinning.pin(client, tab);
  shared.pinning.pin(chat, tab);
  // Two live sessions have pinned the same tab, which must be listed once.
  EXPECT_THAT(shared.pinning.pinnedTabIDs(), ElementsAre(tab));
}

TEST(AgentBrowserTabPinning, ListingDropsTheSessionsThatAreGone) {
  Pinning p;
  const UUID gone, goneTab, goneStale, kept, keptTab, client, clientTab;
  p.knownChats = {kept};
  p.liveClients = {client};
  p.pinning.pin(gone, goneTab);
  p.pinning.pin(kept, keptTab);
  p.pinning.pin(client, clientTab);
  // Written straight into the map, since no method leaves a stale pin beside a pin. It shows that
  // the sweep clears both maps.
  p.pinning.stalePins[gone] = goneStale;

  EXPECT_THAT(p.pinning.pinnedTabIDs(), ElementsAre(clientTab, keptTab));
  EXPECT_FALSE(p.pinning.pins.contains(gone));
  EXPECT_FALSE(p.pinning.stalePins.contains(gone));
  // The order keeps the oldest first, the reverse of the tabs listed above.
  EXPECT_THAT(p.pinning.pinOrder, ElementsAre(Session(kept), Session(client)));
  p.expectConsistent();
}

TEST(AgentBrowserTabPinning, ReleasingForgetsTheSessionAndNothingElse) {
  Pinning p;
  const UUID s, other, t, otherTab, never;
  p.pinning.pin(s, t);
  ASSERT_EQ(p.pinning.markStale(s), t);
  p.pinning.pin(other, otherTab);
  // Copies of all three containers, against which releasing an unknown session must show no
  // difference.
  const auto pins = p.pinning.pins;
  const auto stale = p.pinning.stalePins;
  const auto order = p.pinning.pinOrder;

  p.pinning.releaseSession(never);
  EXPECT_EQ(p.pinning.pins, pins);
  EXPECT_EQ(p.pinning.stalePins, stale);
  EXPECT_EQ(p.pinning.pinOrder, order);

  // One session has only a stale pin and the other only a pin, so the two calls cover both kinds.
  p.pinning.releaseSession(s);
  p.pinning.releaseSession(other);
  EXPECT_THAT(p.pinning.pins, IsEmpty());
  EXPECT_THAT(p.pinning.stalePins, IsEmpty());
  EXPECT_THAT(p.pinning.pinOrder, IsEmpty());
}

// The store belongs to the test while the pins are the shared ones, so what links them is the hook
// installed on the first line.
TEST(AgentBrowserTabPinning, DeletingAChatReleasesItsPins) {
  AgentBrowserTabPinning::releaseDeletedChats();
  testing::ManualMainQueue queue;
  testing::SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  const AgentSession chat = testing::sessionWith(testing::sessionMeta("Pinned", 1));
  store.saveSession(chat);
  const UUID tab, otherChat;
  AgentBrowserTabPinning& shared = AgentBrowserTabPinning::shared();
  shared.pin(chat.meta.id, tab);
  shared.pin(otherChat, tab);

  store.deleteSession(chat.meta.id);

  EXPECT_EQ(shared.pinnedTab(chat.meta.id), std::nullopt);
  EXPECT_EQ(shared.pinnedTab(otherChat), tab);
  // The shared instance outlives the test, so the remaining pin is taken back.
  shared.releaseSession(otherChat);
  // Lets queued work and pending writes finish before the store and its folder are destroyed.
  queue.runUntilIdle();
  store.waitForPendingWrites();
}

}  // namespace
}  // namespace vorlix
