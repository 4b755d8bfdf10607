#pragma once

// The registry of the windows' agents: one entry per window (a tab page),
// holding its agent weakly and an observer of the window's closing, which
// tells the agent and drops the entry. Entries whose agent went are dropped
// when found. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "terminal/agents/AgentBackgroundChatHost.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/agents/AgentSessionIndex.h"

namespace vorlix {

class WindowAgentRegistry final : public AgentManagerRegistry {
 public:
  struct Services {
    NotificationCenter& notifications;
    // Asked at each use, so that what is installed later is found.
    std::function<AgentBackgroundChatHost&()> backgroundHost;
    // None while no chat store is installed.
    std::function<AgentSessionIndex*()> chatStore;
  };

  explicit WindowAgentRegistry(Services services);
  ~WindowAgentRegistry() override;
  WindowAgentRegistry(const WindowAgentRegistry&) = delete;
  WindowAgentRegistry& operator=(const WindowAgentRegistry&) = delete;

  void registerManager(AgentManager& manager, PlatformWindow& window) override;
  void unregister(PlatformWindow& window) override;
  AgentManager* manager(const PlatformWindow& window) const override;
  std::vector<AgentManager*> allManagers() const override;
  AgentManager* managerHostingSession(const UUID& sessionId) const override;
  bool isSessionBusyElsewhere(const UUID& sessionId, const AgentManager* asking) const override;
  bool isProjectStreaming(const UUID& projectId) const override;
  void projectWasDeleted(const UUID& projectId) override;
  std::vector<AgentManager*> busyManagers() const override;
  void flushAll() override;
  void stopAllBusy() override;

 private:
  struct Entry {
    const PlatformWindow* window;
    std::weak_ptr<AgentManager> manager;
    ObserverToken willCloseObserver;
  };

  void remove(const PlatformWindow& window) const;
  void removeDeadEntries() const;
  void closing(const PlatformWindow& window, const std::weak_ptr<AgentManager>& manager);

  Services services_;
  // In the order registered. Mutable: a lookup drops the dead entry it finds.
  mutable std::vector<Entry> entries_;
};

}  // namespace vorlix
