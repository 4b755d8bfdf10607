/*
 * Drives the saving, restoring and loading of open tabs through real stores over a test folder and
 * compares the result with the JSON on disk. Saves change memory at once but write on a queue, so
 * each test settles the store before it reads the file. Restoring is checked against the chat
 * metas, loading against files planted before a store is made. The last test runs two stores over
 * one folder to stand for two processes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/ChatStoreFixture.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::readFile;
using testing::sessionMeta;
using testing::SessionStoreFolder;
using Tabs = AgentSessionStore::SavedOpenTabs;

std::filesystem::path tabsFile(const SessionStoreFolder& folder) {
  return folder.dataFolder() / "agent" / "open_tabs.json";
}

// No file gives a null JSON value, which differs from every object the tests expect.
nlohmann::json tabsOnDisk(const SessionStoreFolder& folder) {
  const std::optional<std::string> bytes = readFile(tabsFile(folder));
  return bytes ? nlohmann::json::parse(*bytes) : nlohmann::json();
}

// The expected form of one saved entry. With no current chat the key is left out rather than
// written as null, and the first test checks that separately.
nlohmann::json tabsEntry(std::initializer_list<UUID> open, std::optional<UUID> current = std::nullopt) {
  nlohmann::json ids = nlohmann::json::array();
  for (const UUID& id : open) ids.push_back(id.string());
  nlohmann::json value = nlohmann::json::object({{"openSessionIds", ids}});
  if (current) value["currentSessionId"] = current->string();
  return value;
}

void settle(AgentSessionStore& store) { store.waitForPendingWrites(); }

using AgentSessionOpenTabs = testing::ChatStoreFixture;

// The dirty keys outlive the write: each save hands the queue every key this process has changed
// so far, not just the latest one.
TEST_F(AgentSessionOpenTabs, SavesEachProjectUnderItsKeyAndAnEqualValueNotAtAll) {
  const UUID project, a, b;
  store.saveOpenTabs(std::nullopt, {a, b}, b);
  store.saveOpenTabs(project, {a}, std::nullopt);
  settle(store);
  EXPECT_EQ(tabsOnDisk(folder),
            nlohmann::json::object({{"tabs", {{"global", tabsEntry({a, b}, b)}, {project.string(), tabsEntry({a})}}}}));
  EXPECT_FALSE(tabsOnDisk(folder)["tabs"][project.string()].contains("currentSessionId"));
  EXPECT_EQ(store.openTabsDirtyKeys, (std::set<std::string>{"global", project.string()}));

  // What the file holds now shows whether the equal save wrote.
  testing::writeFile(tabsFile(folder), R"({"tabs":{}})");
  // Both values equal what memory holds, so saveOpenTabs returns before it queues a write and the
  // planted empty file stays as it is.
  store.saveOpenTabs(std::nullopt, {a, b}, b);
  store.saveOpenTabs(project, {a}, std::nullopt);
  settle(store);
  EXPECT_EQ(readFile(tabsFile(folder)), R"({"tabs":{}})");
  // Changing the project alone brings both entries back, because the global key is still dirty and
  // is merged into the emptied file along with it.
  store.saveOpenTabs(project, {b, a}, std::nullopt);
  settle(store);
  EXPECT_EQ(tabsOnDisk(folder)["tabs"].size(), 2u) << "every dirty key is written again";
  EXPECT_THAT(folder.reports, IsEmpty());
}

// Restoring drops open ids that are deleted or archived, keeps the order and repeats of the
// others, and gives nothing when none is left. A current chat that is not live falls back to the
// first remaining one: {deleted, a, b} with the deleted chat current restores {a, b} with a
// current.
TEST_F(AgentSessionOpenTabs, RestoresTheLiveChatsOfTheSavedTabs) {
  const AgentSessionMeta live = sessionMeta("a", 1), other = sessionMeta("b", 2),
                         archived = sessionMeta("c", 3, std::nullopt, true);
  const UUID a = live.id, b = other.id, c = archived.id, deleted;
  // Setting the metas directly is enough, as restoring looks at them and not at chat files; the id
  // named deleted is in none of them.
  store.metas.set({live, other, archived});
  const struct {
    const char* name;
    std::vector<UUID> open;
    std::optional<UUID> current;
    std::optional<Tabs> restored;
  } rows[] = {
      {"as saved", {a, b}, b, Tabs{{a, b}, b}},
      {"a deleted current chat", {deleted, a, b}, deleted, Tabs{{a, b}, a}},
      {"an archived current chat", {b, a}, c, Tabs{{b, a}, b}},
      {"deleted and archived open chats dropped", {c, a, deleted}, a, Tabs{{a}, a}},
      {"none left", {c, deleted}, c, std::nullopt},
      {"an empty list", {}, std::nullopt, std::nullopt},
      {"a live current chat outside the open ones", {a}, b, Tabs{{a}, b}},
      {"no current chat", {b, a}, std::nullopt, Tabs{{b, a}, b}},
      {"a repeated id", {a, b, a}, a, Tabs{{a, b, a}, a}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new project for each row keeps the rows from seeing one another's tabs.
    const UUID project;
    store.saveOpenTabs(project, row.open, row.current);
    EXPECT_EQ(store.restoreOpenTabs(project), row.restored);
  }
  EXPECT_EQ(store.restoreOpenTabs(UUID()), std::nullopt) << "a project that saved nothing";
  store.saveOpenTabs(std::nullopt, {b}, b);
  EXPECT_EQ(store.restoreOpenTabs(std::nullopt), (Tabs{{b}, b}));
  settle(store);
}

// Each row plants a file, makes a store over it and then saves one project. It checks how many
// entries were loaded, that the load left the bytes alone, and which keys the file has after the
// save.
TEST_F(AgentSessionOpenTabs, ReadsTheFileOnceAndReplacesOneItDoesNotDecode) {
  const UUID kept, mine, chat;
  const std::string valid = nlohmann::json::object({{"tabs", {{kept.string(), tabsEntry({chat})}}}}).dump();
  const struct {
    const char* name;
    std::optional<std::string> file;
    // Counts entries and not open chats, so a global entry with an empty list still loads as 1.
    std::size_t loaded;
    std::vector<std::string> reports;
    // The keys after this process saved `mine`.
    std::set<std::string> written;
  } rows[] = {
      {"no file", std::nullopt, 0, {}, {mine.string()}},
      {"a valid file", valid, 1, {}, {kept.string(), mine.string()}},
      {"a null current chat", R"({"tabs":{"global":{"openSessionIds":[],"currentSessionId":null}}})", 1, {},
       {"global", mine.string()}},
      {"no tabs", R"({"open":{}})", 0, {"open_tabs.json decode"}, {mine.string()}},
      {"an entry without open ids", R"({"tabs":{"global":{"currentSessionId":null}}})", 0,
       {"open_tabs.json decode"}, {mine.string()}},
      {"not JSON", "tabs", 0, {"open_tabs.json decode"}, {mine.string()}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder rowFolder;
    if (row.file) {
      std::filesystem::create_directories(tabsFile(rowFolder).parent_path());
      testing::writeFile(tabsFile(rowFolder), *row.file);
    }
    AgentSessionStore store = rowFolder.makeStore();
    EXPECT_EQ(store.openTabs.tabs.size(), row.loaded);
    EXPECT_EQ(rowFolder.reports, row.reports);
    EXPECT_EQ(readFile(tabsFile(rowFolder)), row.file) << "loading never writes";
    store.saveOpenTabs(mine, {chat}, chat);
    settle(store);
    std::set<std::string> keys;
    const nlohmann::json written = tabsOnDisk(rowFolder);
    for (const auto& [key, _] : written["tabs"].items()) keys.insert(key);
    EXPECT_EQ(keys, row.written);
    // A file that does not decode is reported once by the load and once more when the save reads
    // it to merge, hence twice the row's reports; for a good file both sides are 0.
    EXPECT_EQ(rowFolder.reports.size(), 2 * row.reports.size()) << "the write reports what it could not merge";
  }
}

TEST_F(AgentSessionOpenTabs, TwoProcessesKeepEachOthersProjects) {
  AgentSessionStore& first = store;
  // Made before the first save, so neither store ever loads the other's project; what survives
  // does so through the merge on write.
  AgentSessionStore second = folder.makeStore();
  const UUID one, two, chat;
  first.saveOpenTabs(one, {chat}, chat);
  settle(first);
  second.saveOpenTabs(two, {chat}, std::nullopt);
  settle(second);
  // An empty list is a value like another: the entry for this project stays with no ids instead of
  // vanishing, and the other store's project is still there after the write.
  first.saveOpenTabs(one, {}, std::nullopt);
  settle(first);
  EXPECT_EQ(tabsOnDisk(folder), nlohmann::json::object({{"tabs", {{one.string(), tabsEntry({})},
                                                                  {two.string(), tabsEntry({chat})}}}}));
  EXPECT_TRUE(std::filesystem::exists(folder.dataFolder() / "agent" / "open_tabs.json.lock"));
}

}  // namespace
}  // namespace vorlix
