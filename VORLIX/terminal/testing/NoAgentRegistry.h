#pragma once

// A registry of the windows' agents that holds none and answers every
// question with none, empty or false; tests' registries override what
// their case needs.

#include "terminal/agents/AgentManagerRegistry.h"

namespace vorlix::testing {

class NoAgentRegistry : public AgentManagerRegistry {
 public:
  void registerManager(AgentManager& /*manager*/, PlatformWindow& /*window*/) override {}
  void unregister(PlatformWindow& /*window*/) override {}
  AgentManager* manager(const PlatformWindow& /*window*/) const override { return nullptr; }
  std::vector<AgentManager*> allManagers() const override { return {}; }
  AgentManager* managerHostingSession(const UUID& /*sessionId*/) const override { return nullptr; }
  bool isSessionBusyElsewhere(const UUID& /*sessionId*/, const AgentManager* /*asking*/) const override {
    return false;
  }
  bool isProjectStreaming(const UUID& /*projectId*/) const override { return false; }
  void projectWasDeleted(const UUID& /*projectId*/) override {}
  std::vector<AgentManager*> busyManagers() const override { return {}; }
  void flushAll() override {}
  void stopAllBusy() override {}
};

}  // namespace vorlix::testing
