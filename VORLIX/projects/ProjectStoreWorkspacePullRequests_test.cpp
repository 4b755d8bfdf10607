/*
 * Checks how pull request details and environment copy globs are edited on a stored project, and
 * above all when an edit counts as a change. The fixture plants projects as JSON, loads a store
 * from them and then counts each publication of the project list. An edit that alters nothing must
 * neither publish nor leave a save pending, while a real one does both, and the save is written
 * once the persist delay has passed.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::projectJSON;

// Fixed ids let the planted JSON and the tests refer to the same project and workspaces.
const UUID appId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID primaryId = *UUID::fromString("AAAAAAAA-0000-4000-8000-0000000000A1");
const UUID featureId = *UUID::fromString("AAAAAAAA-0000-4000-8000-0000000000A2");
const UUID plainId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

// "App" with a primary checkout and a "feature" worktree whose pull request
// is #7, open; "Plain" without workspaces. Counts what the store publishes.
struct WorkspacePullRequestTest : testing::ProjectStoreFixture {
  // The order matters: the JSON is planted before the store is made, so that the store loads it,
  // and counting starts only after settling, so that loading is not counted as a publication.
  void SetUp() override {
    plant(json::array(
        {projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
         projectJSON(appId, "App",
                     {{"folderPath", "/src/app"},
                      {"workspaces",
                       json::array({{{"id", primaryId.string()}, {"name", "main"}, {"folderPath", "/src/app"},
                                     {"isPrimary", true}, {"createdAt", 1}},
                                    {{"id", featureId.string()}, {"name", "feature"}, {"folderPath", "/src/f"},
                                     {"isPrimary", false}, {"createdAt", 1}, {"prNumber", 7},
                                     {"prURL", "https://example.com/pull/7"}, {"prState", "open"}}})}}),
         projectJSON(plainId, "Plain", {{"folderPath", "/src/plain"}})}));
    store.emplace(services());
    settle(*store);
    publishing = store->projects.changed.connect([this](const auto&) { ++published; });
  }
  void TearDown() override {
    // Disconnects before the store goes, since the callback holds `this` and belongs to a signal
    // inside the store.
    publishing = {};
    store.reset();
  }

  // Returns a copy, because `app` is a local snapshot. The id must be one of App's workspaces: the
  // result of the search is dereferenced unchecked.
  ProjectWorkspace workspace(const UUID& id) const {
    const TerminalProject app = *store->project(appId);
    return *std::ranges::find(*app.workspaces, id, &ProjectWorkspace::id);
  }
  // Nothing published and no save waiting.
  void expectNothingWritten() const {
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(store->savePending());
  }

  std::optional<ProjectStore> store;
  int published = 0;
  Connection publishing;
};

// The first call repeats the planted values and the second passes none; either way the edited
// project equals the stored one.
TEST_F(WorkspacePullRequestTest, TheSameValuesAgainWriteNothing) {
  store->setWorkspacePullRequest(appId, featureId, 7, "https://example.com/pull/7", "open");
  store->setWorkspacePullRequest(appId, featureId, std::nullopt, std::nullopt, std::nullopt);
  expectNothingWritten();
}

TEST_F(WorkspacePullRequestTest, AStateAloneKeepsTheNumberAndAddress) {
  store->setWorkspacePullRequest(appId, featureId, std::nullopt, std::nullopt, "merged");
  const ProjectWorkspace feature = workspace(featureId);
  EXPECT_EQ(feature.prNumber, 7);
  EXPECT_EQ(feature.prURL, "https://example.com/pull/7");
  EXPECT_EQ(feature.prState, "merged");
  EXPECT_EQ(published, 1);
  EXPECT_TRUE(store->savePending());
  // Lets the delayed save come due. In the stored JSON, project 1 is App, after Terminal, and its
  // workspace 1 is "feature".
  windows.queue.advance(ProjectStore::persistDelay);
  EXPECT_EQ(stored()[1]["workspaces"][1]["prState"], "merged");
}

TEST_F(WorkspacePullRequestTest, ClearingDropsAllThreeAndWritesNothingWhenThereWereNone) {
  // The primary has no pull request, so resetting its three fields leaves it equal to what was
  // stored.
  store->clearWorkspacePullRequest(appId, primaryId);
  expectNothingWritten();
  store->clearWorkspacePullRequest(appId, featureId);
  const ProjectWorkspace feature = workspace(featureId);
  EXPECT_EQ(feature.prNumber, std::nullopt);
  EXPECT_EQ(feature.prURL, std::nullopt);
  EXPECT_EQ(feature.prState, std::nullopt);
  EXPECT_EQ(published, 1);
}

// Covers an unknown workspace, an unknown project, and a project without a workspace list, where a
// workspace id known to App must not match either.
TEST_F(WorkspacePullRequestTest, UnknownIdsChangeNothing) {
  store->setWorkspacePullRequest(appId, UUID(), 1, "u", "open");
  store->setWorkspacePullRequest(UUID(), featureId, 1, "u", "open");
  store->setWorkspacePullRequest(plainId, featureId, 1, "u", "open");
  store->clearWorkspacePullRequest(UUID(), featureId);
  store->clearWorkspacePullRequest(plainId, featureId);
  store->applyWorkspaceEnvCopyGlobs(UUID(), std::vector<std::string>{".env"});
  expectNothingWritten();
}

TEST_F(WorkspacePullRequestTest, EnvCopyGlobsAreStoredTrimmedWithoutBlankOnes) {
  using Globs = std::optional<std::vector<std::string>>;
  const struct {
    const char* name;
    Globs given;
    Globs kept;
  } cases[] = {
      {"trimmed of blanks", std::vector<std::string>{" .env ", "\t*.local", ".env"},
       std::vector<std::string>{".env", "*.local", ".env"}},
      {"blank entries dropped", std::vector<std::string>{"", " ", "\t", "a"}, std::vector<std::string>{"a"}},
      {"only blank entries", std::vector<std::string>{" ", "\t\t"}, std::nullopt},
      {"none", std::nullopt, std::nullopt},
      {"empty", std::vector<std::string>{}, std::nullopt},
  };
  // The rows run in order on one store, each starting from what the last one left. Row three, for
  // instance, has to remove the {"a"} that row two stored.
  store->applyWorkspaceEnvCopyGlobs(plainId, std::vector<std::string>{"start"});
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    store->applyWorkspaceEnvCopyGlobs(plainId, test.given);
    EXPECT_EQ(store->project(plainId)->workspaceEnvCopyGlobs, test.kept);
  }
}

}  // namespace
}  // namespace vorlix
