/*
 * Tests the field setters, selection, import and moves by offset on a store with the default
 * project, Web and App. The fixture counts how often the list is published, and `changes` compares
 * that count with the pending save around one edit. Tests that schedule a save and then look for
 * another first advance the queue by persistDelay, so that the old one does not hide the result.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/Connection.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::idsOf;
using testing::projectJSON;
using Strings = std::vector<std::string>;

const UUID webId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID appId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID newId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

// The store sits in an optional because it can only be built in SetUp, once the records are
// planted.
struct ProjectStoreEditsTest : testing::ProjectStoreFixture {
  void SetUp() override {
    plant(json::array({projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
                       projectJSON(webId, "Web", {{"folderPath", "/src/web"}, {"iconPath", "/web.png"}}),
                       projectJSON(appId, "App", {{"folderPath", "/src/app"}})}));
    store.emplace(services());
    settle(*store);
    watching = store->projects.observe([this](const std::vector<TerminalProject>&) { ++publications; });
    // Reset after the observer is in place, so that a call made while subscribing is not counted
    // as an edit.
    publications = 0;
  }
  // Whether the edit published the list and scheduled a save; both or
  // neither, as the store commits every change.
  bool changes(const std::function<void()>& edit) {
    const int before = publications;
    edit();
    const bool published = publications != before;
    EXPECT_EQ(published, store->savePending());
    // Lets the pending save run out, so the next call starts with none and its savePending speaks
    // for its own edit alone.
    windows.queue.advance(ProjectStore::persistDelay);
    return published;
  }
  // Returns a copy read anew from the store, so it shows the state after the latest edit.
  TerminalProject web() const { return *store->project(webId); }

  std::optional<ProjectStore> store;
  Connection watching;
  int publications = 0;
};

TEST_F(ProjectStoreEditsTest, EachSetterConvertsItsValueAndStoresOnlyChanges) {
  EXPECT_TRUE(changes([&] { store->renameProject(webId, "  Site \n"); }));
  EXPECT_EQ(web().name, "Site");
  // A blank name is dropped before it reaches updateProject.
  EXPECT_FALSE(changes([&] { store->renameProject(webId, " \n\t"); }));
  // The same value again is no change, so nothing is published or saved.
  EXPECT_FALSE(changes([&] { store->setProjectName(webId, "Site"); }));
  EXPECT_EQ(web().name, "Site");

  EXPECT_FALSE(changes([&] { store->setIconPath(webId, "/web.png"); }));
  // Blanks are not trimmed from an icon path, so this is a new value; only the empty text further
  // down clears it.
  EXPECT_TRUE(changes([&] { store->setIconPath(webId, "  "); }));
  EXPECT_EQ(web().iconPath, "  ");
  EXPECT_TRUE(changes([&] { store->setIconPath(webId, ""); }));
  EXPECT_EQ(web().iconPath, std::nullopt);

  EXPECT_TRUE(changes([&] { store->setLastUsedShell(webId, "/bin/zsh"); }));
  EXPECT_FALSE(changes([&] { store->setLastUsedShell(webId, "/bin/zsh"); }));

  EXPECT_TRUE(changes([&] { store->setWorkspacesFolder(webId, "  ~/trees \n"); }));
  EXPECT_EQ(web().workspacesFolder, "~/trees");
  // Trimming comes before the comparison, so the trailing blank makes no difference to the stored
  // "~/trees".
  EXPECT_FALSE(changes([&] { store->setWorkspacesFolder(webId, "~/trees "); }));
  EXPECT_TRUE(changes([&] { store->setWorkspacesFolder(webId, " \n"); }));
  EXPECT_EQ(web().workspacesFolder, std::nullopt);

  // A list holding one empty pattern is not an empty list and is kept; the empty list in the next
  // edit is stored as none.
  EXPECT_TRUE(changes([&] { store->setWorkspaceEnvCopyGlobs(webId, Strings{""}); }));
  EXPECT_EQ(web().workspaceEnvCopyGlobs, Strings{""});
  EXPECT_TRUE(changes([&] { store->setWorkspaceEnvCopyGlobs(webId, Strings{}); }));
  EXPECT_EQ(web().workspaceEnvCopyGlobs, std::nullopt);
  // Already none after the empty list, so this changes nothing.
  EXPECT_FALSE(changes([&] { store->setWorkspaceEnvCopyGlobs(webId, std::nullopt); }));

  // No project has this id, so there is nothing to update.
  EXPECT_FALSE(changes([&] { store->setProjectName(newId, "Nobody"); }));
}

TEST_F(ProjectStoreEditsTest, SelectingTheCurrentProjectSchedulesNoSave) {
  EXPECT_TRUE(store->selectProject(appId));
  EXPECT_EQ(store->currentProjectId.get(), appId);
  EXPECT_TRUE(store->savePending());
  // Clears the save from the first selection; without this the check after the second one could
  // not tell whether it scheduled its own.
  windows.queue.advance(ProjectStore::persistDelay);
  EXPECT_TRUE(store->selectProject(appId));
  EXPECT_FALSE(store->savePending());
  // An unknown id is refused and, as checked next, the selection stays on App.
  EXPECT_FALSE(store->selectProject(newId));
  EXPECT_EQ(store->currentProjectId.get(), appId);
}

TEST_F(ProjectStoreEditsTest, ImportReplacesInPlaceAppendsTheRestThenAssignsSlugs) {
  // Carries no icon, while the stored Web has one, so the test can tell a replaced record from a
  // merged one.
  const TerminalProject replacement{.id = webId, .name = "Web Renamed", .folderPath = "/src/web2"};
  const TerminalProject added{.id = newId, .name = "App", .folderPath = "/src/other"};
  EXPECT_EQ(store->importProjects({replacement, added}), 2U);
  // Web keeps its place and the new project goes to the end.
  EXPECT_EQ(idsOf(store->projects.get()), (std::vector{defaultProjectId(), webId, appId, newId}));
  EXPECT_EQ(web().name, "Web Renamed");
  EXPECT_EQ(web().folderPath, "/src/web2");
  EXPECT_EQ(web().iconPath, std::nullopt) << "replaced whole";
  std::vector<std::optional<std::string>> slugs;
  for (const TerminalProject& project : store->projects.get()) slugs.push_back(project.aliasSlug);
  // Two projects are now named App. The stored one comes first and gets "app", so the imported one
  // is numbered.
  EXPECT_EQ(slugs, (std::vector<std::optional<std::string>>{"terminal", "webrenamed", "app", "app2"}));
  EXPECT_TRUE(store->savePending());
}

TEST_F(ProjectStoreEditsTest, MovingAProjectPutsItAboveTheTargetAndNeverPastTheDefault) {
  const UUID home = defaultProjectId();
  const std::vector<TerminalProject> start = store->projects.get();
  // `target` is an offset in the list before the move, and `stored` tells whether a save must be
  // pending afterwards.
  struct Case {
    const char* what;
    UUID id;
    std::int64_t target;
    std::vector<UUID> order;
    bool stored;
  };
  // The list is default, Web, App. Moving Web to 3 becomes place 2 once Web is taken out, which is
  // the end of the remaining two; 99 is cut to the same place. Moving Web to 2 becomes 1, its old
  // place.
  const Case cases[] = {
      {"up to the top stops below the default", appId, 0, {home, appId, webId}, true},
      {"up one", appId, 1, {home, appId, webId}, true},
      {"onto itself", webId, 1, {home, webId, appId}, true},
      {"onto the row below", webId, 2, {home, webId, appId}, true},
      {"past the end", webId, 3, {home, appId, webId}, true},
      {"far past the end", webId, 99, {home, appId, webId}, true},
      {"the default stays", home, 3, {home, webId, appId}, false},
      {"an unknown id", newId, 0, {home, webId, appId}, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    store->setProjects(start);
    // Restoring the start list may itself schedule a save, which must be over before the move is
    // judged.
    windows.queue.advance(ProjectStore::persistDelay);
    store->moveProjectToOffset(row.id, row.target);
    // A move to its own place publishes nothing new but still saves.
    EXPECT_EQ(store->savePending(), row.stored);
    EXPECT_EQ(idsOf(store->projects.get()), row.order);
  }
}

TEST_F(ProjectStoreEditsTest, TheDirectoryMovesThroughTheStore) {
  store->installAsDirectory();
  // Goes through the installed directory, not the store, to show that such a move reaches the
  // store's own list.
  ProjectDirectory::installed()->moveProject(appId, 1);
  EXPECT_EQ(idsOf(store->projects.get()), (std::vector<UUID>{defaultProjectId(), appId, webId}));
}

}  // namespace
}  // namespace vorlix
