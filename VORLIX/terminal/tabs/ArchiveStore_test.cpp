/*
 * Exercises the archive list end to end against a real defaults object in a temporary folder:
 * records go in, and the tests look at the published list, the stored bytes and, for restoring,
 * the terminal windows that open. Time comes from a counter in the fixture, so archive dates are
 * exact numbers. Tests that need undo or a core app put a recorded delegate in place for their own
 * scope, and some build a second store over the same defaults to see what a restart would load.
 */
#include "terminal/tabs/ArchiveStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/UndoManager.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

struct ArchiveStoreTest : ::testing::Test {
  // The clock steps before it answers, so the first record of a test is dated 700'000'001.75 and
  // the second 700'000'003.25. It captures the fixture and not the store; the store can't be
  // copied or moved, so the return builds it in the caller's place.
  ArchiveStore makeStore() {
    return ArchiveStore(defaults, environment, [this] {
      now += 1.5;
      return Date::fromSecondsSinceReferenceDate(now);
    });
  }
  static std::vector<std::string> names(const ArchiveStore& store) {
    std::vector<std::string> result;
    for (const ArchivedTab& tab : store.archives.get()) result.push_back(tab.name);
    return result;
  }
  std::optional<DefaultsValue::Data> stored() const { return defaults.dataValue(ArchiveStore::defaultsKey); }
  nlohmann::json storedJSON() const {
    const auto bytes = stored();
    return nlohmann::json::parse(bytes.value().begin(), bytes.value().end());
  }

  // First, because the defaults and the environment below take their paths, and the defaults their
  // queue, from it; members are built in this order and go in reverse.
  testing::TerminalWindows windows;
  Defaults defaults{windows.folder.path() / "config", windows.queue};
  Environment environment{.variables = {{"HOME", "/home/u"},
                                        {"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = windows.folder.path() / "tmp"};
  // Quarters and halves are exact in a double at this size, so the dates can be compared with ==.
  double now = 700'000'000.25;
  testing::LogCapture log;
};

// The last row has a no-break space in front and an em space behind, so trimming must go beyond
// ASCII; the inner space of "a b" stays.
TEST_F(ArchiveStoreTest, NamesAreTrimmedAndABlankOneIsTab) {
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {
      {" \n\t \r\n", "Tab"}, {"", "Tab"}, {"  build  \n", "build"}, {"a b", "a b"}, {"\u00a0logs\u2003", "logs"},
  };
  ArchiveStore store = makeStore();
  for (const auto& row : cases) EXPECT_EQ(store.archive(row.given, std::nullopt).name, row.stored) << row.given;
}

TEST_F(ArchiveStoreTest, TheNewestRecordIsFirstAndTheSameTabTwiceGivesTwoRecords) {
  ArchiveStore store = makeStore();
  const ArchivedTab first = store.archive("one", "/a");
  const ArchivedTab second = store.archive("one", "/a");
  store.archive("two", std::nullopt);
  EXPECT_THAT(names(store), ElementsAre("two", "one", "one"));
  EXPECT_NE(first.id, second.id);
  EXPECT_GT(second.archivedAt, first.archivedAt);
  EXPECT_EQ(store.archives.get()[1], second);
}

TEST_F(ArchiveStoreTest, TheStoredArrayIsCompactWithReferenceDateSecondsAndNoFolderKeyWithoutAFolder) {
  {
    // The scope ends this store so that what follows reads only what it saved.
    ArchiveStore store = makeStore();
    store.archive("with", "/w");
    store.archive("without", std::nullopt);
  }
  const auto bytes = stored();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find_first_of(" \n"), std::string::npos);
  const nlohmann::json array = storedJSON();
  ASSERT_EQ(array.size(), 2U);
  EXPECT_FALSE(array[0].contains("folderPath"));
  EXPECT_EQ(array[0]["name"], "without");
  EXPECT_EQ(array[0]["archivedAt"], 700'000'003.25);
  EXPECT_EQ(array[1]["folderPath"], "/w");
  const std::string id = array[1]["id"];
  EXPECT_EQ(UUID::fromString(id)->string(), id);
  ArchiveStore again(defaults, environment);
  ASSERT_THAT(names(again), ElementsAre("without", "with"));
  EXPECT_EQ(again.archives.get()[1].archivedAt, Date::fromSecondsSinceReferenceDate(700'000'001.75));
}

TEST_F(ArchiveStoreTest, RemovingAnUnknownIdGivesFalseAndKeepsTheStoredValue) {
  ArchiveStore store = makeStore();
  store.archive("kept", std::nullopt);
  // assign saves even an equal list, so this marker survives only if an unknown id returns before
  // reaching it.
  defaults.set(ArchiveStore::defaultsKey, dataOf("marker"));
  testing::RecordedAppDelegate application;
  EXPECT_FALSE(store.remove(UUID()));
  EXPECT_FALSE(store.deleteArchive(UUID()));
  EXPECT_FALSE(application.undoManager().canUndo());
  EXPECT_EQ(stored(), dataOf("marker"));
  EXPECT_THAT(names(store), ElementsAre("kept"));
}

// The list is a, b, c; deleting b gives a, c, and "since" makes it since, a, c. Undo assigns a, b,
// c and redo a, c, so "since" is gone after either. The extra stores loaded from the defaults show
// that both lists were saved too.
TEST_F(ArchiveStoreTest, DeleteUndoesToTheFormerPositionAndRedoesAgain) {
  testing::RecordedAppDelegate application;
  ArchiveStore store = makeStore();
  store.archive("c", std::nullopt);
  const ArchivedTab middle = store.archive("b", "/b");
  store.archive("a", std::nullopt);
  const std::vector<ArchivedTab> before = store.archives.get();
  ASSERT_TRUE(store.deleteArchive(middle.id));
  const std::vector<ArchivedTab> after = store.archives.get();
  EXPECT_THAT(names(store), ElementsAre("a", "c"));
  UndoManager& undo = application.undoManager();
  EXPECT_EQ(undo.undoActionName(), ArchiveStore::deleteActionName);
  // The undo gives back the whole earlier list, dropping what came since.
  store.archive("since", std::nullopt);
  undo.undo();
  EXPECT_EQ(store.archives.get(), before);
  EXPECT_EQ(ArchiveStore(defaults, environment).archives.get(), before);
  EXPECT_EQ(undo.redoActionName(), ArchiveStore::deleteActionName);
  undo.redo();
  EXPECT_EQ(store.archives.get(), after);
  EXPECT_EQ(ArchiveStore(defaults, environment).archives.get(), after);
  EXPECT_TRUE(undo.canUndo());
}

TEST_F(ArchiveStoreTest, DeleteWithoutAnApplicationRemovesWithoutAStep) {
  testing::RecordedAppDelegate application;
  ArchiveStore store = makeStore();
  const ArchivedTab record = store.archive("gone", std::nullopt);
  // Uninstalled only around the delete; the delegate object lives on so that its undo manager can
  // be checked for a stray step afterwards.
  AppDelegateActions::install(nullptr);
  EXPECT_TRUE(store.deleteArchive(record.id));
  AppDelegateActions::install(&application);
  EXPECT_THAT(store.archives.get(), IsEmpty());
  EXPECT_FALSE(application.undoManager().canUndo());
}

TEST_F(ArchiveStoreTest, AStepOfAStoreThatIsGoneDoesNothing) {
  testing::RecordedAppDelegate application;
  {
    // The store and its alive flag go at the end of this scope, while the step stays in the
    // delegate's undo manager.
    ArchiveStore store = makeStore();
    store.deleteArchive(store.archive("x", std::nullopt).id);
  }
  // This is the empty list saved by the delete; a step that still ran would bring "x" back.
  const auto bytes = stored();
  application.undoManager().undo();
  EXPECT_EQ(stored(), bytes);
}

TEST_F(ArchiveStoreTest, ARestoredTabOpensWithOnlyANonEmptyFolder) {
  const struct {
    std::optional<std::string> folder;
    std::optional<std::string> workingDirectory;
  } cases[] = {{"/srv/app", "/srv/app"}, {"", std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& row : cases) {
    SurfaceConfiguration expected;
    expected.workingDirectory = row.workingDirectory;
    EXPECT_EQ(ArchiveStore::restoreConfiguration({UUID(), "n", row.folder, Date()}), expected)
        << row.folder.value_or("(none)");
  }
}

TEST_F(ArchiveStoreTest, RestoringOpensATabTitledWithTheNameAndDropsTheRecord) {
  testing::RecordedAppDelegate application;
  application.app = windows.app;
  ArchiveStore store = makeStore();
  const ArchivedTab record = store.archive("  Server logs ", "");
  const ArchivedTab other = store.archive("other", "/o");
  // A core app is present, so the missing window alone makes this fail.
  EXPECT_FALSE(store.restore(record.id)) << "no terminal window";
  EXPECT_THAT(store.archives.get(), SizeIs(2));
  const std::shared_ptr<TerminalController> parent = windows.open();
  windows.queue.runUntilIdle();
  EXPECT_FALSE(store.restore(UUID()));
  // Makes the activation at the end of restore visible; with an active desktop the last check
  // would pass anyway.
  windows.desktop.active = false;
  ASSERT_TRUE(store.restore(record.id));
  windows.queue.runUntilIdle();
  const std::vector<TerminalController*> all = TerminalController::all();
  ASSERT_THAT(all, SizeIs(2));
  // The order of `all` is not relied on: whichever is not the parent is the new tab.
  const TerminalController* const tab = all[0] == parent.get() ? all[1] : all[0];
  EXPECT_EQ(tab->titleOverride, "Server logs");
  EXPECT_EQ(windows.viewOf(*tab)->title(), "Server logs");
  EXPECT_THAT(store.archives.get(), ElementsAre(other));
  EXPECT_TRUE(windows.desktop.isActive());
}

TEST_F(ArchiveStoreTest, RestoringWithoutAnApplicationKeepsTheRecord) {
  const std::shared_ptr<TerminalController> parent = windows.open();
  ArchiveStore store = makeStore();
  const ArchivedTab record = store.archive("kept", "/k");
  // Its app is left unset, and a window is passed in, so the missing core app is what stops the
  // restore.
  testing::RecordedAppDelegate application;
  EXPECT_FALSE(store.restore(record.id, parent->window())) << "the delegate has no core app";
  EXPECT_THAT(store.archives.get(), ElementsAre(record));
  EXPECT_THAT(TerminalController::all(), SizeIs(1));
}

TEST_F(ArchiveStoreTest, AnUndecodableValueIsBackedUpAsArchiveAndStaysUntilTheNextChange) {
  // The id and date are good but `name` is missing, which makes at() throw in from_json.
  const std::string raw = R"([{"id":"0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6","archivedAt":1.5}])";
  defaults.set(ArchiveStore::defaultsKey, dataOf(raw));
  ArchiveStore store = makeStore();
  EXPECT_THAT(store.archives.get(), IsEmpty());
  EXPECT_EQ(stored(), dataOf(raw));
  const auto folder = windows.folder.path() / "data" / "vorlix" / "backups";
  std::vector<std::filesystem::path> backups;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) backups.push_back(entry.path());
  ASSERT_THAT(backups, SizeIs(1));
  const std::string name = backups[0].filename().string();
  EXPECT_TRUE(name.starts_with("archive-decode-failure-") && name.ends_with(".json")) << name;
  EXPECT_EQ(testing::readFile(backups[0]), raw);
  store.archive("fresh", std::nullopt);
  EXPECT_EQ(storedJSON().size(), 1U);
}

}  // namespace
}  // namespace vorlix
