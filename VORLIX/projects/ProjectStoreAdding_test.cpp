/*
 * Tests adding projects, unique slugs, tool argument lookup, the rail flag and icon choice against
 * a store loaded from three planted projects. Each test calls storeOfThree first, then reads
 * results from the store and asks savePending whether an edit was scheduled for saving. The icon
 * test also replaces the image probe and the system sound, and pumps the queue until the spawned
 * task is done.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/testing/ListedImageFileProbe.h"
#include "platform/testing/RecordedSystemSound.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::projectJSON;

const UUID webId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID appId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
// No planted project has this id; tests use it for an id that is parsed but not looked up, and for
// a project added by hand.
const UUID absentId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

struct ProjectStoreAddingTest : testing::ProjectStoreFixture {
  // The default project, "Web" and "App" in /home/u/code/app.
  ProjectStore& storeOfThree() {
    // The records must be planted before the store is created and settled, as the tests expect to
    // find them in it.
    plant(json::array({projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
                       projectJSON(webId, "Web", {{"folderPath", "/src/web"}}),
                       projectJSON(appId, "App", {{"folderPath", "/home/u/code/app"}, {"iconPath", "/old.png"}})}));
    settle(store.emplace(services()));
    return *store;
  }

  std::optional<ProjectStore> store;
};

TEST_F(ProjectStoreAddingTest, ABlankNameIsNumberedAndTheProjectAppendedAsGiven) {
  ProjectStore& store = storeOfThree();
  const TerminalProject added = store.addProject(" \n", " /not/checked ", " https://localhost:3000 ");
  // Three projects are stored, so the blank name becomes number 3 + 1.
  EXPECT_EQ(added.name, "Project 4");
  EXPECT_EQ(added.aliasSlug, "project4");
  // The folder keeps its blanks while the URL below loses them: only the URL is trimmed.
  EXPECT_EQ(added.folderPath, " /not/checked ");
  EXPECT_EQ(added.browserDefaultURL, "https://localhost:3000");
  EXPECT_FALSE(added.hiddenFromRail || added.isDefault);
  EXPECT_EQ(store.projects.get().back(), added);
  EXPECT_TRUE(store.savePending());
  // A URL of blanks alone is stored as none, not as empty text.
  EXPECT_EQ(store.addProject("Blank URL", "/x", "  ").browserDefaultURL, std::nullopt);
}

TEST_F(ProjectStoreAddingTest, SlugsAreMadeUnique) {
  ProjectStore& store = storeOfThree();
  EXPECT_EQ(store.addProject("Web", "/a").aliasSlug, "web2");
  EXPECT_EQ(store.addProject("Web", "/b").aliasSlug, "web3");
  // No letter or digit is left to build a slug from, so the fallback word is used, still free here
  // and thus unnumbered.
  EXPECT_EQ(store.addProject("!!!", "/c").aliasSlug, "project");

  // An empty slug reserves its name's slug; the owner gets its own back.
  std::vector<TerminalProject> list = store.projects.get();
  // Added through setProjects because addProject would give it a slug.
  list.push_back({.id = absentId, .name = "Zed", .aliasSlug = ""});
  store.setProjects(list);
  EXPECT_EQ(store.uniqueAliasSlug("zed"), "zed2");
  EXPECT_EQ(store.uniqueAliasSlug("zed", absentId), "zed");
  EXPECT_EQ(store.uniqueAliasSlug("web", webId), "web") << "the other Webs hold web2 and web3";
  // App asks for "web" while only its own slug is left out, so web, web2 and web3 are all taken
  // and 4 is the first free number.
  EXPECT_EQ(store.uniqueAliasSlug("web", appId), "web4");
  EXPECT_EQ(store.uniqueAliasSlug("app", appId), "app");
}

TEST_F(ProjectStoreAddingTest, EverySlugTakenFallsBackToFourRandomCharacters) {
  ProjectStore& store = storeOfThree();
  std::vector<TerminalProject> list = store.projects.get();
  list.push_back({.id = UUID(), .name = "x", .aliasSlug = "x"});
  // Together with the plain "x" above, this takes all 9999 candidates that uniqueAliasSlug tries
  // before it turns to random characters.
  for (int n = 2; n <= 9999; ++n) list.push_back({.id = UUID(), .name = "x", .aliasSlug = "x" + std::to_string(n)});
  store.setProjects(std::move(list));
  const std::string slug = store.uniqueAliasSlug("x");
  // One character of base and four of the id; a numbered slug could be no free one here.
  ASSERT_EQ(slug.size(), 5U);
  // The search starts at 1 to skip the base "x", which is no hexadecimal digit. Upper case letters
  // would fail too, as the suffix must be lowered.
  EXPECT_EQ(slug.find_first_not_of("0123456789abcdef", 1), std::string::npos) << slug;
}

TEST_F(ProjectStoreAddingTest, ToolArgumentsNameAProjectByIdNameOrFolder) {
  const ProjectStore& store = storeOfThree();
  // Each row gives the arguments and the id they must yield, with none where no project is named.
  // The rows follow the order of the lookup: id, name as id, name, then folder.
  const struct {
    std::string_view what;
    json arguments;
    std::optional<UUID> id;
  } cases[] = {
      {"an id, trimmed, not looked up", {{"project_id", " cccccccc-0000-4000-8000-000000000003\t"}}, absentId},
      {"a bad id falls through to the name in other case", {{"project_id", "web"}, {"project_name", "wEB"}}, webId},
      {"a numeric id is ignored", {{"project_id", 7}, {"project_name", "App"}}, appId},
      {"a numeric id alone names nothing", {{"project_id", 7}}, std::nullopt},
      {"a name that is an id", {{"project_name", "BBBBBBBB-0000-4000-8000-000000000002"}}, appId},
      {"a tilde folder with a trailing slash", {{"project_name", "~/code/app/"}}, appId},
      {"an absolute folder, not standard", {{"project_name", "/src//./web"}}, webId},
      {"a relative folder names nothing", {{"project_name", "code/app"}}, std::nullopt},
      {"a blank name", {{"project_name", " \t"}}, std::nullopt},
      {"an unknown name", {{"project_name", "Nope"}}, std::nullopt},
      {"no keys", json::object(), std::nullopt},
      {"not an object", json::array({"App"}), std::nullopt},
  };
  // The row's text is printed on failure, since all rows share this one expectation.
  for (const auto& row : cases) EXPECT_EQ(store.projectFromToolArguments(row.arguments), row.id) << row.what;
}

TEST_F(ProjectStoreAddingTest, TheDefaultProjectNeverHides) {
  ProjectStore& store = storeOfThree();
  store.toggleHiddenFromRail(defaultProjectId());
  EXPECT_FALSE(store.project(defaultProjectId())->hiddenFromRail);
  // The update left the record as it was, so no save may be scheduled.
  EXPECT_FALSE(store.savePending());
  store.toggleHiddenFromRail(webId);
  EXPECT_TRUE(store.project(webId)->hiddenFromRail);
  EXPECT_TRUE(store.savePending());
  // A second toggle brings the flag back, which shows that it flips and is not just set.
  store.toggleHiddenFromRail(webId);
  EXPECT_FALSE(store.project(webId)->hiddenFromRail);
}

TEST_F(ProjectStoreAddingTest, AnIconMustDecodeAsAnImage) {
  ProjectStore& store = storeOfThree();
  // The listed path has its blanks on purpose: it matches only if the probe is asked with the
  // untrimmed path.
  const testing::ListedImageFileProbe images({" /icons/app.png\n"});
  const testing::RecordedSystemSound sound;

  const TaskHandle<void> text = store.chooseProjectIcon(appId, "/notes.txt");
  // The check runs as a task, so the queue is pumped until the handle reports the end; looking at
  // the icon earlier would prove nothing.
  ASSERT_TRUE(windows.queue.runUntil([&] { return text.isDone(); }));
  EXPECT_EQ(sound.beeps, 1);
  // A file that fails the check costs one beep and leaves the old icon.
  EXPECT_EQ(store.project(appId)->iconPath, "/old.png");

  const TaskHandle<void> image = store.chooseProjectIcon(appId, " /icons/app.png\n");
  ASSERT_TRUE(windows.queue.runUntil([&] { return image.isDone(); }));
  // Still the one beep from before, so success is silent.
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(store.project(appId)->iconPath, "/icons/app.png");
}

}  // namespace
}  // namespace vorlix
