/*
 * Exercises the pinned-files and scratchpad stores through their JSON files in a temporary data
 * folder. The tests change a store, compare the file's exact text, and build a second store on the
 * same folder to see what a reload keeps. Recorded writes show which calls reach the disk, and the
 * size tests sit one byte either side of the limits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/context/stores/AgentPinnedFilesStore.h"
#include "agent/context/stores/AgentScratchpadStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/RecordedFileWrites.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::RecordedFileWrites;
using testing::SessionStoreFolder;

const UUID project_a = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID chat_a = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");
const UUID chat_b = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000004");

TEST(AgentPinnedFilesStore, PinsRoundTripThroughTheirSortedFile) {
  SessionStoreFolder folder;
  const std::filesystem::path file = folder.dataFolder() / "agent" / "pinned_files.json";
  {
    // The inner scope ends the first store before the reload below, so that the second can learn
    // its pins only from the file.
    RecordedFileWrites writes;
    AgentPinnedFilesStore store(folder.environment());
    writes.watch(store.fileStore);
    store.pin("  /b.txt\n", std::nullopt);
    // Equals the first pin once that one's surrounding white space is trimmed, so it is a repeat.
    store.pin("/b.txt", std::nullopt);
    store.pin("   ", std::nullopt);
    store.pin("src/a.h", project_a);
    store.pin("src/c.h", project_a);
    store.pin("gone", project_a);
    store.unpin("gone", project_a);
    store.pin("/x", project_a);
    // The six are /b.txt, src/a.h, src/c.h, gone, its removal, and /x.
    EXPECT_EQ(writes.count(), 6U) << "a blank or repeated pin writes nothing";
    // Keys are sorted, with "A" before "_" in byte order, but the paths in a list keep the order
    // of pinning: /x stays last.
    EXPECT_EQ(testing::readFile(file),
              "{\n  \"AAAAAAAA-0000-4000-8000-000000000001\": [\n    \"src/a.h\",\n    \"src/c.h\",\n    \"/x\"\n  ],\n"
              "  \"__global__\": [\n    \"/b.txt\"\n  ]\n}");
    store.unpin("/b.txt", std::nullopt);
    EXPECT_FALSE(store.pinsByProject.get().contains("__global__")) << "an emptied list loses its key";
  }
  const AgentPinnedFilesStore reloaded(folder.environment());
  EXPECT_THAT(reloaded.paths(project_a), ElementsAre("src/a.h", "src/c.h", "/x"));
  EXPECT_TRUE(reloaded.paths(std::nullopt).empty());
}

TEST(AgentPinnedFilesStore, RendersEachPathByItsKind) {
  testing::TemporaryFolder home;
  testing::TemporaryFolder project;
  testing::writeFile(project.path() / "absolute.txt", "absolute text");
  testing::writeFile(home.path() / "notes.md", "from home");
  testing::writeFile(project.path() / "relative.txt", "relative text");
  // The explicit length keeps the zero byte inside the text; 0xFF cannot occur in UTF-8, so the
  // file is reported as binary.
  testing::writeFile(project.path() / "blob.bin", std::string("\xFF\xFE\x00\x01", 4));
  // "é" takes two bytes, making 24,577 in all. A cut at 24,576 would split it, so the whole
  // character goes and 24,575 bytes remain.
  testing::writeFile(project.path() / "long.txt", std::string(24'575, 'l') + "é");
  Environment environment;
  environment.variables["HOME"] = home.path().string();
  const std::string absolute = (project.path() / "absolute.txt").string();
  // Absolute paths stand as they are, "~/" resolves against HOME, and the others against the
  // project folder. Headings show the path as it was pinned.
  const auto block = AgentPinnedFilesStore::renderBlock(
      {absolute, "~/notes.md", "relative.txt", "blob.bin", "missing.txt", "long.txt"}, project.path().string(),
      environment);
  EXPECT_EQ(*block, "# Pinned files (always shown first)\n\n## " + absolute +
                        "\n```\nabsolute text\n```\n\n## ~/notes.md\n```\nfrom home\n```\n\n## relative.txt\n```\nrelative "
                        "text\n```\n\n## blob.bin\n_(binary / not UTF-8)_\n\n## missing.txt\n_(file missing)_\n\n"
                        "## long.txt\n```\n" +
                        std::string(24'575, 'l') + "\n…(truncated)\n```");
  EXPECT_EQ(AgentPinnedFilesStore::renderBlock({}, project.path().string(), environment), std::nullopt);
  // The text grows from 13 to 20 bytes, so the size changes even if both writes carry the same
  // time.
  testing::writeFile(project.path() / "relative.txt", "changed, longer text");
  EXPECT_THAT(*AgentPinnedFilesStore::renderBlock({"relative.txt"}, project.path().string(), environment),
              ::testing::HasSubstr("changed, longer text"))
      << "a changed file is rendered again";
}

TEST(AgentScratchpadStore, PadsRoundTripSkippingKeysThatAreNoChatIds) {
  SessionStoreFolder folder;
  const std::filesystem::path file = folder.dataFolder() / "agent" / "scratchpads.json";
  std::filesystem::create_directories(file.parent_path());
  // Planted before the store exists, so that construction has to load it and drop the key that
  // does not parse.
  testing::writeFile(file, R"({"not-a-uuid": "lost", "CCCCCCCC-0000-4000-8000-000000000003": "kept"})");
  // Declared before the store, which is given its address, so it is destroyed after it.
  ChatDeletionHooks hooks;
  RecordedFileWrites writes;
  AgentScratchpadStore store(folder.environment(), &hooks);
  writes.watch(store.fileStore);
  EXPECT_EQ(store.text(chat_a), "kept");
  EXPECT_TRUE(store.appendText("more", chat_a));
  // Appending puts a line break between the old text and the new.
  EXPECT_EQ(store.renderBlock(chat_a), "# Conversation scratchpad\n\nkept\nmore");
  EXPECT_EQ(store.renderBlock(std::nullopt), std::nullopt);
  store.setText("other", chat_b);
  writes.writes();
  // The unparsable key is gone from the file after the first save, since the store writes only the
  // pads it holds.
  EXPECT_EQ(testing::readFile(file), "{\n  \"CCCCCCCC-0000-4000-8000-000000000003\": \"kept\\nmore\",\n"
                                     "  \"DDDDDDDD-0000-4000-8000-000000000004\": \"other\"\n}");
  // Deleting the chat reaches the store through the hook, without a direct call on it.
  hooks.run(chat_b);
  EXPECT_EQ(store.text(chat_b), "");
  writes.writes();
  const AgentScratchpadStore reloaded(folder.environment());
  EXPECT_EQ(reloaded.pads.get(), (AgentScratchpadStore::Pads{{chat_a, "kept\nmore"}}));
}

TEST(AgentScratchpadStore, LongTextsAreCutOnWholeCharacters) {
  SessionStoreFolder folder;
  AgentScratchpadStore store(folder.environment());
  RecordedFileWrites writes;
  writes.watch(store.fileStore);
  // 16,383 + 2 bytes is one over 16,384, and the cut would fall inside "é", so that character is
  // dropped whole.
  store.setText(std::string(16'383, 'x') + "é", chat_a);
  EXPECT_EQ(store.text(chat_a), std::string(16'383, 'x') + "\n…(truncated)");
  store.setText(std::string(16'000, 'y'), chat_a);
  // setText shortens a text that is too long, whereas appendText refuses it and leaves the pad
  // unchanged.
  EXPECT_FALSE(store.appendText(std::string(384, 'z'), chat_a)) << "16,385 bytes with the line break";
  EXPECT_EQ(store.text(chat_a), std::string(16'000, 'y'));
  // 16,000 + 1 + 383 is exactly 16,384, which still fits.
  EXPECT_TRUE(store.appendText(std::string(383, 'z'), chat_a));
  // Setting an empty text removes the chat's entry rather than keeping an empty pad.
  store.setText("", chat_a);
  EXPECT_FALSE(store.pads.get().contains(chat_a));
}

}  // namespace
}  // namespace vorlix
