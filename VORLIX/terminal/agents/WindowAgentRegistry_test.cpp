/*
 * Checks the registry of the windows' agents by registering recorded agents under two fake windows
 * and comparing the calls they, the background host and the chat store write down. The fixture
 * gives the registry the real notification center and lambdas that hand out the two recording
 * fakes, so a window's closing is a notification posted by the test. Each test owns its agents
 * through shared pointers, because the registry holds them weakly; flags such as streaming are set
 * directly on an agent to make it count as busy.
 */
#include "terminal/agents/WindowAgentRegistry.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/WindowSystem.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/testing/RecordedSidebarPanels.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Agent = testing::RecordedAgentManager;

// The chats running without a window: the agents it is given.
class RecordedBackgroundHost final : public AgentBackgroundChatHost {
 public:
  std::vector<AgentManager*> hostedManagers() const override { return hosted; }
  bool isHosting(const AgentManager& manager) const override { return std::ranges::find(hosted, &manager) != hosted.end(); }
  // An agent without a session is passed over before its id is read; of several with the same
  // session, the first listed is returned.
  AgentManager* hostedManager(const UUID& sessionId) const override {
    for (AgentManager* const manager : hosted) {
      if (const auto session = manager->session(); session && session->id == sessionId) return manager;
    }
    return nullptr;
  }
  void projectWasRemoved(const UUID& projectId) override { calls->push_back("host stops " + projectId.string()); }
  void flushAll() override { calls->push_back("host flushes"); }

  // Not owned: a test that lists an agent here must keep it alive while the registry may ask the
  // host.
  std::vector<AgentManager*> hosted;
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

// A chat store that records the writes it is asked for.
class RecordedChatStore final : public AgentSessionIndex {
 public:
  std::vector<AgentSessionIndexEntry> index() const override { return {}; }
  void flushPendingWrites() override { calls.emplace_back("flush writes"); }
  void waitForPendingWrites() override { calls.emplace_back("wait for writes"); }

  std::vector<std::string> calls;
};

struct WindowAgentRegistryTest : ::testing::Test {
  std::shared_ptr<Agent> agent(std::optional<UUID> project = std::nullopt) { return std::make_shared<Agent>(project); }
  // Posts the closing with the window's address as the sender, which tells the two fake windows
  // apart.
  void close(const PlatformWindow& window) { center.post(WindowSystem::windowWillClose, &window); }

  NotificationCenter center;
  RecordedBackgroundHost host;
  RecordedChatStore store;
  // Declared after the center, the host and the store, so it is destroyed before them: it keeps a
  // reference to the center and lambdas that reach the other two.
  WindowAgentRegistry registry{{.notifications = center,
                                .backgroundHost = [this] -> AgentBackgroundChatHost& { return host; },
                                .chatStore = [this] { return &store; }}};
  testing::FakePlatformWindow first;
  testing::FakePlatformWindow second;
};

TEST_F(WindowAgentRegistryTest, ASecondRegistrationReplacesTheFirstWithOneCloseObserver) {
  // Kept alive to the end, so that its empty record shows the first observer is gone and not
  // merely that its weak pointer had expired.
  const auto replaced = agent();
  const auto current = agent();
  registry.registerManager(*replaced, first);
  registry.registerManager(*current, first);
  EXPECT_EQ(registry.manager(first), current.get());
  close(first);
  EXPECT_THAT(current->calls, ElementsAre("window closing"));
  EXPECT_THAT(replaced->calls, IsEmpty());
  EXPECT_EQ(registry.manager(first), nullptr) << "a closed window's entry goes";
  // With the observer still in place this second closing would add another "window closing" to the
  // record.
  close(first);
  EXPECT_THAT(current->calls, ElementsAre("window closing")) << "and its observer with it";
}

TEST_F(WindowAgentRegistryTest, AReleasedAgentIsFoundNoMore) {
  auto released = agent();
  const auto kept = agent();
  registry.registerManager(*released, first);
  registry.registerManager(*kept, second);
  // The test held the only strong reference, so the agent dies here although its window has not
  // closed.
  released.reset();
  EXPECT_EQ(registry.manager(first), nullptr);
  EXPECT_THAT(registry.allManagers(), ElementsAre(kept.get()));
  close(first);  // the entry and its observer went with the lookup
  EXPECT_THAT(kept->calls, IsEmpty());
}

TEST_F(WindowAgentRegistryTest, AChatOpenInTwoWindowsIsBusyElsewhereOnlyWhileTheOtherWorksOnIt) {
  const UUID chat;
  const auto asking = agent();
  const auto other = agent();
  asking->currentSession = other->currentSession = AgentSessionIndexEntry{.id = chat, .projectId = std::nullopt};
  registry.registerManager(*asking, first);
  registry.registerManager(*other, second);
  asking->streaming = true;
  EXPECT_FALSE(registry.isSessionBusyElsewhere(chat, asking.get())) << "only the asker streams";
  other->streaming = true;
  EXPECT_TRUE(registry.isSessionBusyElsewhere(chat, asking.get()));
  other->streaming = false;
  other->promptsQueued = true;
  EXPECT_FALSE(registry.isSessionBusyElsewhere(chat, asking.get())) << "a window's queue does not count";
  const auto hosted = agent();
  hosted->currentSession = asking->currentSession;
  hosted->promptsQueued = true;
  host.hosted = {hosted.get()};
  EXPECT_TRUE(registry.isSessionBusyElsewhere(chat, asking.get())) << "a hosted chat's queue does";
  // Three agents have this chat by now; the window registered first is returned, ahead of the
  // other window and of the host's agent.
  EXPECT_EQ(registry.managerHostingSession(chat), asking.get());
  // Has to differ from the chat above, or the lookup would find the asking window's agent and not
  // reach the host.
  const UUID hosted_only;
  hosted->currentSession = AgentSessionIndexEntry{.id = hosted_only, .projectId = std::nullopt};
  EXPECT_EQ(registry.managerHostingSession(hosted_only), hosted.get());
}

TEST_F(WindowAgentRegistryTest, DeletingAProjectStopsItsStreamingAgentAndClearsItsProject) {
  const UUID project;
  const auto streaming = agent(project);
  const auto elsewhere = agent(UUID());
  streaming->streaming = true;
  registry.registerManager(*streaming, first);
  registry.registerManager(*elsewhere, second);
  EXPECT_TRUE(registry.isProjectStreaming(project));
  registry.projectWasDeleted(project);
  EXPECT_THAT(*host.calls, ElementsAre("host stops " + project.string()));
  // The agent is stopped before its project is taken away, and the change is told with the old id,
  // which the agent itself no longer has by then.
  EXPECT_THAT(streaming->calls, ElementsAre("stop", "project none", "project changed from " + project.string()));
  EXPECT_EQ(streaming->projectId(), std::nullopt);
  EXPECT_THAT(elsewhere->calls, IsEmpty());
}

TEST_F(WindowAgentRegistryTest, StoppingTheBusyAgentsWaitsForTheChatStoreOnlyWhenOneWasBusy) {
  const auto idle = agent();
  registry.registerManager(*idle, first);
  registry.stopAllBusy();
  // An idle agent gives no reason to touch the store, so no wait for its writes is made.
  EXPECT_THAT(store.calls, IsEmpty());
  EXPECT_THAT(idle->calls, IsEmpty());

  const auto running_tools = agent();
  running_tools->toolTasksRunning = true;
  registry.registerManager(*running_tools, second);
  // The same agent is now both a window's and the host's; listing it twice would also stop and
  // save it twice.
  host.hosted = {running_tools.get()};  // taken once
  EXPECT_THAT(registry.busyManagers(), ElementsAre(running_tools.get()));
  registry.stopAllBusy();
  EXPECT_THAT(running_tools->calls, ElementsAre("stop", "persist queue", "flush save"));
  // The flush comes first, so that the wait covers the writes it starts.
  EXPECT_THAT(store.calls, ElementsAre("flush writes", "wait for writes"));
}

TEST_F(WindowAgentRegistryTest, FlushingSavesTheHostedChatsFirst) {
  const auto window_agent = agent();
  registry.registerManager(*window_agent, first);
  registry.flushAll();
  EXPECT_THAT(*host.calls, ElementsAre("host flushes"));
  // Unlike stopping, flushing reaches an agent that is not busy, and does not stop it.
  EXPECT_THAT(window_agent->calls, ElementsAre("persist queue", "flush save"));
}

}  // namespace
}  // namespace vorlix
