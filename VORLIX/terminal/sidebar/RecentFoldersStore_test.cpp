/*
 * Exercises the recent folders list: how typed paths are standardised, how visits reorder, cap and
 * save the list, and how it is cleared, restored, opened from and decoded. The fixture builds its
 * stores over one Defaults, so a second store made in the same test reads what the first one
 * saved. Its clock moves on at each reading, which gives visits distinct, predictable dates. To
 * see that a call did not save, a test overwrites the stored value with a marker and looks whether
 * the marker is still there.
 */
#include "terminal/sidebar/RecentFoldersStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Written in lower case on purpose to be compared later with the upper-case form that the store
// saves.
const UUID projectP = *UUID::fromString("0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6");
const UUID projectQ = *UUID::fromString("11111111-2222-4333-8444-555555555555");

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// Member order matters: defaults and environment are initialised from windows, so windows has to
// be declared before them.
struct RecentFoldersStoreTest : ::testing::Test {
  RecentFoldersStore makeStore() {
    // The clock captures the fixture, so a store must not outlive its test. Each reading adds 1.5
    // s first: the first gives 700'000'001.75, the second 700'000'003.25.
    return RecentFoldersStore(defaults, environment, [this] {
      now += 1.5;
      return Date::fromSecondsSinceReferenceDate(now);
    });
  }
  std::vector<std::string> paths(const RecentFoldersStore& store) const {
    std::vector<std::string> result;
    for (const RecentFolder& folder : store.folders.get()) result.push_back(folder.path);
    return result;
  }
  // The raw bytes, read past the store; none when nothing is stored under the key.
  std::optional<DefaultsValue::Data> stored() const { return defaults.dataValue(RecentFoldersStore::defaultsKey); }
  // Marks the stored value, so that a test sees whether the store wrote.
  void markStored() { defaults.set(RecentFoldersStore::defaultsKey, dataOf("marker")); }
  bool storedIsMarker() const { return stored() == dataOf("marker"); }

  testing::TerminalWindows windows;
  Defaults defaults{windows.folder.path() / "config", windows.queue};
  // HOME fixes what "~" expands to, and XDG_DATA_HOME sends the backups of undecodable lists into
  // the temporary folder.
  Environment environment{.variables = {{"HOME", "/home/u"},
                                        {"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = windows.folder.path() / "tmp"};
  double now = 700'000'000.25;
  testing::LogCapture log;
};

// Only the text is worked on, so none of these folders has to exist. For
// "/home/u/proj/../other/..", the first ".." removes "proj" and the second "other", leaving
// "/home/u". At the root ".." has nothing to remove and vanishes, while a relative path keeps its
// ".." components. A "~" is expanded only when it stands alone or before a slash, so "~bob" stays
// as typed.
TEST(RecentFolderPath, StandardisesLexically) {
  const Environment environment{.variables = {{"HOME", "/home/u"}}};
  const struct {
    std::string typed;
    std::string standard;
  } cases[] = {
      {"~", "/home/u"},
      {"~/", "/home/u"},
      {"~/proj/", "/home/u/proj"},
      {"~bob/proj/", "~bob/proj"},
      {"/home/u//proj/./src/", "/home/u/proj/src"},
      {"/home/u/proj/../other/..", "/home/u"},
      {"/..", "/"},
      {"/", "/"},
      {"proj//a/./b/", "proj/a/b"},
      {"../proj/..", "../proj/.."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(standardizedFolderPath(row.typed, environment), row.standard) << row.typed;
  }
}

TEST(RecentFolder, DisplayNameIsTheLastComponentOrTheWholePath) {
  EXPECT_EQ((RecentFolder{.path = "/home/u/proj"}.displayName()), "proj");
  // The root has no last component, so the whole path stands in for it.
  EXPECT_EQ((RecentFolder{.path = "/"}.displayName()), "/");
}

TEST_F(RecentFoldersStoreTest, ASecondSpellingOfAFolderKeepsOneEntryInFrontWithTheLaterVisit) {
  RecentFoldersStore store = makeStore();
  store.recordVisit("/home/u/proj/");
  store.recordVisit("/tmp");
  // A copy, since the next visit changes the list. The entry is at the back because "/tmp" was
  // visited after it.
  const RecentFolder first = store.folders.get().back();
  store.recordVisit("/home/u/proj", projectP);
  ASSERT_THAT(paths(store), ElementsAre("/home/u/proj", "/tmp"));
  const RecentFolder& again = store.folders.get().front();
  // A revisit makes a new entry with its own id instead of updating the old one, so an id held
  // from before no longer names anything in the list.
  EXPECT_NE(again.id, first.id);
  EXPECT_GT(again.lastVisited, first.lastVisited);
  EXPECT_EQ(again.projectId, projectP);
}

TEST_F(RecentFoldersStoreTest, ABlankOrMissingPathChangesAndWritesNothing) {
  RecentFoldersStore store = makeStore();
  store.recordVisit("/a");
  markStored();
  // The second path is whitespace only, which counts as blank just as a missing one does. The
  // project passed along must not create an entry by itself.
  for (const std::optional<std::string>& path : {std::optional<std::string>(), std::optional<std::string>(" \t\n ")}) {
    store.recordVisit(path, projectP);
  }
  EXPECT_THAT(paths(store), ElementsAre("/a"));
  EXPECT_TRUE(storedIsMarker());
}

TEST_F(RecentFoldersStoreTest, TheTwentyFirstDistinctVisitDropsTheOldest) {
  RecentFoldersStore store = makeStore();
  // Visits "/f0" to "/f20". The list holds 20, newest first, so "/f20" leads, "/f0" is gone and
  // "/f1" is last.
  for (int index = 0; index < 21; ++index) store.recordVisit("/f" + std::to_string(index));
  ASSERT_THAT(store.folders.get(), SizeIs(20));
  EXPECT_EQ(store.folders.get().front().path, "/f20");
  EXPECT_EQ(store.folders.get().back().path, "/f1");
}

// The latest visit decides the link alone: a visit without a project does not inherit the one
// recorded earlier.
TEST_F(RecentFoldersStoreTest, RevisitingAProjectFolderWithoutAProjectDropsTheLink) {
  RecentFoldersStore store = makeStore();
  store.recordVisit("/p", projectP);
  store.recordVisit("/p");
  EXPECT_EQ(store.folders.get().front().projectId, std::nullopt);
}

TEST_F(RecentFoldersStoreTest, UnlinkingAProjectSavesOnlyWhenAnEntryChanged) {
  RecentFoldersStore store = makeStore();
  store.recordVisit("/p1", projectP);
  store.recordVisit("/q", projectQ);
  store.recordVisit("/p2", projectP);
  // Copied before the change, so that each entry can be compared with its former self by index.
  const std::vector<RecentFolder> before = store.folders.get();
  markStored();
  store.unlinkProject(UUID());
  EXPECT_TRUE(storedIsMarker());
  store.detachProject(projectP);
  EXPECT_FALSE(storedIsMarker());
  ASSERT_THAT(paths(store), ElementsAre("/p2", "/q", "/p1"));
  // Losing the link is not a visit: order, ids and dates stay, and only the two entries of
  // projectP lose their project, while "/q" keeps projectQ.
  for (std::size_t index = 0; index < before.size(); ++index) {
    const RecentFolder& folder = store.folders.get()[index];
    EXPECT_EQ(folder.id, before[index].id);
    EXPECT_EQ(folder.lastVisited, before[index].lastVisited);
    EXPECT_EQ(folder.projectId, before[index].projectId == projectP ? std::nullopt : before[index].projectId);
  }
}

TEST_F(RecentFoldersStoreTest, ClearThenUndoGivesBackTheSameEntriesWithoutARedo) {
  // Supplies the undo manager in which the store registers the clearing.
  testing::RecordedAppDelegate application;
  RecentFoldersStore store = makeStore();
  store.recordVisit("/a", projectP);
  store.recordVisit("/b");
  const std::vector<RecentFolder> before = store.folders.get();
  store.clear();
  EXPECT_THAT(store.folders.get(), IsEmpty());
  // A fresh store reads the saved value, which shows that the clearing reached the defaults and
  // not just the list in memory.
  EXPECT_EQ(RecentFoldersStore(defaults, environment).folders.get(), std::vector<RecentFolder>{});
  UndoManager& undo = application.undoManager();
  EXPECT_EQ(undo.undoActionName(), "Clear Recents");
  undo.undo();
  // Whole entries are compared, so ids, dates and projects must come back too, not only the paths.
  EXPECT_EQ(store.folders.get(), before);
  EXPECT_EQ(RecentFoldersStore(defaults, environment).folders.get(), before);
  EXPECT_FALSE(undo.canRedo());
}

// Two separate cases: first there is nothing to clear, then there are entries but no application
// to hold the undo. In the second the list is still emptied.
TEST_F(RecentFoldersStoreTest, ClearingAnEmptyListOrWithoutAnApplicationRegistersNoUndo) {
  testing::RecordedAppDelegate application;
  RecentFoldersStore store = makeStore();
  store.clear();
  EXPECT_FALSE(application.undoManager().canUndo());
  AppDelegateActions::install(nullptr);
  store.recordVisit("/a");
  store.clear();
  EXPECT_THAT(store.folders.get(), IsEmpty());
  EXPECT_FALSE(application.undoManager().canUndo());
  // Installs the delegate again before it goes out of scope, so the test ends in the state it
  // began with.
  AppDelegateActions::install(&application);
}

TEST_F(RecentFoldersStoreTest, OpeningAFolderOpensOneWindowAndMovesItToTheFront) {
  testing::RecordedAppDelegate application;
  RecentFoldersStore store = makeStore();
  store.recordVisit("/tmp", projectP);
  store.recordVisit("/home/u");
  // A copy, because opening the folder counts as a visit and replaces this entry with one that has
  // a new id.
  const RecentFolder chosen = store.folders.get().back();
  // The delegate has no app yet, so even a known id opens nothing.
  EXPECT_FALSE(store.openFolder(chosen.id));
  application.app = windows.app;
  // With the app in place, an id that no entry has still fails, and neither failed call may leave
  // a window behind.
  EXPECT_FALSE(store.openFolder(UUID()));
  EXPECT_THAT(TerminalController::all(), IsEmpty());
  EXPECT_TRUE(store.openFolder(chosen.id));
  // Runs the work that opening has queued before the windows and views are counted.
  windows.queue.runUntilIdle();
  EXPECT_THAT(TerminalController::all(), SizeIs(1));
  EXPECT_THAT(windows.views, SizeIs(1));
  ASSERT_THAT(paths(store), ElementsAre("/tmp", "/home/u"));
  EXPECT_NE(store.folders.get().front().id, chosen.id);
  // Opening keeps the folder's project, unlike a plain visit without one.
  EXPECT_EQ(store.folders.get().front().projectId, projectP);
}

TEST_F(RecentFoldersStoreTest, TheStoredArrayNamesItsFieldsAndSurvivesANewStore) {
  {
    RecentFoldersStore store = makeStore();
    store.recordVisit("/b");
    store.recordVisit("/a", projectP);
  }
  // Read after the first store is gone, so only what it saved counts.
  const auto bytes = stored();
  ASSERT_TRUE(bytes);
  const nlohmann::json array = nlohmann::json::parse(bytes->begin(), bytes->end());
  ASSERT_EQ(array.size(), 2U);
  EXPECT_EQ(array[0]["path"], "/a");
  EXPECT_EQ(array[0]["projectId"], "0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6");
  // The second visit's date: 700'000'000.25 plus two steps of 1.5 s. It also shows that each visit
  // reads the clock just once.
  EXPECT_EQ(array[0]["lastVisited"], 700'000'003.25);
  // An entry without a project leaves the field out instead of writing a null.
  EXPECT_FALSE(array[1].contains("projectId"));
  const std::string id = array[1]["id"];
  EXPECT_EQ(UUID::fromString(id)->string(), id);
  EXPECT_THAT(paths(RecentFoldersStore(defaults, environment)), ElementsAre("/a", "/b"));
}

TEST_F(RecentFoldersStoreTest, AListThatDoesNotDecodeIsBackedUpAndTheStoreStartsEmpty) {
  // Valid JSON, but the entry has no "lastVisited", and that alone makes the list fail to decode.
  const std::string raw = R"([{"id":"0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6","path":"/a"}])";
  defaults.set(RecentFoldersStore::defaultsKey, dataOf(raw));
  RecentFoldersStore store = makeStore();
  EXPECT_THAT(store.folders.get(), IsEmpty());
  // Loading must not overwrite what it could not read: the stored value stays as it was, besides
  // the copy in the backups folder.
  EXPECT_EQ(stored(), dataOf(raw));
  const auto folder = windows.folder.path() / "data" / "vorlix" / "backups";
  std::vector<std::filesystem::path> backups;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) backups.push_back(entry.path());
  ASSERT_THAT(backups, SizeIs(1));
  const std::string name = backups[0].filename().string();
  EXPECT_TRUE(name.starts_with("recent-folders-decode-failure-") && name.ends_with(".json")) << name;
  EXPECT_EQ(testing::readFile(backups[0]), raw);
}

}  // namespace
}  // namespace vorlix
