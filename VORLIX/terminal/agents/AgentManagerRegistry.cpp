#include "terminal/agents/AgentManagerRegistry.h"

namespace vorlix {

namespace {

class EmptyAgentManagerRegistry final : public AgentManagerRegistry {
 public:
  void registerManager(AgentManager& /*manager*/, PlatformWindow& /*window*/) override {}
  void unregister(PlatformWindow& /*window*/) override {}
  AgentManager* manager(const PlatformWindow& /*window*/) const override { return nullptr; }
  std::vector<AgentManager*> allManagers() const override { return {}; }
  bool isProjectStreaming(const UUID& /*projectId*/) const override { return false; }
  void projectWasDeleted(const UUID& /*projectId*/) override {}
  std::vector<AgentManager*> busyManagers() const override { return {}; }
  void flushAll() override {}
};

}  // namespace

AgentManagerRegistry& AgentManagerRegistry::shared() {
  static EmptyAgentManagerRegistry* const registry = new EmptyAgentManagerRegistry();
  return *registry;
}

}  // namespace vorlix
