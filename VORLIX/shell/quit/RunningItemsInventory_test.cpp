/*
 * Checks the stored quit preference, the gathering of categories from fake services, the dialog
 * model built on them and the effect of each stop. Most tests fill the public fields of a fake,
 * collect an inventory and then compare either the categories or the calls the fake recorded. The
 * MCP bridge is a real object whose published state is set directly, because it is not part of the
 * fake. The recorded calls pile up over a test, so a later expectation repeats the earlier ones.
 */
#include "shell/quit/RunningItemsInventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "base/Defaults.h"
#include "base/SerialQueue.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "shell/quit/QuitBehavior.h"
#include "shell/quit/QuitDialogModel.h"
#include "shell/testing/FakeRunningItems.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct RunningItems : ::testing::Test {
  RunningItemsInventory collect() { return collect(fake); }
  // Lets a test bring its own fake while it still shares the fixture's bridge.
  RunningItemsInventory collect(testing::FakeRunningItems& services) {
    return RunningItemsInventory::collect(services.services(bridge));
  }
  void setClients(bool enabled, std::int64_t clients) {
    bridge.state.set({.clientCount = clients, .exposureEnabled = enabled});
  }

  // The order of these members matters: the defaults need the queue and the folder, and the bridge
  // needs all three, so each is built after what it uses and destroyed before it.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path() / "defaults", queue};
  AgentMCPServerBridge bridge{folder.path() / "mcp.sock", defaults, queue};
  testing::FakeRunningItems fake;
};

// Gives a table row access to both places a service's state can live: the fake, and the bridge
// through the fixture.
struct Arrange {
  testing::FakeRunningItems& fake;
  RunningItems& test;
};

// One running job per character: "AB" gives the labels job.A and job.B with the display names A
// and B.
std::vector<BackgroundJob> runningJobs(std::string_view names) {
  std::vector<BackgroundJob> jobs;
  for (const char name : names) jobs.push_back({"job." + std::string(1, name), std::string(1, name), true});
  return jobs;
}

// The match is exact: "StopAll" differs from "stopAll" only in case and falls back to ask, just
// like an empty or absent value.
TEST_F(RunningItems, TheStoredBehaviourIsOneOfTheThreeRawValuesElseAsk) {
  const struct {
    std::optional<std::string> stored;
    QuitWithRunningItemsBehavior behavior;
  } cases[] = {
      {"stopAll", QuitWithRunningItemsBehavior::stopAll},
      {"leaveRunning", QuitWithRunningItemsBehavior::leaveRunning},
      {"ask", QuitWithRunningItemsBehavior::ask},
      {"StopAll", QuitWithRunningItemsBehavior::ask},
      {"", QuitWithRunningItemsBehavior::ask},
      {std::nullopt, QuitWithRunningItemsBehavior::ask},
  };
  for (const auto& [stored, behavior] : cases) {
    defaults.setOrRemoveString(stored, std::string(QuitBehaviorPreference::defaultsKey));
    EXPECT_EQ(QuitBehaviorPreference(defaults).behavior(), behavior) << stored.value_or("(absent)");
  }
}

TEST_F(RunningItems, AnAssignedBehaviourIsStoredAtOnceAndReadBackByTheNextPreference) {
  QuitBehaviorPreference preference(defaults);
  std::vector<QuitWithRunningItemsBehavior> seen;
  // The observer is told the current value on connecting, which is why ask comes first in the
  // values seen.
  const Connection observing = preference.observe([&](const QuitWithRunningItemsBehavior& now) { seen.push_back(now); });
  preference.setBehavior(QuitWithRunningItemsBehavior::leaveRunning);
  EXPECT_EQ(defaults.stringValue(QuitBehaviorPreference::defaultsKey), "leaveRunning");
  EXPECT_THAT(seen, ElementsAre(QuitWithRunningItemsBehavior::ask, QuitWithRunningItemsBehavior::leaveRunning));
  // The second Defaults reads the same path, so the first has to be flushed before it is opened.
  defaults.flush();
  Defaults reread(folder.path() / "defaults", queue);
  EXPECT_EQ(QuitBehaviorPreference(reread).behavior(), QuitWithRunningItemsBehavior::leaveRunning);
}

// Every row sets up a single service and expects exactly one category, which also shows that the
// other services add nothing while idle.
TEST_F(RunningItems, EachServiceGivesItsCategoryAsTheDialogWordsIt) {
  const struct {
    std::string name;
    std::function<void(Arrange&)> arrange;
    std::string id;
    std::string detail;
    std::int64_t count;
    bool stopsByDefault;
    bool persists;
  } cases[] = {
      {"one MCP client", [](Arrange& a) { a.test.setClients(false, 1); }, "mcpServer", "1 client connected", 1, true,
       false},
      {"MCP enabled without clients", [](Arrange& a) { a.test.setClients(true, 0); }, "mcpServer",
       "no clients connected", 1, true, false},
      {"three MCP clients", [](Arrange& a) { a.test.setClients(true, 3); }, "mcpServer", "3 clients connected", 3,
       true, false},
      {"six jobs", [](Arrange& a) { a.fake.background_jobs = runningJobs("ABCDEF"); }, "backgroundJobs",
       "A, B, C, D and 2 more", 6, false, true},
      {"four jobs", [](Arrange& a) { a.fake.background_jobs = runningJobs("ABCD"); }, "backgroundJobs",
       "A, B, C, D", 4, false, true},
      {"jobs not running or without status",
       [](Arrange& a) {
         // Only B is left running, so both the count and the names leave A out.
         a.fake.background_jobs = runningJobs("AB");
         a.fake.background_jobs[0].running = false;
       },
       "backgroundJobs", "B", 1, false, true},
      {"four claims", [](Arrange& a) { a.fake.claims = {"a", "b", "c", "d"}; }, "awake", "a, b, c…", 4, true,
       false},
      {"three claims", [](Arrange& a) { a.fake.claims = {"a", "b", "c"}; }, "awake", "a, b, c", 3, true, false},
      {"two bridges without chats",
       [](Arrange& a) { a.fake.telegram_bridges = {{.isRunning = true}, {.isRunning = true}}; }, "telegram",
       "no active chats", 1, true, false},
      {"bridges with chats",
       [](Arrange& a) {
         // The second bridge is not running, yet its chat is part of the 3.
         a.fake.telegram_bridges = {{.isRunning = true, .activeChatCount = 2}, {.activeChatCount = 1}};
       },
       "telegram", "3 active chats", 3, true, false},
      {"one turn", [](Arrange& a) { a.fake.turns = 1; }, "agentStreams", "1 turn in progress", 1, true, false},
      {"port forwards without a preset for one",
       [](Arrange& a) {
         // p2 has no preset, so it is counted but not named. "web" comes before "db" because p1
         // sorts before p3, although the presets are listed the other way round.
         a.fake.active_tunnels = {"p1", "p2", "p3"};
         a.fake.presets = {{"p3", "db"}, {"p1", "web"}};
       },
       "portForwards", "web, db", 3, true, true},
      {"built-in containers up",
       [](Arrange& a) {
         // "old" fails on its status and "other" on its runtime; "db" shows that a lowercase
         // status is accepted.
         a.fake.container_list = {{"api", "vorlix", "Up 2 hours"}, {"old", "vorlix", "Exited (0)"},
                                  {"other", "docker", "Up 1 hour"}, {"db", "vorlix", "up"}};
       },
       "vorlixContainers", "api, db", 2, true, false},
  };
  for (const auto& item : cases) {
    testing::FakeRunningItems services;
    // The fake is new for each row but the bridge is not, so the clients of an earlier row must be
    // cleared here.
    setClients(false, 0);
    Arrange arranging{services, *this};
    item.arrange(arranging);
    const RunningItemsInventory inventory = collect(services);
    ASSERT_EQ(inventory.categories.size(), 1u) << item.name;
    const RunningItemsInventory::Category& category = inventory.categories[0];
    EXPECT_EQ(category.id, item.id) << item.name;
    EXPECT_EQ(category.detail, item.detail) << item.name;
    EXPECT_EQ(category.count, item.count) << item.name;
    EXPECT_EQ(category.defaultStopOnQuit, item.stopsByDefault) << item.name;
    EXPECT_EQ(category.canPersistAfterQuit, item.persists) << item.name;
  }
}

// Chats alone do not bring up the Telegram category; at least one bridge has to be running.
TEST_F(RunningItems, NothingRunningOtherRuntimesAndExitedContainersGiveNoCategory) {
  EXPECT_THAT(collect().categories, IsEmpty());
  fake.container_list = {{"other", "docker", "Up 1 hour"}, {"old", "vorlix", "Exited (0) 3 days ago"}};
  fake.telegram_bridges = {{.activeChatCount = 2}};
  EXPECT_THAT(collect().categories, IsEmpty());
}

// The services are set up in a different order from the one expected, so the result can only come
// from collect().
TEST_F(RunningItems, CategoriesComeInTheServicesOrderAndTheAlertCountsTheirItems) {
  fake.telegram_bridges = {{.isRunning = true}};
  fake.turns = 2;
  setClients(false, 1);
  fake.claims = {"build"};
  fake.active_tunnels = {"p"};
  fake.background_jobs = runningJobs("A");
  fake.container_list = {{"api", "vorlix", "Up"}};
  const RunningItemsInventory inventory = collect();
  std::vector<std::string> ids;
  for (const auto& category : inventory.categories) ids.push_back(category.id);
  EXPECT_THAT(ids, ElementsAre("backgroundJobs", "portForwards", "awake", "mcpServer", "agentStreams",
                               "vorlixContainers", "telegram"));
  const QuitDialogModel model(inventory);
  // Two turns and one item from each of the other six categories make 8; the bridge without chats
  // counts as one.
  EXPECT_EQ(model.informativeText(), "VORLIX has 8 running items. Choose which to stop before quitting.");
  EXPECT_EQ(model.accessoryHeight(), 260);
  EXPECT_TRUE(model.showsFootnote());
}

TEST_F(RunningItems, TheDialogModelStartsWithTheDefaultsAndTellsEachChange) {
  setClients(false, 1);
  QuitDialogModel one(collect());
  EXPECT_EQ(one.informativeText(), "VORLIX has 1 running item. Choose which to stop before quitting.");
  EXPECT_EQ(one.accessoryHeight(), 60);
  EXPECT_FALSE(one.showsFootnote());

  fake.background_jobs = runningJobs("ABCDEF");
  fake.claims = {"a"};
  QuitDialogModel three(collect());
  EXPECT_EQ(three.accessoryHeight(), 168);
  EXPECT_TRUE(three.showsFootnote());
  // The jobs start out unselected because their category does not stop by default, while the
  // claims and the server do.
  EXPECT_EQ(three.stopSelection(), (std::set<std::string>{"awake", "mcpServer"}));
  int changes = 0;
  const Connection counting = three.changed.connect([&] { ++changes; });
  three.setStopping("backgroundJobs", true);
  three.setStopping("awake", false);
  EXPECT_EQ(three.stopSelection(), (std::set<std::string>{"backgroundJobs", "mcpServer"}));
  // One change is told for each of the two calls above, whether it selects or deselects.
  EXPECT_EQ(changes, 2);
}

TEST_F(RunningItems, StopSelectedRunsOnlyTheNamedCategoriesInInventoryOrder) {
  fake.background_jobs = runningJobs("AB");
  fake.claims = {"a"};
  fake.turns = 1;
  const RunningItemsInventory inventory = collect();
  // The unknown id is ignored and the jobs and the turn, which are not named, go on.
  inventory.stopSelected({"awake", "no such category"});
  EXPECT_THAT(fake.calls(), ElementsAre("release claims"));
  inventory.stopSelected({});
  // The set sorts agentStreams before backgroundJobs, yet the jobs are removed first, as the
  // inventory lists them first.
  inventory.stopSelected({"agentStreams", "backgroundJobs"});
  EXPECT_THAT(fake.calls(), ElementsAre("release claims", "remove job job.A", "remove job job.B", "stop turns"));
}

// Job A disappears and job C appears between the gathering and the stop; only B belongs to both,
// so only B is removed.
TEST_F(RunningItems, TheJobsStopTakesTheLabelsOfTheGatheringAndSkipsThoseGoneSince) {
  fake.background_jobs = runningJobs("AB");
  const RunningItemsInventory inventory = collect();
  fake.background_jobs.erase(fake.background_jobs.begin());
  fake.background_jobs.push_back({"job.C", "C", true});
  inventory.stopSelected({"backgroundJobs"});
  EXPECT_THAT(fake.calls(), ElementsAre("remove job job.B"));
}

// The ids come from the engine's order, not from the container list, whose only entry merely makes
// the category appear. Both calls are there on return because the stop waits for the worker.
TEST_F(RunningItems, TheContainersStopRunsTheEnginesStopsInItsOrder) {
  fake.container_list = {{"api", "vorlix", "Up"}};
  fake.engine_order = {"c2", "c1"};
  collect().stopSelected({"vorlixContainers"});
  EXPECT_THAT(fake.calls(), ElementsAre("stop container c2", "stop container c1"));
}

TEST_F(RunningItems, TheTelegramStopKeepsTheBotsAndWritesTheChatsOnlyWhenOneWasHeld) {
  SerialQueue writes("vorlix.agent-session.writes");
  fake.write_queue = &writes;
  fake.telegram_bridges = {{.isRunning = true}, {.isRunning = true}};
  collect().stopSelected({"telegram"});
  // Neither bridge held chats, so there is no flush although a write queue exists.
  EXPECT_THAT(fake.calls(), ElementsAre("stop bridge 0", "stop bridge 1"));

  bool written = false;
  // The sleep keeps the write unfinished when the stop begins; without the barrier, the check of
  // `written` at the end could come too early.
  writes.async([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    written = true;
  });
  // One bridge with chats is enough, and it is hasChats that decides, as the active chat count is
  // still 0.
  fake.telegram_bridges[1].hasChats = true;
  collect().stopSelected({"telegram"});
  EXPECT_THAT(fake.calls(),
              ElementsAre("stop bridge 0", "stop bridge 1", "stop bridge 0", "stop bridge 1", "flush agent writes"));
  EXPECT_TRUE(written);
}

}  // namespace
}  // namespace vorlix
