/*
 * Checks how a project store loads, repairs, saves and announces its projects. The first two tests
 * call the repair functions directly on lists in memory. The others build a store through the
 * fixture, most of them after planting stored JSON, and compare its live values with what was
 * written back. Planting must come before makeStore, because the store reads its stored data while
 * it is built. Tests that count writes, theme changes or notifications settle the store first, so
 * that start-up work is not counted. Time moves only when a test advances windows.queue, which
 * lets delays be checked to the millisecond.
 */
#include "projects/ProjectStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/JSONCoder.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/ProjectCoding.h"
#include "projects/ProjectModel.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace std::chrono_literals;

// Fixed ids let the tests spell out the expected order. The result of fromString is dereferenced
// unchecked, so each literal must be a well-formed UUID.
const UUID projectA = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID projectB = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID projectC = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

using testing::idsOf;
using testing::projectJSON;
using ProjectStoreTest = testing::ProjectStoreFixture;

TEST(ProjectStoreRepairs, AliasSlugs) {
  const struct {
    std::string name;
    std::optional<std::string> slug;
    std::string expected;
  } cases[] = {
      {"My App", std::nullopt, "myapp"},
      {"My App", std::nullopt, "myapp2"},
      {"!!!", std::nullopt, "project"},
      {"???", std::nullopt, "project2"},
      {"Zed", "", "zed"},
      {"Other", "myapp", "myapp"},
      {"Café", std::nullopt, "cafe"},
  };
  std::vector<TerminalProject> list;
  for (const auto& row : cases) list.push_back({.id = UUID(), .name = row.name, .aliasSlug = row.slug});
  // The whole list goes through in one call, since numbering repeated slugs needs to see the other
  // projects.
  list = ProjectStore::assignAliasSlugs(std::move(list));
  // Results are matched to rows by index, which relies on the repair keeping the order of the
  // list.
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].aliasSlug, cases[i].expected) << cases[i].name;
}

// Primary goes by position, not by which workspace is active: in the second row "two" is active,
// yet "one" is made primary. The project's folder changes only when an active workspace remains
// after the repair; otherwise "/old" stays.
TEST(ProjectStoreRepairs, WorkspacesGetAPrimaryAndTheFolderFollowsTheActiveOne) {
  const ProjectWorkspace first{.id = UUID(), .name = "one", .folderPath = "/src/one"};
  const ProjectWorkspace second{.id = UUID(), .name = "two", .folderPath = "/src/two"};
  const struct {
    std::string what;
    TerminalProject project;
    std::optional<UUID> activeId;
    std::optional<std::string> folder;
    std::vector<bool> primaries;
  } cases[] = {
      {"a dangling id moves to the first, made primary",
       {.id = UUID(), .folderPath = "/old", .workspaces = std::vector{first, second}, .activeWorkspaceId = UUID()},
       first.id, "/src/one", {true, false}},
      {"the named workspace gives its folder",
       {.id = UUID(), .folderPath = "/old", .workspaces = std::vector{first, second}, .activeWorkspaceId = second.id},
       second.id, "/src/two", {true, false}},
      {"no active id stays none",
       {.id = UUID(), .folderPath = "/old", .workspaces = std::vector{first, second}}, std::nullopt, "/old",
       {true, false}},
      {"no workspaces clear the id",
       {.id = UUID(), .folderPath = "/old", .workspaces = std::vector<ProjectWorkspace>{}, .activeWorkspaceId = UUID()},
       std::nullopt, "/old", {}},
  };
  for (const auto& row : cases) {
    // Each project is repaired in a list of its own. The result is copied out because the returned
    // list is gone at the end of the statement, and a reference into it would dangle.
    const TerminalProject repaired = ProjectStore::normalizeWorkspaces({row.project}).front();
    EXPECT_EQ(repaired.activeWorkspaceId, row.activeId) << row.what;
    EXPECT_EQ(repaired.folderPath, row.folder) << row.what;
    std::vector<bool> primaries;
    // Every row sets workspaces, if only to an empty list, because the optional is dereferenced
    // here. Comparing the collected flags also checks how many workspaces came back.
    for (const ProjectWorkspace& workspace : *repaired.workspaces) primaries.push_back(workspace.isPrimary);
    EXPECT_EQ(primaries, row.primaries) << row.what;
  }
}

// With nothing planted, the default project is written while the store is built, before settle
// runs. The stored JSON is compared at that point because detection later fills in the project's
// kind. The absent current id is left absent in the settings too, rather than being set to the
// default project.
TEST_F(ProjectStoreTest, FirstLaunchStoresTheDefaultProjectAndNoCurrentId) {
  const ProjectStore store = makeStore();
  EXPECT_EQ(idsOf(store.projects.get()), std::vector{defaultProjectId()});
  EXPECT_EQ(store.currentProjectId.get(), std::nullopt);
  EXPECT_EQ(stored(), json::array({json(makeDefaultProject("/home/u"))}));
  EXPECT_FALSE(defaults.object(ProjectStore::currentProjectIdKey));
  EXPECT_THAT(backups(), IsEmpty());
  settle(store);
  EXPECT_EQ(store.projects.get().front().detectedKind, ProjectKind::generic);
}

// One bad record costs only itself: of A, Bad and C, both A and C survive and the default project
// is put in front. The backup holds the full original text, not just the rejected part. An empty
// array is treated as a failed decode as well.
TEST_F(ProjectStoreTest, WhatDoesNotDecodeIsBackedUpAndTheRestKept) {
  // The kind is spelled "Node" where the stored form is "node", which is enough to make this
  // record undecodable.
  const json bad = projectJSON(projectB, "Bad", {{"detectedKind", "Node"}});
  const struct {
    std::string what;
    std::string raw;
    std::vector<UUID> kept;
  } cases[] = {
      {"an empty array", "[]", {defaultProjectId()}},
      {"no JSON", "{not json", {defaultProjectId()}},
      {"an object", R"({"id": 1})", {defaultProjectId()}},
      {"one bad record among three",
       json::array({projectJSON(projectA, "A"), bad, projectJSON(projectC, "C")}).dump(),
       {defaultProjectId(), projectA, projectC}},
  };
  for (const auto& row : cases) {
    // Clears the previous row's backup; without this the second row would find two files and fail
    // the size check.
    fs::remove_all(windows.folder.path() / "data");
    plantRaw(row.raw);
    const ProjectStore store = makeStore();
    EXPECT_EQ(idsOf(store.projects.get()), row.kept) << row.what;
    // An assertion that stops the test, since the checks below call front() on the list of
    // backups.
    ASSERT_THAT(backups(), SizeIs(1)) << row.what;
    EXPECT_THAT(backups().front().filename().string(), ::testing::StartsWith("projects-decode-failure-"));
    EXPECT_EQ(testing::readFile(backups().front()), row.raw) << row.what;
    settle(store);
  }
}

// When the current id is missing, malformed or names no project, the choice falls on the first
// project in the planted order, not on the first after the repair. With only A planted, the list
// becomes default, A, but the current project is A.
TEST_F(ProjectStoreTest, TheDefaultProjectStandsFirstWithAFolder) {
  // The empty folder is deliberate: the loaded default project must come out with the home folder
  // instead.
  const json defaultRecord = projectJSON(defaultProjectId(), "Terminal", {{"folderPath", ""}});
  const struct {
    std::string what;
    json list;
    std::optional<std::string> current;
    std::vector<UUID> ids;
    std::optional<UUID> expectedCurrent;
  } cases[] = {
      {"moved first, the others in their order, the current id kept",
       json::array({projectJSON(projectA, "A"), projectJSON(projectB, "B"), defaultRecord}), projectB.string(),
       {defaultProjectId(), projectA, projectB}, projectB},
      {"inserted when missing", json::array({projectJSON(projectA, "A")}), std::nullopt,
       {defaultProjectId(), projectA}, projectA},
      {"a current id naming no project takes the first stored",
       json::array({projectJSON(projectB, "B"), defaultRecord}), projectC.string(), {defaultProjectId(), projectB},
       projectB},
      {"a current id that is no UUID takes the first stored", json::array({projectJSON(projectA, "A")}), "nope",
       {defaultProjectId(), projectA}, projectA},
  };
  for (const auto& row : cases) {
    plant(row.list);
    // A row without a current id removes the key, so the id saved by the previous row cannot leak
    // into it.
    defaults.setOrRemoveString(row.current, std::string(ProjectStore::currentProjectIdKey));
    const ProjectStore store = makeStore();
    EXPECT_EQ(idsOf(store.projects.get()), row.ids) << row.what;
    EXPECT_EQ(store.currentProjectId.get(), row.expectedCurrent) << row.what;
    const TerminalProject& first = store.projects.get().front();
    EXPECT_TRUE(first.isDefault);
    EXPECT_EQ(first.folderPath, "/home/u");
    // The resolved id is already back in the settings before settle runs. Every row must name an
    // expected id, as the optional is dereferenced here.
    EXPECT_EQ(defaults.stringValue(ProjectStore::currentProjectIdKey), row.expectedCurrent->string()) << row.what;
    settle(store);
  }
}

TEST_F(ProjectStoreTest, MissingKindsAreDetectedOnceAndSaved) {
  const testing::TemporaryFolder folders;
  fs::create_directories(folders.path() / "web");
  // An empty JSON object will do: this folder holds nothing else for the node kind to be detected
  // from.
  testing::writeFile(folders.path() / "web" / "package.json", "{}");
  const std::string web = (folders.path() / "web").string();
  plant(json::array({projectJSON(projectA, "Bare"), projectJSON(projectB, "Web", {{"folderPath", web}}),
                     projectJSON(projectC, "Served", {{"folderPath", web}, {"browserDefaultURL", "http://x:1"}})}));
  const ProjectStore store = makeStore();
  settle(store);
  const std::optional<TerminalProject> bare = store.project(projectA);
  EXPECT_EQ(bare->detectedKind, ProjectKind::generic);
  EXPECT_EQ(bare->browserDefaultURL, std::nullopt);
  EXPECT_EQ(store.project(projectB)->detectedKind, ProjectKind::node);
  EXPECT_EQ(store.project(projectB)->browserDefaultURL, "http://localhost:3000");
  EXPECT_EQ(store.project(projectC)->browserDefaultURL, "http://x:1");
  // Index 2 is B, because the default project was inserted ahead of the planted A, B and C.
  EXPECT_EQ(stored()[2]["detectedKind"], "node");
  EXPECT_EQ(stored()[2]["browserDefaultURL"], "http://localhost:3000");
}

TEST_F(ProjectStoreTest, SavesAQuarterSecondAfterTheLastChangeAndOnlyForChanges) {
  // The kind and the current id are planted so that detection and the choice of a current project
  // leave A unchanged.
  plant(json::array({projectJSON(projectA, "A", {{"detectedKind", "generic"}})}));
  defaults.setOrRemoveString(projectA.string(), std::string(ProjectStore::currentProjectIdKey));
  ProjectStore store = makeStore();
  settle(store);
  // Starts at minus one to absorb one call that is not a save under test, so zero below means
  // nothing has been saved yet.
  int writes = -1;
  const Connection watch = defaults.observe(std::string(ProjectStore::projectsKey), [&](const auto&) { ++writes; });

  // Setting the current id and the name to the values they already have must not schedule a save.
  store.setCurrentProjectId(projectA);
  store.updateProject(projectA, [](TerminalProject& project) { project.name = "A"; });
  EXPECT_FALSE(store.savePending());

  // Ten changes 20 ms apart, each restarting the delay. The last comes 180 ms after the first and
  // is followed by a further 20 ms.
  for (int i = 0; i < 10; ++i) {
    store.updateProject(projectA, [i](TerminalProject& project) { project.name = "A" + std::to_string(i); });
    windows.queue.advance(20ms);
  }
  // With a delay of 250 ms this advances 229 ms, reaching 249 ms after the last change and 429 ms
  // after the first. A delay counted from the first change would have saved by now. The next
  // millisecond completes the wait.
  windows.queue.advance(ProjectStore::persistDelay - 20ms - 1ms);
  EXPECT_EQ(writes, 0);
  windows.queue.advance(1ms);
  EXPECT_EQ(writes, 1);
  // The default project holds index 0. Only the final name is stored; A0 to A8 were replaced
  // before the single write.
  EXPECT_EQ(stored()[1]["name"], "A9");
}

TEST_F(ProjectStoreTest, SwitchingBetweenThemedProjectsHandsTheThemeOverAndReloadsOnce) {
  plant(json::array({projectJSON(projectA, "A", {{"theme", "Dracula"}}), projectJSON(projectB, "B", {{"theme", "Nord"}}),
                     projectJSON(projectC, "C")}));
  defaults.setOrRemoveString(projectA.string(), std::string(ProjectStore::currentProjectIdKey));
  ProjectStore store = makeStore();
  settle(store);
  EXPECT_EQ(themes.theme, "Dracula");
  // Drops what start-up handed over for A, so the checks below see only the switch to B.
  themes.handed.clear();
  reloads = 0;

  store.setCurrentProjectId(projectB);
  EXPECT_THAT(themes.handed, ElementsAre("Nord"));
  EXPECT_EQ(reloads, 1);

  // Moving from a themed project to one without a theme is only preparation, so its effects are
  // cleared. The switches that follow run between two projects without themes and must cause
  // neither a hand-over nor a reload.
  store.setCurrentProjectId(projectC);
  themes.handed.clear();
  reloads = 0;
  store.setCurrentProjectId(defaultProjectId());
  store.setCurrentProjectId(projectC);
  EXPECT_THAT(themes.handed, IsEmpty());
  EXPECT_EQ(reloads, 0);
}

// No current id is planted, so the store starts on A and both calls below are real switches. The
// exact match on the log also requires the notice to appear once, however many switches are made.
TEST_F(ProjectStoreTest, WithoutTheOverridesThemesAreNeitherHandedOverNorReloaded) {
  themes.available = false;
  plant(json::array({projectJSON(projectA, "A", {{"theme", "Dracula"}}), projectJSON(projectB, "B", {{"theme", "Nord"}})}));
  ProjectStore store = makeStore();
  settle(store);
  store.setCurrentProjectId(projectB);
  store.setCurrentProjectId(projectA);
  EXPECT_THAT(themes.handed, IsEmpty());
  EXPECT_EQ(reloads, 0);
  EXPECT_THAT(log.lines(), ElementsAre("info (ProjectStore): project themes need the settings overrides; not available yet"));
}

// The second mark replaces the first and starts its own wait. At 1.5 s the first mark's time is
// up, but B must still stand; at 2.5 s, 1.5 s after B was marked, the value is cleared. Neither id
// belongs to a stored project, so marking does not require one.
TEST_F(ProjectStoreTest, APendingSpawnLastsASecondAndAHalfFromItsLatestMark) {
  ProjectStore store = makeStore();
  settle(store);
  store.markPendingSpawn(projectA);
  windows.queue.advance(1s);
  store.markPendingSpawn(projectB);
  windows.queue.advance(500ms);
  EXPECT_EQ(store.pendingSpawnProjectId.get(), projectB);
  windows.queue.advance(1s);
  EXPECT_EQ(store.pendingSpawnProjectId.get(), std::nullopt);
}

// The directory is a view of the store: reads return the store's values, and clearing through it
// changes the store itself. Marking, adding and clearing each raise exactly one notification,
// which is why the count is checked after every step.
TEST_F(ProjectStoreTest, TheWindowsDirectoryTellsOfProjectsAndThePendingSpawnAndClearsIt) {
  ProjectStore store = makeStore();
  settle(store);
  store.installAsDirectory();
  ProjectDirectory& directory = *ProjectDirectory::installed();
  int told = 0;
  const Connection counted = directory.changed.connect([&] { ++told; });

  store.markPendingSpawn(projectA);
  EXPECT_EQ(directory.pendingSpawnProjectId(), projectA);
  EXPECT_EQ(told, 1);
  store.addProject("New", "/src/new");
  EXPECT_EQ(told, 2);
  EXPECT_EQ(directory.projects(), store.projects.get());
  directory.clearPendingSpawn();
  EXPECT_EQ(store.pendingSpawnProjectId.get(), std::nullopt);
  EXPECT_EQ(told, 3);
  // No git state runs here: no snapshot is known.
  EXPECT_THAT(directory.gitSnapshots(), IsEmpty());
  EXPECT_EQ(directory.gitSnapshot(projectA), std::nullopt);
  // The installed directory is shared by the whole process, while this store ends with the test,
  // so it is uninstalled for the tests that follow.
  ProjectDirectory::install(nullptr);
}

// The feature workspace is planted ahead of the primary one, so the primary must be found by its
// flag and not by its position.
TEST_F(ProjectStoreTest, FindsATabOfTheProjectInTheWindowsGroupOnly) {
  const UUID primary = UUID();
  const UUID feature = UUID();
  plant(json::array({projectJSON(
      projectA, "A",
      {{"workspaces", json::array({{{"id", feature.string()}, {"name", "f"}, {"folderPath", "/f"}, {"isPrimary", false},
                                    {"createdAt", 1}},
                                   {{"id", primary.string()}, {"name", "p"}, {"folderPath", "/p"}, {"isPrimary", true},
                                    {"createdAt", 1}}})}})}));
  ProjectStore store = makeStore();
  settle(store);
  const std::shared_ptr<TerminalController> scoped = windows.open();
  // A tab scoped to the project without a workspace stands for the primary one: the lookups below
  // find it both by the primary's id and with no workspace given.
  scoped->setProjectScope(projectA, std::nullopt);
  const std::shared_ptr<TerminalController> elsewhere = windows.open();
  elsewhere->setProjectScope(projectA, feature);
  PlatformWindow* const window = scoped->window();

  // Without a window nothing is found, even though a matching tab is open. The feature tab is
  // likewise found only from its own window, not from the scoped tab's.
  EXPECT_EQ(store.findOpenController(projectA, primary, nullptr), nullptr);
  EXPECT_EQ(store.findOpenController(projectA, primary, window), scoped.get());
  EXPECT_EQ(store.findOpenController(projectA, std::nullopt, window), scoped.get());
  EXPECT_EQ(store.findOpenController(projectA, feature, window), nullptr);
  EXPECT_EQ(store.findOpenController(projectB, std::nullopt, window), nullptr);
  EXPECT_EQ(store.findOpenController(projectA, feature, elsewhere->window()), elsewhere.get());

  // No project is passed here; the tab is filed under the project of its own scope.
  store.recordFocusedTab(scoped);
  EXPECT_EQ(store.lastFocusedTab(projectA), scoped);
}

}  // namespace
}  // namespace vorlix
