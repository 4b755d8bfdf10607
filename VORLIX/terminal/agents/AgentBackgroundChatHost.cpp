#include "terminal/agents/AgentBackgroundChatHost.h"

namespace vorlix {
namespace {

// No chat runs without a window until the conversation sender hosts them.
class NoBackgroundChats final : public AgentBackgroundChatHost {
 public:
  std::vector<AgentManager*> hostedManagers() const override { return {}; }
  bool isHosting(const AgentManager& /*manager*/) const override { return false; }
  AgentManager* hostedManager(const UUID& /*sessionId*/) const override { return nullptr; }
  void projectWasRemoved(const UUID& /*projectId*/) override {}
  void flushAll() override {}
};

AgentBackgroundChatHost* installed_host = nullptr;

}  // namespace

AgentBackgroundChatHost& AgentBackgroundChatHost::shared() {
  static NoBackgroundChats none;
  return installed_host != nullptr ? *installed_host : none;
}

void AgentBackgroundChatHost::install(AgentBackgroundChatHost* host) { installed_host = host; }

}  // namespace vorlix
