/*
 * Exercises a store of named memory entries, each global or of one project, against a real
 * memory.json in a folder made for the test. A store reads its file while it is constructed, so a
 * test puts the bytes in place first, then makes the store, changes it, and compares the entries
 * in memory with those decoded from disk. MemoryFolder ties these steps together and lets the
 * tests count writes, which shows that a change is saved once and that a call changing nothing is
 * not saved at all.
 */
#include "agent/model/AgentMemoryStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/model/AgentMemoryRemovalStep.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/RecordedFileWrites.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::minuteDate;
using testing::RecordedFileWrites;
using testing::SessionStoreFolder;

const UUID project_a = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID project_b = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");

// Both times are the same whole minute, so one number decides how entries sort, and an entry comes
// back from the file equal to the one written.
AgentMemoryEntry memory(std::string name, int minute, std::optional<UUID> projectId = std::nullopt) {
  AgentMemoryEntry entry;
  entry.name = std::move(name);
  entry.description = "about it";
  entry.body = "the body";
  entry.projectId = projectId;
  entry.createdAt = entry.updatedAt = minuteDate(minute);
  return entry;
}

std::vector<std::string> namesOf(const std::vector<AgentMemoryEntry>& entries) {
  std::vector<std::string> names;
  for (const AgentMemoryEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// A data folder of its own, a memory store made in it and the writes of
// that store's file.
struct MemoryFolder {
  SessionStoreFolder folder;
  RecordedFileWrites writes;
  // Declared last and so destroyed first, while the folder and the recorder still exist. Optional
  // because the file has to be in place before the store is constructed.
  std::optional<AgentMemoryStore> store;

  std::filesystem::path memoryFile() const { return folder.dataFolder() / "agent" / "memory.json"; }
  void writeMemory(std::string_view bytes) const {
    std::filesystem::create_directories(memoryFile().parent_path());
    testing::writeFile(memoryFile(), bytes);
  }
  // An empty list writes no file at all, not "[]", so the store starts without one. The entries go
  // to disk before emplace, because the constructor does the loading. A second call would replace
  // the store and end the life of the one returned before.
  AgentMemoryStore& makeStore(const std::vector<AgentMemoryEntry>& entries = {}) {
    if (!entries.empty()) writeMemory(*sharedISO8601Encoder.encode(entries));
    writes.watch(store.emplace(folder.environment()).fileStore);
    return *store;
  }
  // The entries as the file holds them now.
  std::vector<AgentMemoryEntry> onDisk() {
    // Comes before the read because a save is only queued; the result itself is not needed here.
    // The file then has to exist and decode, since both results are dereferenced.
    writes.writes();
    return *sharedISO8601Decoder.decode<std::vector<AgentMemoryEntry>>(*testing::readFile(memoryFile()));
  }
};

// Encodes a sound entry the way the store does and parses it back, so a test can spoil one key and
// leave the others valid; a failure to decode is then due to that key alone.
nlohmann::json storedEntry(const std::string& name) {
  return nlohmann::json::parse(*sharedISO8601Encoder.encode(memory(name, 1)));
}

TEST(AgentMemoryStore, LoadsItsFileOnceAndKeepsAsideOneThatDoesNotDecode) {
  nlohmann::json undescribed = storedEntry("undescribed");
  undescribed.erase("description");
  nlohmann::json unknownType = storedEntry("unknown type");
  unknownType["type"] = "note";
  nlohmann::json fraction = storedEntry("fraction");
  fraction["updatedAt"] = "2024-05-01T12:01:00.500Z";
  nlohmann::json nullProject = storedEntry("null project");
  nullProject["projectId"] = nullptr;
  nlohmann::json plainWithMore = storedEntry("plain");
  plainWithMore["more"] = 1;
  nlohmann::json ofProject = storedEntry("of a project");
  ofProject["projectId"] = project_a.string();
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> names;
    bool undecodable;
  } rows[] = {
      {"no file", std::nullopt, {}, false},
      {"an empty list", "[]", {}, false},
      {"entries in stored order, a null project as none, unknown keys ignored",
       nlohmann::json::array({ofProject, nullProject, plainWithMore})
           .dump(),
       {"of a project", "null project", "plain"},
       false},
      {"one entry without a description", nlohmann::json::array({storedEntry("kept"), undescribed}).dump(), {}, true},
      {"an unknown type", nlohmann::json::array({unknownType}).dump(), {}, true},
      {"a date with a fraction of a second", nlohmann::json::array({fraction}).dump(), {}, true},
      {"not JSON", "[{", {}, true},
      {"an object, not a list", storedEntry("alone").dump(), {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFolder memoryFolder;
    if (row.file) memoryFolder.writeMemory(*row.file);
    const AgentMemoryStore store(memoryFolder.folder.environment());
    // A list is taken whole or not at all: beside the entry without a description stands a valid
    // "kept", and still no name is expected.
    EXPECT_EQ(namesOf(store.entries.get()), row.names);
    if (row.undecodable) {
      EXPECT_THAT(memoryFolder.folder.reports, ElementsAre("memory.json decode", "agent-memory kept aside"));
      const std::vector<std::string> backups = memoryFolder.folder.backups();
      ASSERT_EQ(backups.size(), 1U);
      EXPECT_TRUE(backups[0].starts_with("agent-memory-decode-failure-")) << backups[0];
      EXPECT_EQ(testing::readFile(memoryFolder.folder.dataFolder() / "backups" / backups[0]), row.file);
    } else {
      EXPECT_THAT(memoryFolder.folder.reports, IsEmpty());
      EXPECT_THAT(memoryFolder.folder.backups(), IsEmpty());
    }
    // Without a file both sides have no value, so for that row the check shows that loading
    // creates none.
    EXPECT_EQ(testing::readFile(memoryFolder.memoryFile()), row.file) << "the load leaves the file as it is";
  }
}

TEST(AgentMemoryStore, WithoutAFileTheFirstChangeWritesTheFileCompactAndWhole) {
  MemoryFolder memoryFolder;
  AgentMemoryStore& store = memoryFolder.makeStore();
  EXPECT_TRUE(std::filesystem::is_directory(memoryFolder.memoryFile().parent_path()));
  EXPECT_FALSE(std::filesystem::exists(memoryFolder.memoryFile()));
  const std::vector<AgentMemoryEntry> list = {memory("first", 1, project_a), memory("second", 2)};
  store.entries.set(list);
  store.scheduleSave();
  EXPECT_EQ(memoryFolder.onDisk(), list);
  // Read only after onDisk, which has already asked the recorder for the queued write.
  const std::optional<std::string> bytes = testing::readFile(memoryFolder.memoryFile());
  EXPECT_EQ(bytes->find('\n'), std::string::npos) << *bytes;
  EXPECT_EQ(nlohmann::json::parse(*bytes)[1].contains("projectId"), false) << "a global entry has no project key";
  EXPECT_THAT(memoryFolder.folder.reports, IsEmpty());
}

TEST(AgentMemoryStore, AProjectSeesItsOwnAndTheGlobalEntriesNewestFirst) {
  MemoryFolder memoryFolder;
  // The minutes run 1, 5, 3, 7, 5, so stored order and time order differ. For project_a the entry
  // of project_b at minute 3 drops out and the rest sort to 7, 5, 5, 1, where the two at 5 stay as
  // stored.
  const AgentMemoryStore& store = memoryFolder.makeStore({memory("global old", 1), memory("a first", 5, project_a),
                                                         memory("b", 3, project_b), memory("global new", 7),
                                                         memory("a same time", 5, project_a)});
  const struct {
    const char* name;
    std::optional<UUID> project;
    std::vector<std::string> names;
  } rows[] = {
      {"no project sees the global entries only", std::nullopt, {"global new", "global old"}},
      {"equal times keep their stored order", project_a, {"global new", "a first", "a same time", "global old"}},
      {"another project", project_b, {"global new", "b", "global old"}},
      {"a project without entries", UUID(), {"global new", "global old"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(namesOf(store.visibleEntries(row.project)), row.names);
  }
}

TEST(AgentMemoryStore, FindsAnEntryByItsTrimmedNameInExactlyOneScope) {
  MemoryFolder memoryFolder;
  const AgentMemoryStore& store = memoryFolder.makeStore({memory("role", 1), memory("role", 2, project_a),
                                                         memory("tool", 3, project_a), memory("style", 4)});
  // Two entries are named "role", so the rows expect whole entries taken from this list, not
  // names, to tell the global one at index 0 from the project's at index 1.
  const std::vector<AgentMemoryEntry>& list = store.entries.get();
  const struct {
    const char* name;
    std::string named;
    std::optional<UUID> project;
    std::optional<AgentMemoryEntry> found;
  } rows[] = {
      {"blanks and a line break around the name", "  role\n", std::nullopt, list[0]},
      {"the project's own entry, not the global one", "role", project_a, list[1]},
      {"another letter case", "Role", std::nullopt, std::nullopt},
      {"a project entry is not found without the project", "tool", std::nullopt, std::nullopt},
      {"a global entry is not found for a project", "style", project_a, std::nullopt},
      {"another project", "tool", project_b, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Lookup does not fall back from a project to the global entries: "style" is global, and
    // asking for it with project_a finds nothing, although visibleEntries lists global entries for
    // a project.
    EXPECT_EQ(store.entry(row.named, row.project), row.found);
  }
}

TEST(AgentMemoryStore, RemovesEveryEntryOfANameInOneScopeWithOneSave) {
  MemoryFolder memoryFolder;
  AgentMemoryStore& store = memoryFolder.makeStore(
      {memory("dup", 1), memory("dup", 2, project_a), memory("other", 3), memory("dup", 4)});
  // The name is trimmed, then both global entries called "dup", at minutes 1 and 4, go together;
  // the one of project_a and "other" stay, so four entries become two with a single write.
  EXPECT_TRUE(store.remove(" dup", std::nullopt));
  EXPECT_EQ(namesOf(store.entries.get()), (std::vector<std::string>{"dup", "other"}));
  // The name alone would not show which "dup" was left.
  EXPECT_EQ(store.entries.get()[0].projectId, project_a);
  EXPECT_EQ(memoryFolder.writes.count(), 1U);
  EXPECT_EQ(memoryFolder.onDisk(), store.entries.get());

  EXPECT_FALSE(store.remove("dup", project_b));
  EXPECT_FALSE(store.remove("Other", std::nullopt));
  EXPECT_EQ(memoryFolder.writes.count(), 1U) << "nothing removed, nothing written";
}

TEST(AgentMemoryStore, ARemovedProjectsEntriesGoOrBecomeGlobalWithTheirTimes) {
  const std::vector<AgentMemoryEntry> stored = {memory("a1", 1, project_a), memory("g", 2), memory("b", 3, project_b),
                                                memory("a2", 4, project_a)};
  // Indexes 0 and 3 are the entries of project_a. Only their project changes, so comparing whole
  // lists also proves that order and both times are kept.
  std::vector<AgentMemoryEntry> detached = stored;
  detached[0].projectId = detached[3].projectId = std::nullopt;
  const struct {
    const char* name;
    bool deleteHistory;
    UUID project;
    std::vector<AgentMemoryEntry> after;
  } rows[] = {
      {"deleting the history removes the project's entries", true, project_a, {stored[1], stored[2]}},
      {"keeping it makes them global, their update times kept", false, project_a, detached},
      {"a project with no entries of its own changes nothing", false, UUID(), stored},
      {"nor does deleting one", true, UUID(), stored},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFolder memoryFolder;
    AgentMemoryStore& store = memoryFolder.makeStore(stored);
    ProjectRemoval removal;
    // The step gets the store through this callable, which refers to the one in memoryFolder; that
    // has to outlive the removal, and does, being declared first.
    installAgentMemoryRemovalStep(removal, [&store]() -> AgentMemoryStore& { return store; });
    removal.run(row.project, row.deleteHistory, [] {});
    EXPECT_EQ(store.entries.get(), row.after);
    const bool changed = row.after != stored;
    EXPECT_EQ(memoryFolder.writes.count(), changed ? 1U : 0U);
    if (changed) {
      EXPECT_EQ(memoryFolder.onDisk(), row.after);
    }
  }
}

TEST(AgentMemoryStore, ASavedFractionOfASecondIsLostOnTheWayBack) {
  MemoryFolder memoryFolder;
  AgentMemoryStore& store = memoryFolder.makeStore();
  AgentMemoryEntry entry = memory("precise", 1);
  // Three quarters of a second tells cutting from rounding: rounded, the time would come back a
  // second later, not as minuteDate(1).
  entry.createdAt = Date::fromSecondsSince1970(minuteDate(1).secondsSince1970() + 0.75);
  store.entries.set({entry});
  store.scheduleSave();
  // The second store reads the file in its constructor, so the queued write has to be dealt with
  // before.
  memoryFolder.writes.writes();
  const AgentMemoryStore loaded(memoryFolder.folder.environment());
  ASSERT_EQ(loaded.entries.get().size(), 1U);
  EXPECT_EQ(loaded.entries.get()[0].createdAt, minuteDate(1));
  EXPECT_NE(loaded.entries.get()[0], entry);
}

}  // namespace
}  // namespace vorlix
