/*
 * Drives a dry-run overlay against real files in a temporary folder, with a snapshot store that
 * only records its calls. The fixture supplies the environment and the store, and each test builds
 * its own overlay over them. Staging, diffing, applying and discarding are then checked through
 * returned values, published state, disk contents and recorded snapshots. Staging needs a prior
 * begin, so tests that stage call it first, while the unifiedDiff tests need no overlay at all.
 */
#include "agent/safety/overlay/AgentOverlayFS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Records what the overlay asks of the snapshot store.
class RecordingSnapshots final : public AgentSnapshotStore {
 public:
  CaptureOutcome capture(const std::string& path, const std::string& toolCallId,
                         const std::optional<std::string>& toolName) override {
    // An absent tool name is recorded as "-", so "path||name" shows an empty call id followed by a
    // name that was given.
    captures.push_back(path + "|" + toolCallId + "|" + toolName.value_or("-"));
    Snapshot snapshot;
    // Keeping the id handed out lets a test match it against the ids later discarded.
    ids.push_back(snapshot.id);
    return snapshot;
  }
  void discard(const UUID& snapshotId) override { discarded.push_back(snapshotId); }

  std::vector<std::string> captures;
  std::vector<UUID> ids;
  std::vector<UUID> discarded;
};

// An overlay gets pointers to the fixture's environment and snapshots. Each test holds its overlay
// as a local, so it is gone before they are.
class AgentOverlayFSTest : public ::testing::Test {
 protected:
  AgentOverlayFSTest() {
    // Every path the overlay writes or removes lies under the test's folder.
    root = fs::canonical(folder.path());
    // The overlay's temporary files go to "vorlix" below this runtime folder, which
    // leftInPrivateFolder looks into.
    fs::create_directories(root / "run");
    environment.user = ::getuid();
    environment.variables["XDG_RUNTIME_DIR"] = (root / "run").string();
    environment.variables["HOME"] = (root / "home").string();
  }

  std::string inside(const std::string& name) const {
    // Joining an absolute name would replace the root altogether; the check below reports that.
    const fs::path path = root / name;
    EXPECT_TRUE(path.string().starts_with(root.string() + "/"));
    return path.string();
  }
  AgentOverlayFS overlayWith(std::string diffProgram = "/usr/bin/diff") {
    // The overlay is constructed directly in the caller's variable, so returning it needs no move.
    return AgentOverlayFS(AgentOverlayFS::Services{
        .environment = &environment, .snapshots = &snapshots, .diffProgram = std::move(diffProgram)});
  }
  std::vector<std::string> leftInPrivateFolder() const {
    std::vector<std::string> names;
    // Iterating a folder that does not exist would throw; here its absence just means that no file
    // is left.
    if (!fs::exists(root / "run" / "vorlix")) return names;
    for (const auto& entry : fs::directory_iterator(root / "run" / "vorlix")) names.push_back(entry.path().string());
    return names;
  }

  testing::TemporaryFolder folder;
  fs::path root;
  Environment environment;
  RecordingSnapshots snapshots;
  testing::ManualMainQueue queue;
};

TEST_F(AgentOverlayFSTest, StagingKeepsTheLastContentsOfAPathWithinTheCap) {
  AgentOverlayFS overlay = overlayWith();
  const std::string a = inside("a.txt");
  const std::string b = inside("b.txt");

  // Without a begin the call neither throws nor creates an overlay, so the published table stays
  // empty.
  overlay.stage(a, "ignored", std::nullopt);
  EXPECT_FALSE(overlay.isActive(std::nullopt));
  EXPECT_EQ(overlay.stagedContents(a, std::nullopt), std::nullopt);
  EXPECT_TRUE(overlay.overlays.get().empty());

  overlay.begin(std::nullopt);
  // The cap is 33,554,432 bytes. Were the old contents counted as well, the replacement below
  // would come to 67,108,863 bytes and be refused.
  overlay.stage(a, std::string(AgentOverlayFS::stagedByteCap - 1, 'x'), std::nullopt);
  // Replacing a path counts only its new contents: exactly the cap fits.
  overlay.stage(a, std::string(AgentOverlayFS::stagedByteCap, 'y'), std::nullopt);
  EXPECT_EQ(overlay.stagedContents(a, std::nullopt), std::string(AgentOverlayFS::stagedByteCap, 'y'));
  const auto before = overlay.overlays.get();
  try {
    // The first path already fills the cap, so this single byte would make 33,554,433.
    overlay.stage(b, "z", std::nullopt);
    ADD_FAILURE() << "one byte past the cap was staged";
  } catch (const AgentOverlayFS::StageError& full) {
    EXPECT_STREQ(full.what(), "Dry-run overlay is full (32 MB staged). Apply or discard before staging more.");
    EXPECT_EQ(full.kind, AgentOverlayFS::StageError::Kind::overlayFull);
  }
  EXPECT_EQ(overlay.overlays.get(), before);
  // The cap counts UTF-8 bytes: one two-byte character no longer fits after
  // a path one byte short of the cap.
  overlay.stage(a, std::string(AgentOverlayFS::stagedByteCap - 1, 'x'), std::nullopt);
  EXPECT_THROW(overlay.stage(b, "\xC3\xA9", std::nullopt), AgentOverlayFS::StageError);
  // The refused character left nothing behind: 33,554,431 bytes plus this one land exactly on the
  // cap.
  EXPECT_NO_THROW(overlay.stage(b, "e", std::nullopt));
  EXPECT_THAT(overlay.stagedPaths(std::nullopt), ElementsAre(a, b));
}

TEST_F(AgentOverlayFSTest, APathStagedThroughALinkedFolderIsFoundUnderItsResolvedPath) {
  AgentOverlayFS overlay = overlayWith();
  fs::create_directories(root / "real");
  fs::create_directory_symlink(root / "real", root / "link");
  overlay.begin(std::nullopt);
  // Only the link exists at this point, not "new" or the file. The existing part of the path is
  // resolved and the rest is kept, so a file still to be created has one key too.
  overlay.stage(inside("link/new/file.txt"), "through the link", std::nullopt);
  EXPECT_THAT(overlay.stagedPaths(std::nullopt), ElementsAre(inside("real/new/file.txt")));
  EXPECT_EQ(overlay.stagedContents(inside("real/new/file.txt"), std::nullopt), "through the link");
  EXPECT_EQ(overlay.stagedContents(inside("real/other.txt"), std::nullopt), std::nullopt);
}

TEST_F(AgentOverlayFSTest, EachChatAndTheChatlessCallersKeepTheirOwnOverlay) {
  AgentOverlayFS overlay = overlayWith();
  const UUID first;
  const UUID second;
  const std::string path = inside("shared.txt");
  // The same path is staged under three keys with different contents, so a mix-up between overlays
  // would show in the texts read back.
  for (const std::optional<UUID>& key : {std::optional<UUID>(first), std::optional<UUID>(second),
                                         std::optional<UUID>()}) {
    overlay.begin(key);
    overlay.stage(path, key ? key->string() : "anonymous", key);
  }
  EXPECT_EQ(overlay.overlays.get().size(), 3u);
  EXPECT_EQ(overlay.stagedContents(path, first), first.string());
  EXPECT_EQ(overlay.stagedContents(path, second), second.string());
  EXPECT_EQ(overlay.stagedContents(path, std::nullopt), "anonymous");
  EXPECT_TRUE(overlay.overlays.get().contains(overlay.anonymousKey));

  // begin on an active overlay empties it; discard counts, then finds none.
  overlay.begin(first);
  EXPECT_TRUE(overlay.isActive(first));
  EXPECT_TRUE(overlay.stagedPaths(first).empty());
  // The first discard reports the one staged file and removes the overlay; the second finds no
  // overlay and reports 0.
  EXPECT_EQ(overlay.discard(second), 1u);
  EXPECT_EQ(overlay.discard(second), 0u);
  EXPECT_FALSE(overlay.isActive(second));
  EXPECT_TRUE(overlay.isActive(std::nullopt));
}

TEST_F(AgentOverlayFSTest, DiffOfNothingStagedAndOfEachKindOfFile) {
  AgentOverlayFS overlay = overlayWith();
  EXPECT_EQ(testing::blockingWait(overlay.diff(std::nullopt), queue), "<overlay empty \u2014 nothing staged>");
  overlay.begin(std::nullopt);
  // An active overlay with no writes reads the same as no overlay.
  EXPECT_EQ(testing::blockingWait(overlay.diff(std::nullopt), queue), "<overlay empty \u2014 nothing staged>");

  const std::string same = inside("same.txt");
  const std::string missing = inside("missing.txt");
  testing::writeFile(same, "one\n");
  overlay.stage(same, "one\n", std::nullopt);
  overlay.stage(missing, "new\n", std::nullopt);
  // "missing.txt" sorts before "same.txt". Its hunk header "-0,0 +1" means no old lines and one
  // new line, while the identical file gets a note in place of hunks.
  EXPECT_EQ(testing::blockingWait(overlay.diff(std::nullopt), queue),
            "--- a/" + missing + "\n+++ b/" + missing + "\n@@ -0,0 +1 @@\n+new\n\n--- a/" + same + "\n+++ b/" + same +
                "\n(no change)");
  EXPECT_TRUE(leftInPrivateFolder().empty());
}

TEST_F(AgentOverlayFSTest, TheStagedFileIsPrivateWhileDiffRunsAndGoneAfterwards) {
  // The staged path is a FIFO held open, so diff blocks reading it while the
  // temporary file is looked at.
  const std::string fifo = inside("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening for both reading and writing lets the open succeed before diff is there to read.
  // Close-on-exec keeps the descriptor out of the diff process, which would otherwise hold its own
  // input open and never see its end.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  AgentOverlayFS overlay = overlayWith();
  std::string rendered;
  std::thread rendering([&] { rendered = overlay.unifiedDiff(fifo, "staged secret\n"); });

  std::vector<std::string> present;
  // Polls for at most 500 times 10 ms, about five seconds, until the rendering thread has created
  // its file.
  for (int tries = 0; tries < 500 && present.empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    present = leftInPrivateFolder();
  }
  ASSERT_EQ(present.size(), 1u);
  const fs::path file = present.front();
  EXPECT_TRUE(file.filename().string().starts_with("vorlix-overlay-"));
  EXPECT_TRUE(file.filename().string().ends_with(".tmp"));
  // The fixed parts take 19 characters and the part between them 36, so the name is 55 long.
  EXPECT_EQ(file.filename().string().size(), std::string("vorlix-overlay-.tmp").size() + 36);
  EXPECT_FALSE(file.string().starts_with("/tmp/vorlix-overlay"));
  struct stat info {};
  // lstat looks at the entry itself, so a link would not pass with its target's mode. The mask
  // drops the file type bits that st_mode also carries.
  ASSERT_EQ(::lstat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::lstat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(testing::readFile(file), "staged secret\n");

  // Only now does diff get its old text; closing the last writer then gives it end of file and
  // lets it finish.
  ASSERT_EQ(::write(writer, "old\n", 4), 4);
  ::close(writer);
  // The thread writes the result without a lock, so it may be read only after the join.
  rendering.join();
  EXPECT_THAT(rendered, ::testing::HasSubstr("-old\n+staged secret\n"));
  EXPECT_TRUE(leftInPrivateFolder().empty());
}

TEST_F(AgentOverlayFSTest, ADiffProgramThatCannotStartSaysSoAndLeavesNoFile) {
  AgentOverlayFS overlay = overlayWith(inside("no-such-diff"));
  const std::string path = inside("a.txt");
  // The reason replaces the hunks in the returned text, so a caller gets a string and no
  // exception.
  EXPECT_EQ(overlay.unifiedDiff(path, "x"),
            "--- " + path + "\n(diff unavailable: Failed to start: No such file or directory)");
  EXPECT_TRUE(leftInPrivateFolder().empty());
}

TEST_F(AgentOverlayFSTest, NoStagedFileIsWrittenIntoAPrivateFolderThatIsALink) {
  fs::create_directories(root / "elsewhere");
  fs::create_directory_symlink(root / "elsewhere", root / "run" / "vorlix");
  AgentOverlayFS overlay = overlayWith();
  const std::string path = inside("a.txt");
  // Following the link would have put the staged text into "elsewhere"; the diff is given up
  // before anything is written.
  EXPECT_EQ(overlay.unifiedDiff(path, "secret"),
            "--- " + path + "\n(diff unavailable: no private folder for temporary files)");
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST_F(AgentOverlayFSTest, ApplyWritesWhatItCanAndKeepsOnlyTheFailuresStaged) {
  AgentOverlayFS overlay = overlayWith();
  EXPECT_EQ(overlay.apply(std::nullopt).failures, std::vector<std::string>{"No active overlay."});

  const std::string a = inside("a.txt");
  const std::string folderPath = inside("b");
  const std::string deep = inside("c/d/e.txt");
  overlay.begin(std::nullopt);
  const Date started = overlay.overlays.get().begin()->second.startedAt;
  for (const std::string& path : {a, folderPath, deep}) overlay.stage(path, "staged " + path, std::nullopt);
  // The folder appears only after staging, so the conflict comes up in apply and not in stage.
  fs::create_directories(folderPath);

  const AgentOverlayFS::ApplyResult result = overlay.apply(std::nullopt);
  // The failure in the middle does not stop the run: the third file is still written, along with
  // its missing parent folders.
  EXPECT_THAT(result.written, ElementsAre(a, deep));
  EXPECT_THAT(result.failures, ElementsAre(folderPath + ": is a folder, not a file"));
  EXPECT_THAT(overlay.stagedPaths(std::nullopt), ElementsAre(folderPath));
  // The remaining overlay is the same dry run with fewer files, so its start time must survive.
  EXPECT_EQ(overlay.overlays.get().begin()->second.startedAt, started);
  EXPECT_EQ(testing::readFile(a), "staged " + a);
  EXPECT_EQ(testing::readFile(deep), "staged " + deep);
  // No capture for the folder: it is turned down before a snapshot is taken.
  EXPECT_THAT(snapshots.captures, ElementsAre(a + "||dry_run_apply", deep + "||dry_run_apply"));
  EXPECT_TRUE(snapshots.discarded.empty());

  fs::remove(folderPath);
  // With the obstacle gone, a second apply retries just the kept file and, with nothing failed,
  // closes the overlay.
  EXPECT_THAT(overlay.apply(std::nullopt).written, ElementsAre(folderPath));
  EXPECT_FALSE(overlay.isActive(std::nullopt));
}

TEST_F(AgentOverlayFSTest, AFailedWriteDropsItsSnapshotAndSaysWhy) {
  AgentOverlayFS overlay = overlayWith();
  fs::create_directories(root / "real");
  const std::string target = inside("moved/file.txt");
  const std::string invalid = inside("invalid.txt");
  overlay.begin(std::nullopt);
  overlay.stage(target, "x", std::nullopt);
  // The byte FF cannot occur in UTF-8. Staging accepts it, and apply reports it.
  overlay.stage(invalid, "\xFF", std::nullopt);
  // The staged folder becomes a link after staging: the safe write refuses.
  fs::create_directory_symlink(root / "real", root / "moved");

  const AgentOverlayFS::ApplyResult result = overlay.apply(std::nullopt);
  EXPECT_TRUE(result.written.empty());
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0], invalid + ": not UTF-8 encodable");
  EXPECT_TRUE(result.failures[1].starts_with(target + ": ")) << result.failures[1];
  // Two failures but one snapshot: the invalid text fails before the capture, the linked folder
  // after it, so only the latter has a snapshot to drop.
  ASSERT_EQ(snapshots.ids.size(), 1u);
  EXPECT_THAT(snapshots.discarded, ElementsAre(snapshots.ids.front()));
  EXPECT_FALSE(fs::exists(root / "real" / "file.txt"));
  EXPECT_THAT(overlay.stagedPaths(std::nullopt), ElementsAre(invalid, target));
}

}  // namespace
}  // namespace vorlix
