/*
 * Checks what removing a project does to the store and to everything that refers to it: the list,
 * the current project, scoped windows, worktrees on disk and the terminal's own stores. A fixture
 * plants five projects and loads them, and the tests then remove some directly, through the
 * coroutine or through the installed directory. Hooks on the removal's steps and a scripted
 * worktree runner record what was asked of them, so the tests can check order as well as outcome.
 * Coroutines run on the fixture's queue and have to be finished before their result is read.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/Task.h"
#include "base/TaskContext.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectRemoval.h"
#include "projects/ProjectRemovalSteps.h"
#include "projects/ProjectStore.h"
#include "projects/testing/WorkspaceStoreFixture.h"
#include "terminal/session/SessionStore.h"
#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/testing/NoAgentRegistry.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::aId;
using testing::bId;
using testing::defaultProjectJSON;
using testing::idsOf;
using testing::projectJSON;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Controller = std::shared_ptr<TerminalController>;
using Ids = std::vector<UUID>;
using Step = ProjectRemoval::Step;

const UUID wId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");
const UUID primaryId = *UUID::fromString("CCCCCCCC-0000-4000-8000-0000000000C1");
const UUID keptId = *UUID::fromString("CCCCCCCC-0000-4000-8000-0000000000C2");
const UUID goneId = *UUID::fromString("CCCCCCCC-0000-4000-8000-0000000000C3");
const UUID soloId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000004");
const UUID unknownId = *UUID::fromString("EEEEEEEE-0000-4000-8000-000000000005");

// The name is the folder's last component, so "/src/w-kept" is named "w-kept". The creation time
// is a fixed value, as no test here looks at it.
json workspaceJSON(const UUID& id, const std::string& folder, bool primary) {
  return {{"id", id.string()}, {"name", fs::path(folder).filename().string()}, {"folderPath", folder},
          {"isPrimary", primary}, {"createdAt", 1}};
}

// Hears which projects were deleted, as the agents' registry would be told.
class RecordedAgents final : public vorlix::testing::NoAgentRegistry {
 public:
  void projectWasDeleted(const UUID& projectId) override { deleted.push_back(projectId); }

  std::vector<UUID> deleted;
};

// The default project, A, B, W with its primary checkout ("~/src/w") and
// two worktrees, and Solo with only its primary.
struct ProjectRemovalTest : testing::WorkspaceStoreFixture {
  // The list has to be planted before load() reads it. W lands at index 3, behind the default
  // project, A and B, and the blank-primary test counts on that position.
  void SetUp() override {
    plant(json::array(
        {defaultProjectJSON(),
         projectJSON(aId, "A", {{"folderPath", "/src/a"}}), projectJSON(bId, "B", {{"folderPath", "/src/b"}}),
         projectJSON(wId, "W",
                     {{"folderPath", "~/src/w"},
                      {"workspaces", json::array({workspaceJSON(primaryId, "~/src/w", true),
                                                  workspaceJSON(keptId, "/src/w-kept", false),
                                                  workspaceJSON(goneId, "/src/w-gone", false)})}}),
         projectJSON(soloId, "Solo",
                     {{"folderPath", "/src/solo"},
                      {"workspaces", json::array({workspaceJSON(UUID(), "/src/solo", true)})}})}));
    load();
    settleProbes();
  }
  // Runs the coroutine on the test's queue to its end and returns the errors it gathered. History
  // is kept, since the flag passed on is false.
  std::vector<std::string> removeWithWorktrees(const UUID& id) {
    TaskHandle<std::vector<std::string>> handle =
        spawn(store->removeProjectWithWorktrees(id, false), TaskContext(windows.queue));
    finish(handle);
    return handle.result();
  }
  Ids order() const { return idsOf(store->projects.get()); }
};

TEST_F(ProjectRemovalTest, TheDefaultProjectAndUnknownIdsStayAndNothingRuns) {
  int hooks = 0;
  // One hook is enough to tell whether the steps were started at all: a refused removal returns
  // before it calls run.
  removal.install(Step::agents, [&hooks](const UUID&, bool) { ++hooks; });
  store->setCurrentProjectId(aId);
  // Making A current leaves a save pending. Passing the delay lets it happen, so that a save
  // pending at the end could only come from the refused removals.
  windows.queue.advance(ProjectStore::persistDelay);
  const Ids before = order();
  for (const UUID& id : {defaultProjectId(), unknownId}) {
    EXPECT_FALSE(store->removeProject(id, true));
  }
  // An unknown id is no error for the coroutine: it comes back with an empty list and never asks
  // the runner.
  EXPECT_TRUE(removeWithWorktrees(unknownId).empty());
  EXPECT_EQ(order(), before);
  EXPECT_EQ(store->currentProjectId.get(), aId);
  EXPECT_FALSE(store->savePending());
  EXPECT_EQ(hooks, 0);
  EXPECT_TRUE(runner.removals().empty());
}

TEST_F(ProjectRemovalTest, TheProjectBeforeTheRemovedCurrentOneBecomesCurrent) {
  const TerminalProject home = *store->project(defaultProjectId());
  const TerminalProject a = *store->project(aId);
  const TerminalProject b = *store->project(bId);
  const TerminalProject w = *store->project(wId);
  // One row: the list to start from, the project to remove, the one current before and the one
  // expected to be current after, where nullopt stands for none.
  struct Case {
    const char* what;
    std::vector<TerminalProject> list;
    UUID removed;
    UUID current;
    std::optional<UUID> after;
  };
  // The second row traces the rule: W leaves index 3 of {home, a, b, w}, and index 3 - 1 = 2 of
  // what remains is B. The first row has nothing before index 0 and takes the new first, B. In the
  // last row A is current and B goes, so the choice is not made at all.
  const Case cases[] = {
      {"at index 0 the new first", {a, b, w}, aId, aId, bId},
      {"at index 3 the one now at 2", {home, a, b, w}, wId, wId, bId},
      {"at index 1 the default", {home, a, b}, aId, aId, defaultProjectId()},
      {"the last one leaves none", {a}, aId, aId, std::nullopt},
      {"not the current one", {home, a, b}, bId, aId, aId},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    // Each row sets the whole list anew, so no row depends on what the one before it removed. The
    // list comes first because the current project is chosen from it.
    store->setProjects(row.list);
    store->setCurrentProjectId(row.current);
    EXPECT_TRUE(store->removeProject(row.removed, false));
    EXPECT_FALSE(store->project(row.removed));
    EXPECT_EQ(store->currentProjectId.get(), row.after);
    EXPECT_TRUE(store->savePending());
  }
}

TEST_F(ProjectRemovalTest, StepsRunInTheirOrderAroundTheStoreWithTheFormTheFlagChooses) {
  std::vector<std::string> log;
  // Steps are logged counting from 1, so the step with index 12 would appear as 13. The hook looks
  // the project up while it runs, which shows on which side of the store's own step it stands.
  for (std::size_t index = 0; index < ProjectRemoval::stepCount; ++index) {
    removal.install(static_cast<Step>(index), [this, &log, index](const UUID& id, bool deleteHistory) {
      log.push_back(std::to_string(index + 1) + (deleteHistory ? " delete" : " detach") +
                    (store->project(id) ? " listed" : " gone"));
    });
  }
  // The loop above tried to install a hook here too, yet none is held: this place belongs to the
  // callback that removeProject passes to run.
  EXPECT_FALSE(removal.installed(Step::projectStore)) << "the store's own step";
  for (const bool deleteHistory : {true, false}) {
    SCOPED_TRACE(deleteHistory);
    log.clear();
    // A different project for each form, since a project can be removed just once.
    ASSERT_TRUE(store->removeProject(deleteHistory ? aId : bId, deleteHistory));
    const std::string form = deleteHistory ? " delete" : " detach";
    std::vector<std::string> expected;
    for (int step = 1; step <= 17; ++step) {
      // Step 13 takes the project off the list and logs nothing. For A the log therefore goes from
      // "12 delete listed" straight to "14 delete gone".
      if (step != 13) expected.push_back(std::to_string(step) + form + (step < 13 ? " listed" : " gone"));
    }
    EXPECT_EQ(log, expected);
  }
  EXPECT_EQ(order(), (Ids{defaultProjectId(), wId, soloId}));
}

TEST_F(ProjectRemovalTest, ScopedWindowsAndTheirAgentsLoseTheProject) {
  // One window on a workspace of W, one on W without a workspace and one on A. The scope is
  // matched by project alone, so the first two are cleared alike.
  const Controller scoped = window(wId, keptId, wId);
  const Controller unscopedWorkspace = window(wId, std::nullopt, wId);
  const Controller elsewhere = window(aId, std::nullopt, aId);

  ASSERT_TRUE(store->removeProject(wId, false));
  for (const Controller& controller : {scoped, unscopedWorkspace}) {
    EXPECT_EQ(controller->projectScope().projectId.get(), std::nullopt);
    EXPECT_EQ(controller->projectScope().workspaceId.get(), std::nullopt);
    EXPECT_EQ(agentOf(*controller).projectId(), std::nullopt);
    // The order counts: the agent first loses its project and is then told which one it had, which
    // is why the notice carries the previous id.
    EXPECT_THAT(agentOf(*controller).calls, ElementsAre("project none", "project changed from " + wId.string()));
  }
  EXPECT_EQ(elsewhere->projectScope().projectId.get(), aId);
  EXPECT_TRUE(agentOf(*elsewhere).calls.empty());
}

TEST_F(ProjectRemovalTest, WorktreesGoOneByOneFromTheExpandedPrimaryAndARefusalIsReported) {
  // The scripted runner fails for this folder. The failure becomes one line of text and does not
  // keep the project in the list.
  runner.refusedRemovals = {"/src/w-gone"};
  const std::vector<std::string> errors = removeWithWorktrees(wId);
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_THAT(errors.front(), HasSubstr("/src/w-gone"));
  // The planted "~/src/w" arrives expanded as the folder to remove from. The refused folder is
  // recorded as well, because the runner was asked for it.
  EXPECT_THAT(runner.removals(), ElementsAre(testing::ScriptedWorktreeRunner::Folders{"/home/u/src/w", "/src/w-kept"},
                                             testing::ScriptedWorktreeRunner::Folders{"/home/u/src/w", "/src/w-gone"}));
  EXPECT_FALSE(store->project(wId));

  // The count stays at the two removals asked for W, as Solo's one workspace is its primary and
  // the loop passes over it.
  EXPECT_TRUE(removeWithWorktrees(soloId).empty());
  EXPECT_EQ(runner.removals().size(), 2U) << "a primary checkout is never removed";
  EXPECT_FALSE(store->project(soloId));
}

// The sidebar's "Delete Project" reaches the store through the directory.
TEST_F(ProjectRemovalTest, TheWindowsDirectoryDeletesProjectsWithOrWithoutTheirWorktrees) {
  // Has to come before installed(), whose result is dereferenced on the next line.
  store->installAsDirectory();
  ProjectDirectory& directory = *ProjectDirectory::installed();
  directory.deleteProject(aId, false);
  EXPECT_FALSE(store->project(aId));
  // The refusal is seen only in the project still being listed, as no result is looked at here.
  directory.deleteProject(defaultProjectId(), false);
  EXPECT_TRUE(store->project(defaultProjectId()));

  // From here on the call goes through the directory's coroutine, which has to behave like the
  // store's own: one error, two removals asked for, and the project gone.
  runner.refusedRemovals = {"/src/w-gone"};
  TaskHandle<std::vector<std::string>> handle =
      spawn(directory.deleteProjectRemovingWorktrees(wId, false), TaskContext(windows.queue));
  finish(handle);
  const std::vector<std::string> errors = handle.result();
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_THAT(errors.front(), HasSubstr("/src/w-gone"));
  EXPECT_EQ(runner.removals().size(), 2U);
  EXPECT_FALSE(store->project(wId));
}

TEST_F(ProjectRemovalTest, ABlankPrimaryRemovesNoWorktreeButStillTheProject) {
  // The list is copied, W's primary folder is blanked in the copy, and the copy is set back.
  std::vector<TerminalProject> list = store->projects.get();
  (*list[3].workspaces)[0].folderPath = "  ";
  store->setProjects(list);
  // No error either: worktrees that are skipped for want of a folder to remove them from are not
  // reported as refusals.
  EXPECT_TRUE(removeWithWorktrees(wId).empty());
  EXPECT_TRUE(runner.removals().empty());
  EXPECT_FALSE(store->project(wId));
}

// The terminal's own stores, installed as at launch.
TEST_F(ProjectRemovalTest, LayoutsSessionsAndRecentFoldersForgetTheProjectInTheirStores) {
  RecordedAgents agents;
  SplitLayoutPresetStore presets(defaults, environment);
  SessionStore sessions(SessionStore::Services{.environment = &environment, .queue = &windows.queue,
                                               .notifications = &center, .now = {}});
  // The steps receive functions that return the stores, not the stores themselves. These capture
  // the test's locals by reference, so the removal has to happen while the locals exist.
  installTerminalRemovalSteps(removal, {.agents = [&] -> AgentManagerRegistry& { return agents; },
                                        .layoutPresets = [&] -> SplitLayoutPresetStore& { return presets; },
                                        .sessions = [&] -> SessionStore& { return sessions; },
                                        .recentFolders = [&] -> RecentFoldersStore& { return recentFolders; }});
  presets.savePreset("W layout", wId, SplitLayoutShape::leaf());
  presets.savePreset("A layout", aId, SplitLayoutShape::leaf());
  const TerminalSession wSession{.id = UUID(), .name = "w", .savedAt = {}, .windows = {}, .projectId = wId};
  const TerminalSession aSession{.id = UUID(), .name = "a", .savedAt = {}, .windows = {}, .projectId = aId};
  sessions.named.set({wSession, aSession});
  // A is visited last and so comes first in the list, which is why W's folder is looked for at
  // index 1 below.
  recentFolders.recordVisit("/src/w", wId);
  recentFolders.recordVisit("/src/a", aId);

  // With the history deleted, W's session and presets go, while its recent folder stays and only
  // loses the project.
  ASSERT_TRUE(store->removeProject(wId, true));
  EXPECT_THAT(agents.deleted, ElementsAre(wId));
  EXPECT_THAT(sessions.named.get(), ElementsAre(aSession));
  ASSERT_EQ(recentFolders.folders.get().size(), 2U);
  EXPECT_EQ(recentFolders.folders.get()[1].path, "/src/w");
  EXPECT_EQ(recentFolders.folders.get()[1].projectId, std::nullopt) << "kept, without its project";
  EXPECT_EQ(recentFolders.folders.get()[0].projectId, aId);
  // A second store over the same defaults shows that the change was saved and not just made in
  // memory.
  const SplitLayoutPresetStore reloaded(defaults, environment);
  EXPECT_TRUE(reloaded.presets(wId).empty());
  EXPECT_EQ(reloaded.presets(aId).size(), 1U);
  // Waits for the session store's queued writes before the locals are destroyed.
  sessions.persistQueue().sync();
}

}  // namespace
}  // namespace vorlix
