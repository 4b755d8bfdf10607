/*
 * Checks path resolution against a real temporary folder built afresh for each test. Names go
 * through an open directory and come back either as an absolute path or as an error, and one table
 * holds both outcomes. Further tests cover a buffer too small for the result, the errors of
 * opening, and the empty path.
 */
#include "platform/Directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TemporaryDirectory.h"

namespace nimbrel::platform {
namespace {

namespace fs = std::filesystem;

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(temporary.path() / "sub");
    std::ofstream(temporary / "sub/file");
    fs::create_symlink("sub/file", temporary.path() / "link");
    // The target does not exist, so following this link ends in FileNotFound.
    fs::create_symlink("nowhere", temporary.path() / "dangling");
    // A fatal failure here fails the test before its body runs.
    ASSERT_EQ(mkfifo((temporary / "fifo").c_str(), 0600), 0);
  }

  testing::TemporaryDirectory temporary;
};

TEST_F(DirectoryTest, ResolvesNamesToRealPaths) {
  const Result<Directory> directory = Directory::open(temporary.path().string());
  ASSERT_TRUE(directory);
  const struct {
    std::string name;
    Result<std::string> expected;
  } cases[] = {
      {"sub/file", temporary / "sub/file"},
      {"sub/../sub/./file", temporary / "sub/file"},
      {"link", temporary / "sub/file"},  // the link is followed
      {"fifo", temporary / "fifo"},      // looked up, never opened for reading: no hang
      {"sub", temporary / "sub"},
      {".", temporary.path().string()},
      {"missing", fail(Error::FileNotFound)},
      {"dangling", fail(Error::FileNotFound)},
      {"sub/file/x", fail(Error::NotDir)},
      {std::string(PATH_MAX, 'a'), fail(Error::NameTooLong)},
  };
  for (const auto& c : cases) {
    std::array<char, PATH_MAX> buffer;
    EXPECT_EQ(directory->realPath(c.name, buffer), c.expected) << c.name;
  }
}

TEST_F(DirectoryTest, AResultThatDoesNotFitIsTooLong) {
  const Result<Directory> directory = Directory::open(temporary.path().string());
  ASSERT_TRUE(directory);
  // The result ends in "/sub/file", nine characters by itself, so readlink fills all eight bytes
  // and the full buffer counts as too long.
  std::array<char, 8> buffer;
  EXPECT_EQ(directory->realPath("sub/file", buffer), fail(Error::NameTooLong));
}

TEST_F(DirectoryTest, OpeningReportsWhyItFails) {
  EXPECT_EQ(Directory::open(temporary / "missing").error(), Error::FileNotFound);
  EXPECT_EQ(Directory::open(temporary / "sub/file").error(), Error::NotDir);
  // O_DIRECTORY refuses the pipe at once; a plain read-only open would wait for a writer.
  EXPECT_EQ(Directory::open(temporary / "fifo").error(), Error::NotDir);
  // PATH_MAX characters leave no room for the terminator, so this fails before any system call.
  EXPECT_EQ(Directory::open(std::string(PATH_MAX, 'a')).error(), Error::NameTooLong);
}

TEST_F(DirectoryTest, AnEmptyPathIsTheWorkingDirectory) {
  const Result<Directory> directory = Directory::open("");
  ASSERT_TRUE(directory);
  std::array<char, PATH_MAX> buffer;
  EXPECT_EQ(directory->realPath(".", buffer), fs::current_path().string());
}

}  // namespace
}  // namespace nimbrel::platform
