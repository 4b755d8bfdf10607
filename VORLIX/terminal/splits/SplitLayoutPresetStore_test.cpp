/*
 * Runs the preset store over user defaults kept in a temporary folder, with backups directed below
 * the same root so they can be counted. Each fixture test builds its own store, and several build
 * a second one over the same defaults to see what was really written. The last test needs no store
 * and checks the JSON form of shapes directly.
 */
#include "terminal/splits/SplitLayoutPresetStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/SharedJSONCoders.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// Written in lower case, while the bucket key is expected in upper case, so the key check also
// covers the change of case.
const UUID project = *UUID::fromString("0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6");

struct SplitLayoutPresetStoreTest : ::testing::Test {
  std::vector<std::string> names(const std::optional<UUID>& bucket, const SplitLayoutPresetStore& store) const {
    std::vector<std::string> result;
    for (const auto& preset : store.presets(bucket)) result.push_back(preset.name);
    return result;
  }
  std::optional<DefaultsValue::Data> stored() const { return defaults.dataValue(SplitLayoutPresetStore::defaultsKey); }
  std::vector<std::filesystem::path> backups() const {
    std::vector<std::filesystem::path> found;
    const auto folder = root.path() / "data" / "vorlix" / "backups";
    // A missing folder counts as no backups; iterating over it would throw.
    if (!std::filesystem::exists(folder)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
    return found;
  }

  // The order of these members matters: defaults and environment are built from queue and root,
  // which therefore come first and are destroyed last.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path() / "config", queue};
  Environment environment{.variables = {{"XDG_DATA_HOME", (root.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = root.path() / "tmp"};
  testing::LogCapture log;
};

TEST_F(SplitLayoutPresetStoreTest, NamesAreTrimmedAndBlankOnesNumberedByTheBucket) {
  SplitLayoutPresetStore store(defaults, environment);
  const auto two = BuiltInLayout::find("columns-2")->shape;
  store.savePreset(" x ", project, two);
  store.savePreset("", project, two);
  store.savePreset(" \t\n", project, two);
  // The trimmed "x" is the first entry in the bucket, so the two blank names that follow count one
  // and two presets and become 2 and 3.
  EXPECT_THAT(names(project, store), ElementsAre("x", "Layout 2", "Layout 3"));
  EXPECT_THAT(store.presetsByProject.get(), ::testing::Contains(::testing::Key("0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6")));
}

TEST_F(SplitLayoutPresetStoreTest, NoProjectIsTheGlobalBucketAndAMissingBucketListsNothing) {
  SplitLayoutPresetStore store(defaults, environment);
  store.savePreset("g", std::nullopt, SplitLayoutShape::leaf());
  EXPECT_THAT(store.presetsByProject.get(), ::testing::Contains(::testing::Key("_global_")));
  EXPECT_THAT(store.presets(project), IsEmpty());
}

TEST_F(SplitLayoutPresetStoreTest, SavedPresetsComeBackInANewStore) {
  std::vector<SplitLayoutPreset> saved;
  {
    // The inner scope ends this store before the next one loads, so the presets can only come back
    // from the defaults. The saved copies carry their ids, so the comparison covers those too.
    SplitLayoutPresetStore store(defaults, environment);
    for (const auto& layout : BuiltInLayout::all()) saved.push_back(store.savePreset(layout.title, project, layout.shape));
  }
  const SplitLayoutPresetStore reloaded(defaults, environment);
  EXPECT_EQ(reloaded.presets(project), saved);
}

TEST_F(SplitLayoutPresetStoreTest, DeletingAnUnknownIdWritesTheBucketBackWithoutAnUndoStep) {
  SplitLayoutPresetStore store(defaults, environment);
  store.savePreset("a", project, SplitLayoutShape::leaf());
  const auto before = stored();
  // Clearing the key makes the write visible. The map stays as it was, so the stored bytes can
  // match the earlier ones only if the deletion wrote them again.
  defaults.remove(SplitLayoutPresetStore::defaultsKey);
  UndoManager undo(queue);
  store.deletePresetUndoably(UUID(), project, undo);
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(undo.canUndo());

  // Only the project's bucket exists here. Deleting from the global one returns before anything is
  // saved, so the cleared key stays absent.
  defaults.remove(SplitLayoutPresetStore::defaultsKey);
  store.deletePreset(UUID(), std::nullopt);
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(SplitLayoutPresetStoreTest, UndoingADeletionRestoresThePresetInItsPlaceAndRedoRemovesIt) {
  SplitLayoutPresetStore store(defaults, environment);
  store.savePreset("a", project, SplitLayoutShape::leaf());
  // Taken from the middle so that the order after an undo shows whether the preset returned to its
  // place or was merely appended.
  const auto middle = store.savePreset("b", project, SplitLayoutShape::leaf());
  store.savePreset("c", project, SplitLayoutShape::leaf());
  UndoManager undo(queue);
  store.deletePresetUndoably(middle.id, project, undo);
  // Lets the queue given to the undo manager finish its pending work before the step's name is
  // read.
  queue.runUntilIdle();
  EXPECT_THAT(names(project, store), ElementsAre("a", "c"));
  EXPECT_EQ(undo.undoActionName(), "Delete Split Preset");

  undo.undo();
  EXPECT_THAT(names(project, store), ElementsAre("a", "b", "c"));
  // A second store over the same defaults shows that the undo was saved and not just applied in
  // memory.
  EXPECT_EQ(SplitLayoutPresetStore(defaults, environment).presets(project), store.presets(project));
  undo.redo();
  EXPECT_THAT(names(project, store), ElementsAre("a", "c"));
  // Undoing again after the redo shows that the step can be run more than once in each direction.
  undo.undo();
  EXPECT_THAT(names(project, store), ElementsAre("a", "b", "c"));
}

TEST_F(SplitLayoutPresetStoreTest, UndecodableDataIsBackedUpTheStoreStartsEmptyAndTheNextSaveReplacesIt) {
  // This is valid JSON with the wrong content: the id is a number, so reading it as a string
  // throws, and the failure comes from decoding rather than parsing.
  defaults.set(SplitLayoutPresetStore::defaultsKey, dataOf(R"({"_global_":[{"id":1}]})"));
  SplitLayoutPresetStore store(defaults, environment);
  EXPECT_THAT(store.presetsByProject.get(), IsEmpty());
  // Stops the test unless there is exactly one backup, since the next check reads the first entry.
  ASSERT_EQ(backups().size(), 1U);
  EXPECT_THAT(backups()[0].string(), ::testing::StartsWith("split-layout-presets-decode-failure-"));
  EXPECT_THAT(log.lines(), ::testing::Contains(HasSubstr("decode failed for vorlix.splits.layoutPresets")));

  // A failed load does not block later saves: the new preset replaces the unreadable bytes, and a
  // fresh store reads it back.
  store.savePreset("n", std::nullopt, SplitLayoutShape::leaf());
  EXPECT_EQ(SplitLayoutPresetStore(defaults, environment).presets(std::nullopt), store.presets(std::nullopt));
}

TEST(SplitLayoutPresetCoding, ShapesAreOneKeyObjects) {
  const auto mainLeft = BuiltInLayout::find("main-left")->shape;
  const auto coded = sharedISO8601Encoder.encode(mainLeft);
  // The text is compared whole, so it also fixes the key order: nlohmann::json sorts object keys
  // by default, which puts "left" before "ratio" and "right" last.
  EXPECT_EQ(*coded,
            R"({"split":{"direction":"horizontal","left":{"leaf":{}},"ratio":0.6,"right":{"split":{"direction":)"
            R"("vertical","left":{"leaf":{}},"ratio":0.5,"right":{"leaf":{}}}}}})");
  EXPECT_EQ(sharedISO8601Decoder.decode<SplitLayoutShape>(*coded), mainLeft);

  // Both keys, no key and an unknown key alone each make hasLeaf equal hasSplit. The exception
  // from_json throws arrives as a decode error whose message contains its text.
  for (const char* wrong : {R"({"leaf":{},"split":{}})", R"({})", R"({"other":{}})"}) {
    const auto decoded = sharedISO8601Decoder.decode<SplitLayoutShape>(wrong);
    ASSERT_FALSE(decoded) << wrong;
    EXPECT_THAT(decoded.error().message, HasSubstr("Invalid number of keys found, expected one.")) << wrong;
  }
}

}  // namespace
}  // namespace vorlix
