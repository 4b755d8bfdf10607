/*
 * Keeps three containers in step: the pins, the stale pins and the order in which sessions pinned.
 * Pinning, marking stale and releasing each update all that they affect at once, while sessions
 * that have ended without a release are swept out when the pinned tabs are listed.
 */
#include "agent/tools/browser/AgentBrowserTabPinning.h"

#include <algorithm>
#include <ranges>

#include "agent/mcp/AgentMCPClientSession.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/store/ChatDeletionHooks.h"

namespace vorlix {
namespace {

// Copies the tab before erasing, because erasing destroys the entry that `found` points to.
std::optional<UUID> taken(std::map<AgentBrowserTabPinning::Session, UUID>& map,
                          const AgentBrowserTabPinning::Session& session) {
  const auto found = map.find(session);
  if (found == map.end()) return std::nullopt;
  const UUID tab = found->second;
  map.erase(found);
  return tab;
}

}  // namespace

AgentBrowserTabPinning::AgentBrowserTabPinning(Liveness liveness) : liveness_(std::move(liveness)) {}

AgentBrowserTabPinning& AgentBrowserTabPinning::shared() {
  static AgentBrowserTabPinning pinning(
      {.liveClientSessions = [] { return AgentMCPClientSession::shared().liveSessionIds(); },
       .knowsChat = [](const UUID& chat) { return AgentSessionStore::shared().hasSession(chat); }});
  return pinning;
}

void AgentBrowserTabPinning::releaseDeletedChats() {
  // The static runs the installation on the first call only and holds the connection from then on.
  static const Connection installed =
      ChatDeletionHooks::shared().install([](const UUID& chat) { shared().releaseSession(chat); });
}

void AgentBrowserTabPinning::removeFromOrder(const Session& session) { std::erase(pinOrder, session); }

void AgentBrowserTabPinning::pin(const Session& session, const std::optional<UUID>& tab) {
  // Removing first means that pinning again moves the session to the newest place instead of
  // listing it twice.
  removeFromOrder(session);
  if (tab) {
    pins[session] = *tab;
    pinOrder.push_back(session);
  } else {
    pins.erase(session);
  }
  stalePins.erase(session);
}

void AgentBrowserTabPinning::releaseSession(const UUID& session) {
  pins.erase(session);
  removeFromOrder(session);
  stalePins.erase(session);
}

std::optional<UUID> AgentBrowserTabPinning::pinnedTab(const Session& session) const {
  const auto found = pins.find(session);
  return found == pins.end() ? std::nullopt : std::optional(found->second);
}

std::optional<UUID> AgentBrowserTabPinning::markStale(const Session& session) {
  // Without a pin this returns before touching the stale pins, so an earlier stale pin stays to be
  // taken.
  const std::optional<UUID> tab = taken(pins, session);
  if (!tab) return std::nullopt;
  removeFromOrder(session);
  stalePins[session] = *tab;
  return tab;
}

std::optional<UUID> AgentBrowserTabPinning::takeStalePin(const Session& session) { return taken(stalePins, session); }

std::vector<UUID> AgentBrowserTabPinning::pinnedTabIDs() {
  const std::set<UUID> liveClients = liveness_.liveClientSessions();
  const auto isLive = [&](const Session& session) {
    // Calls without a chat are always live, and the chat store is asked only about ids that are no
    // MCP client's.
    return !session || liveClients.contains(*session) || liveness_.knowsChat(*session);
  };
  std::vector<UUID> tabs;
  std::set<Session> dead;
  for (const Session& session : std::views::reverse(pinOrder)) {
    const std::optional<UUID> tab = pinnedTab(session);
    if (!tab) continue;
    // Liveness is tested before the limit, so dead sessions are also found once the list is full.
    if (!isLive(session)) {
      dead.insert(session);
    } else if (tabs.size() < maxPinnedTabs && std::ranges::find(tabs, *tab) == tabs.end()) {
      tabs.push_back(*tab);
    }
  }
  // Dropped only after the loop, which is still walking `pinOrder` while it collects them.
  for (const Session& session : dead) {
    pins.erase(session);
    stalePins.erase(session);
  }
  std::erase_if(pinOrder, [&dead](const Session& session) { return dead.contains(session); });
  return tabs;
}

}  // namespace vorlix
