/*
 * Runs the attachment store on real files: a project and a cache inside one temporary folder, with
 * the environment pointing the cache there. The fixture's save() hands both to the store, and the
 * checks then read the folders themselves for names, contents, modes and file times. Ages are set
 * against a virtual wall clock that starts at the real time, so the 14 days and the hour between
 * prunes pass without waiting. Prunes are remembered per folder, so the first new file in a test's
 * own folder is one that prunes.
 */
#include "terminal/queue/QueueAttachmentStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/UriList.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readFile;
using testing::writeFile;

class AttachmentStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files written here get the system's time while the store reckons in the queue's. The two
    // must start level, or a file just written could already count as old.
    main.setWallNow(std::chrono::system_clock::now());
    fs::create_directories(project);
  }

  std::optional<QueueAttachment> save(std::string_view bytes, std::string_view extension = "png") {
    return QueueAttachmentStore::save(bytes, extension, project.string(), environment);
  }
  // A URL that names no file gives an empty path, on which the later checks of name and content
  // fail.
  static fs::path pathOf(const QueueAttachment& attachment) { return fileURLPath(attachment.url).value_or(""); }
  // Hidden files are listed too, so a leftover of any kind shows up in the counts.
  std::set<std::string> names(const fs::path& in) const {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(in)) out.insert(entry.path().filename().string());
    return out;
  }
  // Last changed `age` before the virtual now.
  void age(const fs::path& file, std::chrono::seconds age) const {
    // The age is measured from the virtual clock at the time of the call. After the clock is
    // advanced, a file has to be aged again to be exactly that old.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(main.wallNow() - age));
  }

  testing::ManualMainQueue main;
  testing::TemporaryFolder folder;
  // The paths from here on, and the environment, are built from `folder`, so it has to stay
  // declared above them.
  fs::path project = folder.path() / "project";
  fs::path attachments = project / ".vorlix" / "attachments";
  fs::path cache = folder.path() / "cache" / "vorlix" / "QueueAttachments";
  // Without this variable the fallback tests would write to the real cache of whoever runs them.
  Environment environment{.variables = {{"XDG_CACHE_HOME", (folder.path() / "cache").string()}}};
};

// Empty input leaves the algorithm's starting value, so the first text is FNV-1a's 64-bit offset
// basis.
TEST_F(AttachmentStore, TheHashIsSixtyFourBitFNV1aInHexWithoutLeadingZeros) {
  EXPECT_EQ(QueueAttachmentStore::contentHash(""), "cbf29ce484222325");
  EXPECT_EQ(QueueAttachmentStore::contentHash("a"), "af63dc4c8601ec8c");
  // Worked out apart (in Python): a hash below 2^60 has fifteen digits.
  EXPECT_EQ(QueueAttachmentStore::contentHash("k0"), "8be0e07b562230e");
}

TEST_F(AttachmentStore, ANewFileIsNamedByStampIdAndHashAndShownAsPasted) {
  const auto attachment = save("\x89PNG bytes");
  ASSERT_TRUE(attachment);
  const std::string name = pathOf(*attachment).filename().string();
  // The length is put together from parts because a hash may have fewer than sixteen digits: 30
  // characters up to the last dash, the hash, and 4 for ".png", so 50 with a full hash and 49 with
  // one of fifteen digits.
  const std::string hash = QueueAttachmentStore::contentHash("\x89PNG bytes");
  // pasted-yyyyMMdd-HHmmss-XXXXXX-<hash>.png
  ASSERT_EQ(name.size(), std::string("pasted-20260101-000000-ABCDEF-").size() + hash.size() + 4) << name;
  EXPECT_TRUE(name.starts_with("pasted-"));
  EXPECT_TRUE(name.ends_with("-" + hash + ".png"));
  // The store resolves links in the project's path, so the expected folder is resolved as well; a
  // temporary folder that is itself reached through a link would not match otherwise.
  EXPECT_EQ(pathOf(*attachment).parent_path(), fs::canonical(attachments));
  EXPECT_EQ(readFile(pathOf(*attachment)), "\x89PNG bytes");
  EXPECT_TRUE(attachment->displayName.starts_with("Pasted ")) << attachment->displayName;
  EXPECT_GT(attachment->displayName.size(), std::string("Pasted ").size());
  EXPECT_TRUE(attachment->isImage);
}

TEST_F(AttachmentStore, FilesTakeTheModeAnyFileOfTheProjectGets) {
  // A mask of 027 takes write from the group and everything from others: 0666 becomes 0640. A file
  // made with a fixed private mode would show 0600 instead. The mask belongs to the whole process,
  // so it is put back before the first assertion that can leave the test.
  const mode_t before = ::umask(027);
  const auto attachment = save("bytes");
  ::umask(before);
  ASSERT_TRUE(attachment);
  for (const fs::path& file : {pathOf(*attachment), project / ".vorlix" / ".gitignore"}) {
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << file;
  }
}

TEST_F(AttachmentStore, TheSameBytesAgainShareTheFileUnderANewIdAndWriteNothing) {
  const auto first = save("same bytes", "tiff");
  const auto second = save("same bytes", "tiff");
  // The hash alone decides, so asking for "jpeg" still gives the ".tiff" file written first.
  const auto asJpeg = save("same bytes", "jpeg");
  ASSERT_TRUE(first && second && asJpeg);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(first->url, second->url);
  EXPECT_EQ(names(attachments).size(), 1u);
  // A found file is an image only by the extension asked for, from a list
  // without "tiff".
  EXPECT_TRUE(first->isImage);
  EXPECT_FALSE(second->isImage);
  EXPECT_TRUE(asJpeg->isImage);
  EXPECT_EQ(asJpeg->url, first->url);
  EXPECT_EQ(second->displayName, first->displayName);
}

TEST_F(AttachmentStore, AnyFileNameHoldingDashHashDotMatches) {
  fs::create_directories(attachments);
  const std::string hash = QueueAttachmentStore::contentHash("shot bytes");
  // Both files carry the hash, but the hidden one is passed over, which leaves one possible match.
  writeFile(attachments / (".hidden-" + hash + ".png"), "hidden");
  writeFile(attachments / ("screenshot-" + hash + ".bin"), "other bytes");
  const auto attachment = save("shot bytes");
  ASSERT_TRUE(attachment);
  EXPECT_EQ(pathOf(*attachment).filename(), "screenshot-" + hash + ".bin");
  EXPECT_EQ(readFile(pathOf(*attachment)), "other bytes") << "matched by name alone";
  // The dot after the hash is part of the search: "-<hash>0." is not found in a name holding
  // "-<hash>.", so a longer hash never matches a shorter one.
  EXPECT_EQ(QueueAttachmentStore::existingFile(hash + "0", attachments), std::nullopt);
}

TEST_F(AttachmentStore, UnusableProjectsStoreIntoTheCache) {
  writeFile(folder.path() / "plain-file", "x");
  // This folder does exist, so it is the control character in its name that makes the project
  // unusable, not a failed lookup.
  fs::create_directories(folder.path() / "bad\x01name");
  const std::optional<std::string> projects[] = {
      std::nullopt,
      "",
      (folder.path() / "bad\x01name").string(),
      (folder.path() / "plain-file").string(),
      (folder.path() / "missing").string(),
  };
  for (const auto& given : projects) {
    SCOPED_TRACE(given.value_or("none"));
    // The cache's path is compared as the environment gives it, without resolving links as for a
    // project.
    EXPECT_EQ(QueueAttachmentStore::directory(given, environment), cache);
  }
  EXPECT_FALSE(fs::exists(folder.path() / "bad\x01name" / ".vorlix"));
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));
  const auto stored = QueueAttachmentStore::save("cached", "gif", std::nullopt, environment);
  ASSERT_TRUE(stored);
  EXPECT_EQ(pathOf(*stored).parent_path(), cache);
}

TEST_F(AttachmentStore, AProjectReachedThroughALinkStoresInTheRealFolder) {
  fs::create_directory_symlink(project, folder.path() / "link");
  EXPECT_EQ(QueueAttachmentStore::directory((folder.path() / "link" / "." ).string(), environment),
            fs::canonical(project) / ".vorlix" / "attachments");
  // The cache folder is made only when it is needed; a usable project leaves no trace of it.
  EXPECT_FALSE(fs::exists(folder.path() / "cache"));
}

// The third case starts with the old default but adds a line, so it counts as the user's. The last
// shows that an empty file is also text to keep, unlike a missing one.
TEST_F(AttachmentStore, TheGitignoreIsMadeOrMovedOnFromTheOldDefaultButAUsersIsKept) {
  const struct {
    std::optional<std::string> before;
    std::string after;
  } cases[] = {
      {std::nullopt, "attachments/\n"},
      {"*\n!.gitignore\n", "attachments/\n"},
      {"*\n!.gitignore\nnotes/\n", "*\n!.gitignore\nnotes/\n"},
      {"", ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.before.value_or("none"));
    fs::remove_all(project / ".vorlix");
    if (test.before) {
      fs::create_directories(project / ".vorlix");
      writeFile(project / ".vorlix" / ".gitignore", *test.before);
    }
    EXPECT_EQ(QueueAttachmentStore::directory(project.string(), environment), fs::canonical(project) / ".vorlix" / "attachments");
    EXPECT_EQ(readFile(project / ".vorlix" / ".gitignore"), test.after);
  }
}

TEST_F(AttachmentStore, OldPastedFilesGoWithTheFirstNewFileThenNotForAnHour) {
  fs::create_directories(attachments / "pasted-folder");
  // Each name is spared for a reason of its own: no known prefix, hidden, a folder, and not old
  // enough. The first three are aged 15 days, so age cannot be what saves them.
  const char* const kept[] = {"notes.txt", ".pasted-hidden.png", "pasted-folder", "pasted-fresh.png"};
  for (const char* name : kept) {
    if (!fs::exists(attachments / name)) writeFile(attachments / name, name);
    age(attachments / name, 15 * 24h);
  }
  age(attachments / "pasted-fresh.png", 13 * 24h);
  writeFile(attachments / "pasted-old.png", "old");
  writeFile(attachments / "shot-old.png", "old");
  // One second past the limit of 1,209,600 seconds, which is 14 days of 86,400.
  age(attachments / "pasted-old.png", 14 * 24h + 1s);
  age(attachments / "shot-old.png", 15 * 24h);

  const auto first = save("first");
  ASSERT_TRUE(first);
  EXPECT_FALSE(fs::exists(attachments / "pasted-old.png"));
  EXPECT_FALSE(fs::exists(attachments / "shot-old.png"));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(attachments / name)) << name;

  // Older now, but the folder was pruned less than an hour ago.
  age(attachments / "pasted-fresh.png", 15 * 24h);
  ASSERT_TRUE(save("second"));
  EXPECT_TRUE(fs::exists(attachments / "pasted-fresh.png"));
  ASSERT_TRUE(save("second")) << "a found file prunes nothing";
  // Exactly the prune interval, so the next new file is already allowed to prune again.
  main.advance(3600s);
  age(attachments / "pasted-fresh.png", 15 * 24h);
  ASSERT_TRUE(save("third"));
  EXPECT_FALSE(fs::exists(attachments / "pasted-fresh.png"));
}

TEST_F(AttachmentStore, ExtensionsThatWouldLeaveTheFolderAreRefused) {
  for (const char* extension : {"../../escaped", "png/x", "", "p\nng"}) {
    EXPECT_EQ(save("bytes", extension), std::nullopt) << extension;
  }
  // The folder itself may have been made before the extension was refused; what counts is that
  // nothing was put in it.
  EXPECT_FALSE(fs::exists(attachments) && !names(attachments).empty());
  EXPECT_FALSE(fs::exists(project / "escaped"));
}

TEST_F(AttachmentStore, ExactlyTheCapIsKeptAndOneByteMoreIsRefusedWithOneLogLine) {
  std::string bytes(QueueAttachmentStore::maxBytes, 'x');
  testing::LogCapture captured;
  const auto kept = save(bytes);
  ASSERT_TRUE(kept);
  EXPECT_EQ(fs::file_size(pathOf(*kept)), QueueAttachmentStore::maxBytes);
  EXPECT_TRUE(captured.lines().empty());
  bytes.push_back('y');
  EXPECT_EQ(save(bytes), std::nullopt);
  EXPECT_EQ(captured.lines(), std::vector<std::string>{
                                  "error (QueueAttachmentStore): refusing to write 209715201-byte attachment (cap 209715200)"});
  // The refused bytes left no file behind, not even a partial one: the one name is that of the
  // first save.
  EXPECT_EQ(names(attachments).size(), 1u);
}

}  // namespace
}  // namespace vorlix
