/*
 * Exercises the choice of temporary folder, the random names and the life of a directory on the
 * real file system. The pure functions get tables of input and fixed bytes. The fixture points
 * TMPDIR at a scratch folder, so the directories land there, and its tests check the outcome
 * through the file system and the captured log.
 */
#include "platform/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::TestEnvironment;

TestEnvironment environmentWith(std::map<std::string, std::string, std::less<>> variables) {
  TestEnvironment environment;
  environment.variables = std::move(variables);
  return environment;
}

TEST(TempBaseDirectoryTest, ComesFromTmpdirThenTmpThenTheDefault) {
  // One slash and 1022 letters are 1023 bytes, the longest that leaves room for the NUL. The added
  // slashes are trimmed before the length counts; one more letter tips it over.
  const std::string long_name = "/" + std::string(1022, 'd');
  struct Case {
    std::map<std::string, std::string, std::less<>> variables;
    Result<std::string_view> expected;
  } cases[] = {
      {{{"TMPDIR", "/var/t///"}, {"TMP", "/other"}}, "/var/t"},
      {{{"TMP", "/other/"}}, "/other"},
      {{}, "/tmp"},
      {{{"TMPDIR", "///"}}, "/"},
      {{{"TMPDIR", long_name + "//"}}, std::string_view(long_name)},  // 1023 bytes
      {{{"TMPDIR", long_name + "d/"}}, fail(Error::NameTooLong)},     // 1024 bytes
  };
  for (const Case& c : cases) {
    // The result may view text held by the environment, so it is a named local that outlives the
    // comparison.
    const TestEnvironment environment = environmentWith(c.variables);
    EXPECT_EQ(tempBaseDirectory(environment), c.expected) << ::testing::PrintToString(c.variables);
  }
}

// Vectors from coreutils' `basenc --base64url`, without the padding.
TEST(TempDirTest, NamesAreUnpaddedBase64Url) {
  const std::uint8_t first[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};
  const std::uint8_t second[16] = {0xfb, 0xff, 0xbf, 0xef, 0xbe, 0xfb, 0x00, 0x10,
                                   0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8b, 0x30};
  const auto text = [](std::array<char, 22> name) { return std::string(name.data(), name.size()); };
  // The sixteenth byte stands alone: 0xff splits into 111111 and 11 padded to 110000, which are
  // "_" and "w".
  EXPECT_EQ(text(randomDirectoryName(first)), "AAECAwQFBgcICfr7_P3-_w");
  EXPECT_EQ(text(randomDirectoryName(second)), "-_-_7777ABCDEFGHIJKLMA");
}

class TempDirInFolderTest : public ::testing::Test {
 protected:
  TempDirInFolderTest() : environment(environmentWith({{"TMPDIR", base.path().string() + "/"}})) {}

  mode_t modeOf(const fs::path& path) {
    // Uses lstat, so a link would show its own mode. The mask drops the file type, and a failed
    // call yields 0 from the zeroed struct.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  // Declared before `environment`, whose initializer already reads the path.
  nimbrel::testing::TemporaryDirectory base;
  TestEnvironment environment;
};

TEST_F(TempDirInFolderTest, MakesAFreshDirectoryAndAPrivateFileInIt) {
  // The system masks the mode asked for; a stricter mask such as 077 would turn 0755 into 0700.
  const mode_t mask = ::umask(022);
  TempDir first = *TempDir::create(environment);
  TempDir second = *TempDir::create(environment);
  EXPECT_NE(first.name(), second.name());
  EXPECT_EQ(first.name().size(), 22u);
  EXPECT_EQ(first.name().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string_view::npos);
  EXPECT_EQ(modeOf(base.path() / first.name()), 0755u);

  const int file = *first.createFile("screen.txt");
  ASSERT_EQ(::write(file, "hi", 2), 2);
  ::close(file);
  EXPECT_EQ(modeOf(base.path() / first.name() / "screen.txt"), 0600u);
  ::umask(mask);
}

TEST_F(TempDirInFolderTest, RemovingTakesTheTreeButNotWhatLinksPointTo) {
  const fs::path outside = base.path() / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "kept") << "x";
  TempDir dir = *TempDir::create(environment);
  const fs::path path = base.path() / dir.name();
  fs::create_directories(path / "a" / "b");
  std::ofstream(path / "a" / "b" / "deep") << "x";
  std::ofstream(path / "top") << "x";
  // Removal must unlink this and not descend into it, or "kept" would be lost.
  fs::create_directory_symlink(outside, path / "a" / "to-outside");

  const nimbrel::testing::LogCapture captured;
  dir.remove();
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_TRUE(fs::exists(outside / "kept"));
  EXPECT_THAT(captured.lines(), ::testing::IsEmpty());
}

TEST_F(TempDirInFolderTest, AFailedRemovalIsLogged) {
  TempDir dir = *TempDir::create(environment);
  // Deleting the directory behind the object's back gives remove() something to fail on.
  fs::remove(base.path() / dir.name());
  const nimbrel::testing::LogCapture captured;
  dir.remove();
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre("error(tempdir): error deleting temp dir err=error.FileNotFound"));
}

TEST_F(TempDirInFolderTest, AMissingFolderIsReported) {
  environment.variables["TMPDIR"] = base / "missing";
  EXPECT_EQ(TempDir::create(environment).error(), Error::FileNotFound);
}

}  // namespace
}  // namespace nimbrel::platform
