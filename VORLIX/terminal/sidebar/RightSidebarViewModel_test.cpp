/*
 * Drives sidebar models against a fixture's own defaults, notification center, panel registry and
 * main queue. With the registry left empty the sidebar has no panels; tests that need them
 * register recorded ones, whose log shows which models were given a window and in what order, and
 * whose agent lists its project moves and session switches. Posted work waits until a test runs
 * the queue, so the state before and after a focus request can both be checked. The fixture has to
 * outlive the models it opens, because they keep references to its members.
 */
#include "terminal/sidebar/RightSidebarViewModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/RenderPulse.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/agents/AgentSessionIndex.h"
#include "terminal/testing/RecordedSidebarPanels.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakePlatformWindow;
using testing::RecordedAgentViewModel;
using testing::RecordedPanel;

struct SidebarFixture {
  SidebarFixture() { RenderPulse::install(&pulse); }
  // Uninstalled in the destructor body, while pulse is still alive; the members are destroyed
  // after it.
  ~SidebarFixture() { RenderPulse::install(nullptr); }

  // The project id serves both as the agent's project and as the first field of the browser scope.
  std::shared_ptr<RightSidebarViewModel> open(std::optional<UUID> projectId = std::nullopt) {
    const RightSidebarViewModel::Services services{registry, defaults, center, queue};
    return SidebarVMBase::make<RightSidebarViewModel>(projectId, BrowserScope{projectId, {}, {}}, services);
  }
  std::optional<std::string> stored() const { return defaults.stringValue(RightSidebarViewModel::selectedTabKey); }
  void focus(UserInfo userInfo) { center.post(RightSidebarViewModel::focusNotification, nullptr, userInfo); }

  // The order of these members matters: defaults is built from the folder and the queue, and pulse
  // from defaults.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  RenderPulse pulse{defaults};
  NotificationCenter center;
  // Starts empty, so a test has just the panels it registers.
  RightSidebarPanelRegistry registry;
  // Shared with the recorded panels; tests clear it to drop the entries their own setup caused.
  testing::PanelLog log = std::make_shared<std::vector<std::string>>();
  testing::FakeWindowSystem desktop;
};

// Needs a registered recorded agent: the pointer is dereferenced unchecked, and a model of another
// type would throw std::bad_cast.
RecordedAgentViewModel& agentOf(const RightSidebarViewModel& model) {
  return dynamic_cast<RecordedAgentViewModel&>(*model.agentViewModel());
}

// Each row gets a fresh fixture, so none sees what another stored. The raw value "local-llm" is
// read back as its tab, while the enumerator's spelling "localLlm" and the number 5 fall back to
// the agent.
TEST(RightSidebarViewModel, RestoresTheStoredTabOrTheAgent) {
  struct Case {
    const char* name;
    std::optional<DefaultsValue> stored;
    RightSidebarTab restored;
  };
  const Case cases[] = {
      {"no key", std::nullopt, RightSidebarTab::agent},
      {"a raw value", DefaultsValue("local-llm"), RightSidebarTab::localLlm},
      {"a case name", DefaultsValue("localLlm"), RightSidebarTab::agent},
      {"a number", DefaultsValue(5), RightSidebarTab::agent},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SidebarFixture fixture;
    if (row.stored) fixture.defaults.set(std::string(RightSidebarViewModel::selectedTabKey), *row.stored);
    EXPECT_EQ(fixture.open()->selectedTab().get(), row.restored);
    // Restoring writes nothing.
    EXPECT_EQ(fixture.defaults.object(RightSidebarViewModel::selectedTabKey), row.stored);
  }
}

TEST(RightSidebarViewModel, TheLastTabSelectedIsTheNextWindowsAndEveryAssignmentIsStored) {
  SidebarFixture fixture;
  const auto first = fixture.open();
  first->setSelectedTab(RightSidebarTab::docker);
  const auto second = fixture.open();
  EXPECT_EQ(second->selectedTab().get(), RightSidebarTab::docker);
  EXPECT_EQ(first->selectedTab().get(), RightSidebarTab::docker);

  // With the key gone, just a fresh write can bring "docker" back, so this catches a setter that
  // skips an unchanged tab.
  fixture.defaults.remove(RightSidebarViewModel::selectedTabKey);
  second->setSelectedTab(RightSidebarTab::docker);
  EXPECT_EQ(fixture.stored(), "docker");
  second->setSelectedTab(RightSidebarTab::localLlm);
  EXPECT_EQ(fixture.stored(), "local-llm");
}

TEST(RightSidebarViewModel, AFocusRequestSwitchesEveryWindowOnTheNextTurn) {
  SidebarFixture fixture;
  const auto first = fixture.open();
  const auto second = fixture.open();
  auto closed = fixture.open();
  // Counts the announcements of the first model; going from agent to notes must give exactly one.
  int announced = 0;
  const Connection counting = first->objectChanged.connect([&] { ++announced; });

  fixture.focus({{"tab", std::string("notes")}});
  // Closed between the post and the turn: its task is still queued and has to find the weak
  // pointer expired when it runs.
  closed.reset();
  // Still the old tab, because the handler has queued the change and not made it.
  EXPECT_EQ(first->selectedTab().get(), RightSidebarTab::agent);
  fixture.queue.runUntilIdle();
  EXPECT_EQ(first->selectedTab().get(), RightSidebarTab::notes);
  EXPECT_EQ(second->selectedTab().get(), RightSidebarTab::notes);
  EXPECT_EQ(fixture.stored(), "notes");
  EXPECT_EQ(announced, 1);
}

TEST(RightSidebarViewModel, AFocusRequestWithoutAUsableTabChangesNothing) {
  // In turn: a tab that is not a string, a wrong capital, a leading space, a different key, and no
  // user info at all. Raw values match exactly, with no trimming or case folding.
  const UserInfo requests[] = {{{"tab", 5}}, {{"tab", std::string("Agent")}}, {{"tab", std::string(" notes")}},
                               {{"page", std::string("notes")}}, {}};
  SidebarFixture fixture;
  const auto model = fixture.open();
  model->setSelectedTab(RightSidebarTab::docker);
  // Removed so that a stray write, even of the docker tab already selected, would show up in the
  // last check.
  fixture.defaults.remove(RightSidebarViewModel::selectedTabKey);
  for (const UserInfo& request : requests) fixture.focus(request);
  fixture.queue.runUntilIdle();
  EXPECT_EQ(model->selectedTab().get(), RightSidebarTab::docker);
  EXPECT_EQ(fixture.stored(), std::nullopt);
}

TEST(RightSidebarViewModel, APanelIsMadeOnceOnItsFirstShowingWithTheWindowAndTheAgent) {
  SidebarFixture fixture;
  testing::registerRecordedPanels(fixture.registry, fixture.log);
  FakePlatformWindow window;
  fixture.desktop.add(window);
  const auto model = fixture.open();
  model->setHostWindow(&window);
  // Drops what setting the window logged for the agent and browser, leaving the log to the panel
  // made next.
  fixture.log->clear();

  SidebarVMBase* const files = model->fileBrowserViewModel();
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(model->fileBrowserViewModel(), files);
  EXPECT_EQ(files->hostWindow(), &window);
  // One entry for two calls: the second returned the kept model without setting its window again.
  EXPECT_THAT(*fixture.log, ElementsAre("files"));
  const auto* const localModels = dynamic_cast<RecordedPanel*>(model->localLlmViewModel());
  ASSERT_NE(localModels, nullptr);
  // The manager a panel receives in its creation context has to be the one of this window's agent.
  EXPECT_EQ(localModels->agentManagerAtCreation, &model->agentViewModel()->manager());
  // Null through the early return in panelViewModel, before the registry is asked.
  EXPECT_EQ(model->panelViewModel(RightSidebarTab::plugins), nullptr);
}

// With no makers, the models the constructor asks for are null too, and shownTab runs through the
// strip and the More menu without a match.
TEST(RightSidebarViewModel, AnUnregisteredTabHasNoModelAndIsNotShown) {
  SidebarFixture fixture;
  const auto model = fixture.open();
  EXPECT_EQ(model->notesViewModel(), nullptr);
  EXPECT_EQ(model->agentViewModel(), nullptr);
  EXPECT_EQ(model->browserViewModel().get(), nullptr);
  EXPECT_EQ(model->shownTab(), std::nullopt);
}

// Notes is registered before kanban and chat before files, yet kanban and files are shown: the
// order comes from the tab lists, not from registration.
TEST(RightSidebarViewModel, TheShownTabIsTheSelectedOneElseTheFirstRegisteredOfTheStripThenTheMoreMenu) {
  struct Case {
    const char* name;
    std::vector<RightSidebarTab> registered;
    RightSidebarTab selected;
    std::optional<RightSidebarTab> shown;
  };
  const Case cases[] = {
      {"selected and there", {RightSidebarTab::notes, RightSidebarTab::docker}, RightSidebarTab::docker,
       RightSidebarTab::docker},
      {"More menu order", {RightSidebarTab::notes, RightSidebarTab::kanban}, RightSidebarTab::agent,
       RightSidebarTab::kanban},
      {"strip before More", {RightSidebarTab::chat, RightSidebarTab::files}, RightSidebarTab::help,
       RightSidebarTab::files},
      {"nothing", {}, RightSidebarTab::help, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SidebarFixture fixture;
    for (const RightSidebarTab tab : row.registered) {
      // shownTab asks whether a maker is registered and never calls it, so one that returns null
      // is enough.
      fixture.registry.registerPanel(tab, [](const RightSidebarPanelRegistry::PanelContext&) { return nullptr; });
    }
    const auto model = fixture.open();
    model->setSelectedTab(row.selected);
    EXPECT_EQ(model->shownTab(), row.shown);
    // Falling back leaves the choice stored for when its panel arrives.
    EXPECT_EQ(fixture.stored(), row.selected.rawValue());
  }
}

TEST(RightSidebarViewModel, ANewWindowReachesTheAgentTheBrowserAndThePanelsInTheirOrder) {
  SidebarFixture fixture;
  testing::registerRecordedPanels(fixture.registry, fixture.log);
  FakePlatformWindow first;
  FakePlatformWindow second;
  fixture.desktop.add(first);
  fixture.desktop.add(second);
  const auto model = fixture.open();
  std::vector<SidebarVMBase*> panels;
  for (const RightSidebarTab tab : {RightSidebarTab::docker, RightSidebarTab::prompts, RightSidebarTab::files}) {
    panels.push_back(model->panelViewModel(tab));
  }
  model->setHostWindow(&first);
  fixture.log->clear();

  model->setHostWindow(&second);
  // The panels were made as docker, prompts, files; they are told in the order of their indexes in
  // panels_.
  EXPECT_THAT(*fixture.log, ElementsAre("agent", "browser", "prompts", "files", "docker"));
  EXPECT_EQ(model->agentViewModel()->hostWindow(), &second);
  EXPECT_EQ(model->browserViewModel().get()->hostWindow(), &second);
  for (const SidebarVMBase* panel : panels) EXPECT_EQ(panel->hostWindow(), &second);

  fixture.log->clear();
  // The early return covers the whole chain, so not even the agent is told again.
  model->setHostWindow(&second);
  EXPECT_THAT(*fixture.log, IsEmpty());
}

// Installs itself as the shared index for its own lifetime, which is how openAgentSession finds
// it. The destructor clears it again, so no pointer to a dead store stays behind.
struct IndexedSessions final : AgentSessionIndex {
  IndexedSessions() { install(this); }
  ~IndexedSessions() override { install(nullptr); }
  std::vector<AgentSessionIndexEntry> index() const override { return sessions; }
  void flushPendingWrites() override {}
  void waitForPendingWrites() override {}

  std::vector<AgentSessionIndexEntry> sessions;
};

TEST(RightSidebarViewModel, OpeningAChatOfAnotherProjectMovesTheAgentFirst) {
  SidebarFixture fixture;
  testing::registerRecordedPanels(fixture.registry, fixture.log);
  // The checks below depend on default-made ids differing from one another.
  const UUID projectA;
  const UUID projectB;
  const UUID chat;
  const UUID loose;
  IndexedSessions store;
  // The chat is listed under two projects, and the search takes the first entry, projectA. The
  // loose chat is listed with no project.
  store.sessions = {{chat, projectA}, {chat, projectB}, {loose, std::nullopt}};
  const auto model = fixture.open(projectB);
  // A reference, so it shows later calls without being fetched again.
  const std::vector<std::string>& calls = agentOf(*model).agent.calls;

  model->openAgentSession(chat);
  EXPECT_THAT(calls, ElementsAre("project " + projectA.string(), "switch " + chat.string()));
  // The agent is already in projectA, so this adds a switch alone. The unknown id after it has no
  // entry to take a project from and also adds just a switch: 2 + 1 + 1 = 4 calls.
  model->openAgentSession(chat);
  model->openAgentSession(UUID());
  EXPECT_EQ(calls.size(), 4U);
  // Having no project still differs from projectA, so the agent is moved to none before the
  // switch.
  model->openAgentSession(loose);
  EXPECT_EQ(calls.at(4), "project none");
  EXPECT_EQ(calls.at(5), "switch " + loose.string());
}

TEST(RightSidebarViewModel, AProjectScopeMovesTheAgent) {
  SidebarFixture fixture;
  testing::registerRecordedPanels(fixture.registry, fixture.log);
  const auto model = fixture.open();
  const UUID project;
  // The scope is passed on without a comparison, and an empty one clears the agent's project.
  model->applyProjectScope(project);
  model->applyProjectScope(std::nullopt);
  EXPECT_THAT(agentOf(*model).agent.calls, ElementsAre("project " + project.string(), "project none"));
}

TEST(RightSidebarViewModel, WithoutAnAgentTheAgentCallsDoNothingAndSaySoOnce) {
  SidebarFixture fixture;
  const testing::LogCapture captured;
  const auto model = fixture.open();
  // Each of these three calls meets the missing agent, but logged_missing_agent_ lets just the
  // first reach the log.
  model->applyProjectScope(UUID());
  model->openAgentSession(UUID());
  model->applyProjectScope(std::nullopt);
  EXPECT_THAT(captured.lines(), ElementsAre("notice (sidebar): agent panel unavailable"));
}

}  // namespace
}  // namespace vorlix
