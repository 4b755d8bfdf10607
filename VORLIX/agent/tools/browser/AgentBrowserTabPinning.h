#pragma once

// The browser tab each agent session has pinned, so that its browser calls
// that name no tab act on that tab rather than the one in front. A session
// is a chat's id, or none for calls without a chat, which is a session of
// its own. A pin whose tab was found gone becomes stale until the session's
// next browser call takes it to tell the model. Nothing is saved. Main
// thread.
//
// Kept throughout: a session is in `pinOrder` exactly when it has a pin,
// and never has both a pin and a stale pin.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

class AgentBrowserTabPinning {
 public:
  using Session = std::optional<UUID>;

  // Whether a session still exists: the MCP clients' live sessions, then
  // the chats the session store knows.
  struct Liveness {
    std::function<std::set<UUID>()> liveClientSessions;
    std::function<bool(const UUID&)> knowsChat;
  };

  static constexpr std::size_t maxPinnedTabs = 64;

  explicit AgentBrowserTabPinning(Liveness liveness);
  AgentBrowserTabPinning(const AgentBrowserTabPinning&) = delete;
  AgentBrowserTabPinning& operator=(const AgentBrowserTabPinning&) = delete;

  // Over the MCP server's clients and the application's session store.
  static AgentBrowserTabPinning& shared();
  // Makes deleting a chat release its pins; later calls do nothing.
  static void releaseDeletedChats();

  std::map<Session, UUID> pins;
  std::map<Session, UUID> stalePins;
  // Oldest pin first.
  std::vector<Session> pinOrder;

  // No tab clears the session's pin. Either way its stale pin goes.
  void pin(const Session& session, const std::optional<UUID>& tab);
  void releaseSession(const UUID& session);
  // Whether or not the tab still exists.
  std::optional<UUID> pinnedTab(const Session& session) const;
  // Moves the pin to the stale pins; the tab it was, none without a pin.
  std::optional<UUID> markStale(const Session& session);
  // The stale pin, which is gone afterwards.
  std::optional<UUID> takeStalePin(const Session& session);
  // The tabs of the sessions that still exist, newest pin first, each once,
  // at most 64; the other sessions' pins and stale pins are dropped.
  std::vector<UUID> pinnedTabIDs();

 private:
  void removeFromOrder(const Session& session);

  Liveness liveness_;
};

}  // namespace vorlix
