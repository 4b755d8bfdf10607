/*
 * Checks how the store layers a project's settings over the global ones and how it loads, merges
 * and saves them in projects.json. Tests mostly go through the fixture's edit helper, which reads
 * the effective settings, changes them and hands them back, so the store can tell which fields the
 * project changed. The results are then read from the store's own maps and key sets, or from the
 * JSON on disk. A disk check has to come after waitForPendingWrites, and a failed write shows in
 * the key sets only after the main queue has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testing::SessionStoreFolder;

const UUID projectA = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID projectB = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");

// Parsing the encoder's output lets tests compare JSON values, so key order and spacing in the
// text do not matter. The encode is expected to succeed, as its result is dereferenced unchecked.
json encoded(const ProjectAgentSettings& settings) { return json::parse(*sharedISO8601Encoder.encode(settings)); }

// Works on its own copy, so a test can file one record under several projects without changing the
// original.
ProjectAgentSettings withProject(ProjectAgentSettings settings, const UUID& id) {
  settings.projectId = id;
  return settings;
}

AgentApprovalRule rule(const char* tool) {
  AgentApprovalRule made;
  made.tool = tool;
  made.allow = true;
  return made;
}

// Fails the first `failures` writes of agent/projects.json.
AgentSessionStore::FileWriter failingProjectsWrites(int& failures) {
  // The counter is held by reference and must outlive each write made through this function. The
  // name is tested first, so writes of other files do not use up a failure. With 1, the first
  // projects.json write sees 1 and fails, the second sees 0 and goes through.
  return [&failures](const std::filesystem::path& url, std::string_view bytes) -> Expected<void> {
    if (url.filename() == "projects.json" && failures-- > 0) {
      return std::unexpected(AppError{.domain = "test", .code = 28, .message = "disk full"});
    }
    return writeFileAtomically(url, bytes);
  };
}

// The queue is declared before the folder, so it is built first and destroyed last. A test in this
// fixture makes its own store, which lets it put a projects.json in place before the load.
struct ProjectSettingsFixture : ::testing::Test {
  testing::ManualMainQueue queue;
  SessionStoreFolder folder;

  std::filesystem::path projectsFile() const { return folder.dataFolder() / "agent" / "projects.json"; }
  // Creates the agent folder first, since no store may have run yet. To test a load, call this
  // before makeStore; to play another process, call it after waitForPendingWrites, or a running
  // save could cross it.
  void writeProjects(std::string_view bytes) const {
    std::filesystem::create_directories(projectsFile().parent_path());
    testing::writeFile(projectsFile(), bytes);
  }
  // The cast picks the overload for bytes, as a plain std::string would convert to json just as
  // well. The dumped text lives until the call returns, so the view stays valid.
  void writeProjects(const json& value) const { writeProjects(std::string_view(value.dump())); }
  // Without a file this gives JSON null, on which a lookup finds nothing, so a test fails on its
  // expectation and not on a parse error. Each call reads the file anew; a value kept in a
  // variable does not follow later saves.
  json projectsOnDisk() const { return json::parse(testing::readFile(projectsFile()).value_or("null")); }
  // Settings as stored, for files written by hand.
  static json stored(ProjectAgentSettings settings, const UUID& id) { return encoded(withProject(settings, id)); }

  // Changes one thing of the effective settings and updates with them.
  template <class Edit>
  static void edit(AgentSessionStore& store, const std::optional<UUID>& id, Edit change) {
    // Starts from the effective settings and not from the stored record, so fields the edit leaves
    // alone go back as they were read and do not count as changes. The projectId in them tells the
    // update whom it is for; none means the global settings.
    ProjectAgentSettings settings = store.projectSettings(id);
    change(settings);
    store.updateProjectSettings(settings);
  }
};

// The store is built with the fixture, before a test body can write a file, so it starts from an
// empty folder. The destructor waits for its writes while the folder still exists.
struct ProjectSettingsInMemory : ProjectSettingsFixture {
  AgentSessionStore store = folder.makeStore();
  ~ProjectSettingsInMemory() override { store.waitForPendingWrites(); }

  // Throws when the project has no owned set at all, so an empty result proves that a set exists
  // and holds nothing. The names come in the set's order, which is alphabetical, not in the order
  // of the edits.
  std::vector<std::string> owned(const UUID& id) const {
    const auto& names = store.ownedFieldsByProject.at(id);
    return {names.begin(), names.end()};
  }
};

TEST_F(ProjectSettingsInMemory, ComposesTheFourCases) {
  edit(store, std::nullopt, [](ProjectAgentSettings& global) {
    global.approvalRules = {rule("write_file")};
    global.autoApprove = true;
    global.gitLogCount = 3;
  });
  EXPECT_THAT(store.projectSettings(std::nullopt).approvalRules, SizeIs(1));
  EXPECT_EQ(store.projectSettings(std::nullopt).autoApprove, true);

  // A project without a record takes gitLogCount 3 from the global settings, but neither the
  // approval rules nor autoApprove: what is approved globally does not carry over to a project.
  const ProjectAgentSettings fresh = store.projectSettings(projectA);
  EXPECT_EQ(fresh.projectId, projectA);
  EXPECT_THAT(fresh.approvalRules, IsEmpty());
  EXPECT_EQ(fresh.autoApprove, std::nullopt);
  EXPECT_EQ(fresh.gitLogCount, 3);

  // Its first update with exactly what it read owns nothing, and it keeps
  // following the global settings.
  store.updateProjectSettings(fresh);
  EXPECT_THAT(owned(projectA), IsEmpty());
  edit(store, std::nullopt, [](ProjectAgentSettings& global) { global.gitLogCount = 4; });
  EXPECT_EQ(store.projectSettings(projectA).gitLogCount, 4);
}

TEST_F(ProjectSettingsInMemory, AProjectOwnsWhatItChangesAndFollowsTheRest) {
  // Of all the fields handed back, just costCapUSD differs from what was read, so it alone becomes
  // owned.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.costCapUSD = 9; });
  EXPECT_THAT(owned(projectA), ElementsAre("costCapUSD"));
  edit(store, std::nullopt, [](ProjectAgentSettings& global) {
    global.mode = AgentMode::observe;
    global.costCapUSD = 1;
  });
  // The global edit set mode to observe and the cap to 1. The project takes the mode, which it
  // does not own, and keeps its own cap of 9.
  EXPECT_EQ(store.projectSettings(projectA).mode, AgentMode::observe);
  EXPECT_EQ(store.projectSettings(projectA).costCapUSD, 9);

  // Back to the global value: still owned, so the next global change does
  // not reach it.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.costCapUSD = 1; });
  // The project's cap now equals the global 1. Had the equal value ended the ownership, the
  // project would read 2 after this edit.
  edit(store, std::nullopt, [](ProjectAgentSettings& global) { global.costCapUSD = 2; });
  EXPECT_EQ(store.projectSettings(projectA).costCapUSD, 1);
  // Ownership adds up over updates: mode joins costCapUSD, although this edit left the cap alone.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.mode = AgentMode::dryRun; });
  EXPECT_THAT(owned(projectA), ElementsAre("costCapUSD", "mode"));
}

TEST_F(ProjectSettingsInMemory, OptionalFieldsNotOwnedAreNotStored) {
  const AgentModel sonnet = AgentModel::fromStorageKey("claude-sonnet-4-6");
  edit(store, std::nullopt, [&](ProjectAgentSettings& global) {
    global.defaultModel = sonnet;
    global.toolModelOverride = sonnet;
  });
  // Clearing an optional that is set globally is a change, so the project owns the empty override.
  // A new display name on the same model is not a change, so defaultModel stays unowned. The arrow
  // needs the model the global edit has just set.
  edit(store, projectA, [](ProjectAgentSettings& settings) {
    settings.toolModelOverride = std::nullopt;
    settings.defaultModel->displayName = "Renamed";
  });
  EXPECT_THAT(owned(projectA), ElementsAre("toolModelOverride"));
  // The stored record leaves the unowned optional empty, so the global model does not get frozen
  // into it. gitLogCount is not optional and holds 20 although the project does not own it.
  const ProjectAgentSettings& kept = store.storedProjectSettings.get().at(projectA);
  EXPECT_EQ(kept.defaultModel, std::nullopt);
  EXPECT_EQ(kept.gitLogCount, 20);
  const ProjectAgentSettings effective = store.projectSettings(projectA);
  // An owned empty value wins over the global sonnet, while the unowned model comes from the
  // global settings.
  EXPECT_EQ(effective.toolModelOverride, std::nullopt);
  EXPECT_EQ(effective.defaultModel, sonnet);
}

TEST_F(ProjectSettingsInMemory, ApprovalRulesAreOwnedOnceNotEmpty) {
  // An update that changes nothing still gives the project an owned set, an empty one. The rules
  // are owned only once the next edit puts one in.
  edit(store, projectA, [](ProjectAgentSettings&) {});
  EXPECT_THAT(owned(projectA), IsEmpty());
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.approvalRules = {rule("bash")}; });
  EXPECT_THAT(owned(projectA), ElementsAre("approvalRules"));
  edit(store, projectB, [](ProjectAgentSettings& settings) {
    settings.allowedTools = {"grep"};
    settings.mode = AgentMode::observe;
    settings.approvalRules = {rule("bash")};
  });
  store.waitForPendingWrites();
  // The edit set the tools, the mode and then the rules; the file lists the names alphabetically,
  // so the same set gives the same JSON.
  EXPECT_EQ(projectsOnDisk()["ownedFields"][projectB.string()], json::parse(R"(["allowedTools","approvalRules","mode"])"));
}

// A record with no ownedFields entry counts as a whole: each field is read from it and none
// follows the global settings.
TEST_F(ProjectSettingsInMemory, AWholeRecordProjectKeepsItsRecord) {
  ProjectAgentSettings record;
  record.costCapUSD = 7;
  writeProjects(json::object({{"global", encoded({})}, {"byProject", {{projectA.string(), stored(record, projectA)}}}}));
  // A second store on the same folder is needed, because the fixture's own was built before this
  // file was written.
  AgentSessionStore loaded = folder.makeStore();
  EXPECT_EQ(loaded.projectSettings(projectA), withProject(record, projectA));
  edit(loaded, std::nullopt, [](ProjectAgentSettings& global) { global.gitLogCount = 2; });
  // The record's own 20 stands against the new global 2. The edit after it changes the record but
  // creates no owned set, as that would turn the other fields, such as the cap of 7, into
  // followers of the global settings.
  EXPECT_EQ(loaded.projectSettings(projectA).gitLogCount, 20);
  edit(loaded, projectA, [](ProjectAgentSettings& settings) { settings.defaultModel = AgentModel::fromStorageKey("gpt-4o"); });
  EXPECT_FALSE(loaded.ownedFieldsByProject.contains(projectA));
  EXPECT_EQ(loaded.storedProjectSettings.get().at(projectA).costCapUSD, 7);
  loaded.waitForPendingWrites();
}

// A record filed under one project that names another, or none, still
// reads as the project asked for, so that updating with it changes that
// project and never the global settings.
TEST_F(ProjectSettingsFixture, EffectiveSettingsCarryTheAskedProject) {
  ProjectAgentSettings foreign;
  foreign.costCapUSD = 7;
  json record = encoded(foreign);
  // Covers both ways of reading a project: projectA's record names no project and has no owned
  // set, so it is read whole; projectB's names projectA and owns its cap.
  writeProjects(json::object({{"global", encoded({})},
                              {"byProject", {{projectA.string(), record}, {projectB.string(), stored(foreign, projectA)}}},
                              {"ownedFields", {{projectB.string(), json::array({"costCapUSD"})}}}}));
  AgentSessionStore store = folder.makeStore();
  for (const UUID& id : {projectA, projectB}) {
    SCOPED_TRACE(id.string());
    EXPECT_EQ(store.projectSettings(id).projectId, id);
    EXPECT_EQ(store.projectSettings(id).costCapUSD, 7);
  }
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.costCapUSD = 8; });
  // 5 is the default cap. Settings read without a projectId would have sent the 8 here instead of
  // to projectA.
  EXPECT_EQ(store.globalSettings.get().costCapUSD, 5);
  store.waitForPendingWrites();
}

TEST_F(ProjectSettingsFixture, OwnershipRulesOfTheLoad) {
  ProjectAgentSettings record;
  record.approvalRules = {rule("bash")};
  record.costCapUSD = 3;
  // Both records hold a rule and a cap of 3, but each project owns a different field. The last two
  // owned entries belong to an id without a record and to a key that is no id.
  writeProjects(json::object({{"global", encoded({})},
                              {"byProject", {{projectA.string(), stored(record, projectA)},
                                             {projectB.string(), stored(record, projectB)}}},
                              {"ownedFields", {{projectA.string(), json::array({"costCapUSD", "futureField"})},
                                               {projectB.string(), json::array({"approvalRules"})},
                                               {UUID().string(), json::array({"mode"})},
                                               {"not-an-id", json::array({"mode"})}}}}));
  AgentSessionStore store = folder.makeStore();
  // Only owned sets with a record behind them are loaded, so two of the four entries remain.
  EXPECT_EQ(store.ownedFieldsByProject.size(), 2u);
  // projectA does not own the rules, so the one in its record is ignored; projectB owns them and
  // shows it.
  EXPECT_THAT(store.projectSettings(projectA).approvalRules, IsEmpty());
  EXPECT_THAT(store.projectSettings(projectB).approvalRules, SizeIs(1));
  EXPECT_EQ(store.projectSettings(projectA).costCapUSD, 3);

  // The unknown name is kept through an update and the save, and changes
  // nothing.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 1; });
  EXPECT_EQ(store.projectSettings(projectA).mode, AgentMode::full);
  store.waitForPendingWrites();
  EXPECT_EQ(projectsOnDisk()["ownedFields"][projectA.string()],
            json::parse(R"(["costCapUSD","futureField","gitLogCount"])"));
  // Unknown field names and dropped owned entries are not decode failures, so nothing is reported.
  EXPECT_THAT(folder.reports, IsEmpty());
}

// A missing file is a normal start and gives no report. The first save writes all three top-level
// keys, with empty objects for the two that have nothing.
TEST_F(ProjectSettingsFixture, NoFileStartsFromTheDefaultsAndWritesAll) {
  AgentSessionStore store = folder.makeStore();
  EXPECT_EQ(store.globalSettings.get(), ProjectAgentSettings{});
  EXPECT_THAT(store.storedProjectSettings.get(), IsEmpty());
  edit(store, std::nullopt, [](ProjectAgentSettings& global) { global.gitLogCount = 2; });
  store.waitForPendingWrites();
  EXPECT_EQ(projectsOnDisk(), json::object({{"global", encoded(store.globalSettings.get())},
                                            {"byProject", json::object()},
                                            {"ownedFields", json::object()}}));
  EXPECT_THAT(folder.reports, IsEmpty());
}

TEST_F(ProjectSettingsFixture, AnUndecodableEntryIsNeverOverwritten) {
  // No mode has this name, so the entry fails to decode. Only its key is set aside; projectB
  // beside it loads as usual.
  const json bad = json::object({{"mode", "everything"}});
  ProjectAgentSettings record;
  record.costCapUSD = 3;
  writeProjects(json::object({{"global", encoded({})},
                              {"byProject", {{projectA.string(), bad}, {projectB.string(), stored(record, projectB)}}}}));
  AgentSessionStore store = folder.makeStore();
  EXPECT_EQ(store.undecodableProjectSettingsKeys, std::set<std::string>{projectA.string()});
  EXPECT_EQ(store.projectSettings(projectB).costCapUSD, 3);
  // The update for projectA takes effect in memory, where the cap reads 8, but the save leaves its
  // entry on disk as it was and writes no owned set that would not fit it. projectB's 9 is saved
  // by the same path.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.costCapUSD = 8; });
  edit(store, projectB, [](ProjectAgentSettings& settings) { settings.costCapUSD = 9; });
  store.waitForPendingWrites();
  json disk = projectsOnDisk();
  EXPECT_EQ(disk["byProject"][projectA.string()], bad);
  EXPECT_FALSE(disk["ownedFields"].contains(projectA.string()));
  EXPECT_EQ(disk["byProject"][projectB.string()]["costCapUSD"], 9);
  EXPECT_EQ(store.projectSettings(projectA).costCapUSD, 8);
  EXPECT_THAT(folder.reports, IsEmpty());
  // The unreadable entry stays in the file itself, so there is no need for a backup copy.
  EXPECT_THAT(folder.backups(), IsEmpty());

  // A removal is written even for such a key.
  EXPECT_TRUE(store.removeProjectSettings(projectA));
  // A removal is only recorded in memory; it takes a save to carry it to the file.
  store.saveProjectSettings();
  store.waitForPendingWrites();
  EXPECT_FALSE(projectsOnDisk()["byProject"].contains(projectA.string()));
}

TEST_F(ProjectSettingsFixture, AnUndecodableGlobalKeepsItsDefaults) {
  const json bad = json::object({{"costCapUSD", "lots"}});
  // projectB's record makes this file usable, so it is merged into. A bad global with no project
  // beside it is treated as an unusable file instead.
  writeProjects(json::object({{"global", bad}, {"byProject", {{projectB.string(), stored({}, projectB)}}}}));
  AgentSessionStore store = folder.makeStore();
  EXPECT_EQ(store.globalSettings.get(), ProjectAgentSettings{});
  // The global entry shares the set with the project ids, under its own key.
  EXPECT_EQ(store.undecodableProjectSettingsKeys, std::set<std::string>{"global"});
  edit(store, std::nullopt, [](ProjectAgentSettings& global) { global.gitLogCount = 2; });
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 5; });
  store.waitForPendingWrites();
  json disk = projectsOnDisk();
  // The global edit to 2 stays in memory only, while projects can still be saved around the bad
  // entry.
  EXPECT_EQ(disk["global"], bad);
  EXPECT_EQ(disk["byProject"][projectA.string()]["gitLogCount"], 5);
  EXPECT_TRUE(disk["byProject"].contains(projectB.string()));
}

// Bytes that give neither global settings nor a project are copied aside
// and reported; the first save then writes the whole snapshot.
TEST_F(ProjectSettingsFixture, UnusableFilesAreBackedUpAndReplaced) {
  const struct {
    const char* name;
    const char* bytes;
  } rows[] = {
      {"an empty object", "{}"},
      {"not JSON", R"({"global": )"},
      {"a list", "[1, 2]"},
      {"a bad global alone", R"({"global": 7, "byProject": []})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a folder of its own, so its reports and backups can be counted from zero and
    // its store does not find the file an earlier row saved.
    testing::ManualMainQueue rowQueue;
    SessionStoreFolder rowFolder;
    std::filesystem::create_directories(rowFolder.dataFolder() / "agent");
    testing::writeFile(rowFolder.dataFolder() / "agent" / "projects.json", row.bytes);
    AgentSessionStore store = rowFolder.makeStore();
    EXPECT_EQ(store.globalSettings.get(), ProjectAgentSettings{});
    // Two reports in this order: the copy is made first, then the decode failure is reported.
    EXPECT_THAT(rowFolder.reports, ElementsAre("agent-projects kept aside", "agent/projects.json decode"));
    ASSERT_THAT(rowFolder.backups(), SizeIs(1));
    EXPECT_TRUE(rowFolder.backups()[0].starts_with("agent-projects-decode-failure-"));
    EXPECT_EQ(testing::readFile(rowFolder.dataFolder() / "backups" / rowFolder.backups()[0]), row.bytes);
    edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 5; });
    store.waitForPendingWrites();
    json disk = json::parse(*testing::readFile(rowFolder.dataFolder() / "agent" / "projects.json"));
    // Only projectA was edited, yet the global defaults are on disk too. A merge of changed keys
    // alone would have left them out.
    EXPECT_EQ(disk["global"], encoded({}));
    EXPECT_EQ(disk["byProject"][projectA.string()]["gitLogCount"], 5);
    EXPECT_EQ(disk["ownedFields"][projectA.string()], json::array({"gitLogCount"}));
  }
}

TEST_F(ProjectSettingsFixture, AFileWithoutGlobalGetsOurs) {
  // One decodable project is enough to make the file usable, so no backup or report follows.
  writeProjects(json::object({{"byProject", {{projectB.string(), stored({}, projectB)}}}, {"other", 1}}));
  AgentSessionStore store = folder.makeStore();
  EXPECT_TRUE(store.storedProjectSettings.get().contains(projectB));
  EXPECT_THAT(folder.reports, IsEmpty());
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 5; });
  store.waitForPendingWrites();
  json disk = projectsOnDisk();
  // A save adds the global settings when the file has none, even if they did not change. Of the
  // top level only the known keys are written back, so "other" is lost.
  EXPECT_EQ(disk["global"], encoded({}));
  EXPECT_FALSE(disk.contains("other"));
  EXPECT_TRUE(disk["byProject"].contains(projectB.string()));
}

TEST_F(ProjectSettingsFixture, KeepsWhatAnotherProcessWroteMeanwhile) {
  AgentSessionStore store = folder.makeStore();
  edit(store, projectB, [](ProjectAgentSettings& settings) { settings.gitLogCount = 1; });
  // The first save must be done before the file is changed by hand, or it could overwrite that
  // change.
  store.waitForPendingWrites();
  json disk = projectsOnDisk();
  disk["byProject"][projectB.string()]["gitLogCount"] = 2;
  disk["byProject"]["not-an-id"] = "kept";
  writeProjects(disk);
  // This save reads the file again and replaces only the keys changed since the last save, here
  // projectA. projectB's 2 and the entry that is no id therefore survive.
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 3; });
  store.waitForPendingWrites();
  disk = projectsOnDisk();
  EXPECT_EQ(disk["byProject"][projectA.string()]["gitLogCount"], 3);
  EXPECT_EQ(disk["byProject"][projectB.string()]["gitLogCount"], 2);
  EXPECT_EQ(disk["byProject"]["not-an-id"], "kept");
  EXPECT_EQ(disk["ownedFields"][projectB.string()], json::array({"gitLogCount"}));
  // The merge goes one way: the store does not take the 2 from disk and keeps reading its own 1.
  EXPECT_EQ(store.projectSettings(projectB).gitLogCount, 1);
}

TEST_F(ProjectSettingsFixture, UpdateRemoveUpdateEndsWithTheLastSettings) {
  AgentSessionStore store = folder.makeStore();
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 1; });
  // The result tells whether there was a record to remove, so the second call gives false. The key
  // stays recorded for the save all the same.
  EXPECT_TRUE(store.removeProjectSettings(projectA));
  EXPECT_FALSE(store.removeProjectSettings(projectA));
  EXPECT_EQ(store.removedProjectSettingsKeys, std::set<std::string>{projectA.string()});
  store.saveProjectSettings();
  store.waitForPendingWrites();
  EXPECT_FALSE(projectsOnDisk()["byProject"].contains(projectA.string()));
  EXPECT_FALSE(projectsOnDisk()["ownedFields"].contains(projectA.string()));
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.mode = AgentMode::observe; });
  // An update takes the key out of the removed set again; left there, the next save would delete
  // the entry just written.
  EXPECT_THAT(store.removedProjectSettingsKeys, IsEmpty());
  store.waitForPendingWrites();
  EXPECT_EQ(projectsOnDisk()["byProject"][projectA.string()]["mode"], "observe");
  // The owned set outlived the removal in memory.
  EXPECT_EQ(projectsOnDisk()["ownedFields"][projectA.string()], json::parse(R"(["gitLogCount","mode"])"));
}

// Removing a project's chats or detaching them drops its settings too.
TEST_F(ProjectSettingsFixture, ProjectRemovalDropsItsSettings) {
  // Both rounds use one folder, so the second store starts from the file the first one left
  // without projectA.
  for (const bool deleteHistory : {true, false}) {
    SCOPED_TRACE(deleteHistory);
    AgentSessionStore store = folder.makeStore();
    edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 1; });
    store.waitForPendingWrites();
    ASSERT_TRUE(projectsOnDisk()["byProject"].contains(projectA.string()));
    if (deleteHistory) {
      store.deleteSessionsOfProject(projectA);
    } else {
      store.detachSessionsFromProject(projectA);
    }
    // Unlike removeProjectSettings, both calls start the save themselves, so waiting is enough.
    store.waitForPendingWrites();
    EXPECT_FALSE(store.storedProjectSettings.get().contains(projectA));
    EXPECT_FALSE(projectsOnDisk()["byProject"].contains(projectA.string()));
  }
}

// The keys of a merged write that failed go back into the sets, so the
// next save of any key writes them too; the failure is reported once.
TEST_F(ProjectSettingsFixture, AFailedWriteIsWrittenByTheNextSave) {
  AgentSessionStore store = folder.makeStore();
  // Saves once with the real writer, so the file exists and the failing write is a merge into it.
  edit(store, std::nullopt, [](ProjectAgentSettings& global) { global.gitLogCount = 2; });
  store.waitForPendingWrites();
  int failures = 1;
  store.writeFile = failingProjectsWrites(failures);
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 5; });
  store.waitForPendingWrites();
  EXPECT_THAT(folder.reports, ElementsAre("agent/projects.json write"));
  EXPECT_FALSE(projectsOnDisk()["byProject"].contains(projectA.string()));
  // The failure comes back through the main queue, and waiting for the write does not run that
  // queue. The key is in the changed set only after this.
  queue.runUntilIdle();
  EXPECT_EQ(store.changedProjectSettingsKeys, std::set<std::string>{projectA.string()});

  // Only projectB is edited, but the save takes projectA's returned key with it and writes both.
  edit(store, projectB, [](ProjectAgentSettings& settings) { settings.gitLogCount = 6; });
  store.waitForPendingWrites();
  json disk = projectsOnDisk();
  EXPECT_EQ(disk["byProject"][projectA.string()]["gitLogCount"], 5);
  EXPECT_EQ(disk["byProject"][projectB.string()]["gitLogCount"], 6);
  EXPECT_THAT(folder.reports, SizeIs(1));
}

// A save started before the failure came back carries the key already, and
// a removal recorded since wins over the failed update.
TEST_F(ProjectSettingsFixture, AFailedWriteGivesWayToLaterSaves) {
  AgentSessionStore store = folder.makeStore();
  edit(store, std::nullopt, [](ProjectAgentSettings&) {});
  store.waitForPendingWrites();
  int failures = 2;
  // Three updates start three saves: projectB's 7 and projectA's 5 fail, then projectA's 6 gets
  // through.
  store.writeFile = failingProjectsWrites(failures);
  edit(store, projectB, [](ProjectAgentSettings& settings) { settings.gitLogCount = 7; });
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 5; });
  edit(store, projectA, [](ProjectAgentSettings& settings) { settings.gitLogCount = 6; });
  store.waitForPendingWrites();
  EXPECT_FALSE(projectsOnDisk()["byProject"].contains(projectB.string()));
  // Must come before the queue runs, so that the removal is already recorded when projectB's
  // failed key comes back.
  EXPECT_TRUE(store.removeProjectSettings(projectB));
  queue.runUntilIdle();
  // Neither key returns: projectA's was carried by the save of 6, and projectB's gives way to the
  // removal, which stays recorded until a save.
  EXPECT_THAT(store.changedProjectSettingsKeys, IsEmpty());
  EXPECT_EQ(store.removedProjectSettingsKeys, std::set<std::string>{projectB.string()});
  EXPECT_EQ(projectsOnDisk()["byProject"][projectA.string()]["gitLogCount"], 6);
}

}  // namespace
}  // namespace vorlix
