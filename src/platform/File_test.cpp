/*
 * Runs the file wrapper against real files, links, a named pipe and a shared memory object. Each
 * fixture test starts from a ten-byte file, a link to it and a pipe in a temporary folder of its
 * own. Two tests rename another file over the open one, which shows that identity follows the open
 * file and not its path. Others cover seeking, reading, locks between two opens, and creation with
 * owner-only rights.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TemporaryDirectory.h"

namespace nimbrel::platform {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(temporary / "file") << "0123456789";
    fs::create_symlink("file", temporary.path() / "link");
    ASSERT_EQ(mkfifo((temporary / "fifo").c_str(), 0600), 0);
  }

  std::string readAll(File& file) {
    std::string text;
    // Four bytes make the loop read in pieces: the ten-byte file comes as 4, 4 and 2, then 0 ends
    // it. A read error also counts as the end.
    std::array<char, 4> buffer;
    while (const std::size_t count = file.read(buffer).value_or(0)) text.append(buffer.data(), count);
    return text;
  }

  testing::TemporaryDirectory temporary;
};

TEST_F(FileTest, RefusingTheFinalLinkOpensFilesButNotLinks) {
  EXPECT_TRUE(File::openForReading(temporary / "link"));
  EXPECT_TRUE(File::openForReading(temporary / "file", FinalLink::refuse));
  EXPECT_EQ(File::openForReading(temporary / "link", FinalLink::refuse).error(), Error::SymLinkLoop);
}

TEST_F(FileTest, ANamedPipeOpensWithoutAWriterAndSaysWhatItIs) {
  // The open would hang here if it waited for a writer.
  Result<File> pipe = File::openForReading(temporary / "fifo", FinalLink::refuse);
  ASSERT_TRUE(pipe);
  EXPECT_EQ(pipe->status()->kind, FileKind::named_pipe);
}

TEST_F(FileTest, StatusNamesTheFileAndItsOwner) {
  const Result<File> file = File::openForReading(temporary / "link");
  ASSERT_TRUE(file);
  struct stat expected {};
  // The link was opened, yet the numbers must be those of its target.
  ASSERT_EQ(::stat((temporary / "file").c_str(), &expected), 0);
  const File::Status status = *file->status();
  EXPECT_EQ(status.kind, FileKind::file);
  EXPECT_EQ(status.size, 10u);
  EXPECT_EQ(status.owner, ::geteuid());
  EXPECT_EQ(status.device, expected.st_dev);
  EXPECT_EQ(status.inode, expected.st_ino);
}

TEST_F(FileTest, ReadsFromWhereItSeeks) {
  Result<File> file = File::openForReading(temporary / "file");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->seek(7));
  EXPECT_EQ(readAll(*file), "789");
  ASSERT_TRUE(file->seek(100));  // past the end: nothing to read, no error
  EXPECT_EQ(readAll(*file), "");
}

TEST_F(FileTest, ThePathIsWhereTheFileReallyIs) {
  const Result<File> file = File::openForReading(temporary / "link");
  ASSERT_TRUE(file);
  std::array<char, PATH_MAX> buffer;
  EXPECT_EQ(file->path(buffer), temporary / "file");
  // "/file" alone is five characters, so four bytes cannot hold the path.
  std::array<char, 4> small;
  EXPECT_EQ(file->path(small).error(), Error::NameTooLong);
}

TEST_F(FileTest, RemovesItsNameOnlyWhileTheNameIsItsOwn) {
  const Result<File> file = File::openForReading(temporary / "file");
  ASSERT_TRUE(file);
  // Another file takes the name: it is not the open file, so it stays.
  std::ofstream(temporary / "other") << "other";
  // The rename gives the name a new inode, while the open file lives on without a name.
  fs::rename(temporary.path() / "other", temporary.path() / "file");
  EXPECT_EQ(file->removeName(temporary / "file").error(), Error::FileNotFound);
  EXPECT_TRUE(fs::exists(temporary.path() / "file"));
  // Its own name goes; a name that is gone is not found.
  const Result<File> replacement = File::openForReading(temporary / "file");
  ASSERT_TRUE(replacement);
  EXPECT_TRUE(replacement->removeName(temporary / "file"));
  EXPECT_FALSE(fs::exists(temporary.path() / "file"));
  EXPECT_EQ(replacement->removeName(temporary / "file").error(), Error::FileNotFound);
  // The root has no name after its slash, so there is nothing to remove.
  EXPECT_EQ(replacement->removeName("/").error(), Error::FileNotFound);
}

TEST_F(FileTest, RemovingALinkNameThatLeadsToTheFileRemovesNothing) {
  const Result<File> file = File::openForReading(temporary / "file");
  ASSERT_TRUE(file);
  // removeName compares the link's own inode, which is not the file's.
  EXPECT_EQ(file->removeName(temporary / "link").error(), Error::FileNotFound);
  EXPECT_TRUE(fs::is_symlink(temporary.path() / "link"));
}

TEST_F(FileTest, OpensForUpdateMakingAnOwnerOnlyFileOnlyWhenAsked) {
  const std::string fresh = temporary / "fresh";
  EXPECT_EQ(File::openForUpdate(fresh, Creation::existing).error(), Error::FileNotFound);
  // With no mask the permissions seen below are just those the open asked for. The mask belongs to
  // the whole process, so it is put back before an assertion can leave the test.
  const mode_t old_mask = ::umask(0);
  const bool made = File::openForUpdate(fresh, Creation::create).has_value();
  ::umask(old_mask);
  ASSERT_TRUE(made);
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  Result<File> existing = File::openForUpdate(temporary / "file", Creation::create);
  ASSERT_TRUE(existing);
  EXPECT_EQ(readAll(*existing), "0123456789") << "an existing file is kept";
}

// Locks belong to each open of a file, so two opens in one process contend as
// two processes would.
TEST_F(FileTest, AnExclusiveLockIsRefusedWhileAnotherOpenHoldsIt) {
  Result<File> first = File::openForUpdate(temporary / "file", Creation::existing);
  Result<File> second = File::openForUpdate(temporary / "file", Creation::existing);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->tryLockExclusive(), true);
  EXPECT_EQ(second->tryLockExclusive(), false);
  // Both descriptors stay open, so it is the unlock that frees the lock.
  first->unlock();
  EXPECT_EQ(second->tryLockExclusive(), true);
}

TEST_F(FileTest, IsAtThePathOnlyWhileThePathNamesIt) {
  const Result<File> file = File::openForReading(temporary / "file");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->isAt(temporary / "file"), true);
  EXPECT_EQ(file->isAt(temporary / "link"), true) << "links are followed";
  std::ofstream(temporary / "other") << "other";
  fs::rename(temporary.path() / "other", temporary.path() / "file");
  EXPECT_EQ(file->isAt(temporary / "file"), false) << "another file took the name";
  fs::remove(temporary.path() / "file");
  EXPECT_EQ(file->isAt(temporary / "file"), false) << "no file has the name";
  // A pipe cannot be a folder, and that is an error, not a plain false.
  EXPECT_EQ(file->isAt(temporary / "fifo/x").error(), Error::NotDir);
}

TEST(SharedMemory, OpensReadsAndUnlinksAnObject) {
  // Object names are shared between processes; the process id keeps parallel runs apart.
  const std::string name = "/nimbrel-file-test-" + std::to_string(::getpid());
  // O_EXCL makes an object left under this name a failure instead of old data.
  const int created = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  ASSERT_GE(created, 0);
  ASSERT_EQ(::write(created, "abcdef", 6), 6);
  ::close(created);

  std::expected<File, int> opened = File::openSharedMemory(name);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->status()->size, 6u);
  ASSERT_TRUE(opened->seek(2));
  std::array<char, 8> buffer;
  // Six bytes from offset 2 leave four, though the buffer has room for eight.
  EXPECT_EQ(opened->read(buffer), 4u);
  EXPECT_EQ(std::string_view(buffer.data(), 4), "cdef");

  // This removes the name alone; `opened` still refers to the object.
  EXPECT_TRUE(File::unlinkSharedMemory(name));
  // Opening reports the raw errno value, unlinking the translated error.
  EXPECT_EQ(File::openSharedMemory(name).error(), ENOENT);
  EXPECT_EQ(File::unlinkSharedMemory(name).error(), Error::FileNotFound);
}

}  // namespace
}  // namespace nimbrel::platform
