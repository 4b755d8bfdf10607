/*
 * Runs writeAutoThemeFile() against real files below a temporary folder, to which the
 * environment's home and XDG variables point. The fixture's write() builds a browser state with
 * one theme, filters it and writes; the tests then read back what is on disk. Since the call
 * reports nothing, the files are the only evidence of success or refusal.
 */
#include "cli/AutoThemeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::cli::listThemes {
namespace {

namespace fs = std::filesystem;

class AutoThemeFileTest : public ::testing::Test {
 protected:
  AutoThemeFileTest() {
    environment.variables = {
        {"HOME", folder / "home"}, {"XDG_CONFIG_HOME", folder / "config"}, {"XDG_DATA_HOME", folder / "data"}};
  }

  // Selects `name`, alone in the list, and presses "w".
  void write(const std::string& name) {
    const std::string path = "/themes/" + name;
    std::vector<ThemeEntry> entries = {{.path = path, .theme = name}};
    ThemePreview state(heapAllocator(), entries, environment);
    // The filter fills the list the selection is taken from; with no search text it keeps the one
    // entry. A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(filterThemes(state));
    writeAutoThemeFile(state);
  }

  std::vector<std::string> filesBelow() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      // Folders are not listed, so one made along the way does not count as a file. The iteration
      // order is unspecified, which is harmless while the tests expect one file at most.
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder.path()));
    }
    return files;
  }

  testing::TemporaryDirectory folder;
  platform::testing::TestEnvironment environment;
};

TEST_F(AutoThemeFileTest, GoesBesideTheXdgConfigurationWhenOnlyThatExists) {
  // The file only has to exist for its folder to be chosen over the one under XDG_DATA_HOME.
  testing::writeFile(folder / "config/nimbrel/config.nimbrel", "font-size = 13\n");
  write("Rose Pine Dawn");
  EXPECT_EQ(testing::readFile(folder / "config/nimbrel/auto/theme.nimbrel"), "theme = Rose Pine Dawn\n");
}

TEST_F(AutoThemeFileTest, WithoutAConfigurationGoesBesideTheApplicationSupportPath) {
  write("Night");
  EXPECT_EQ(testing::readFile(folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel"), "theme = Night\n");
  struct stat status {};
  ASSERT_EQ(::stat((folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel").c_str(), &status), 0);
  // Compares only the read bits of group and others with what the umask leaves: 022 leaves 0044,
  // while 077 leaves 0.
  EXPECT_EQ(
      status.st_mode & 0044, 0044 &
                                 ~[] {
                                   // The umask can be read only by setting it, so it is put back
                                   // at once.
                                   const mode_t mask = ::umask(0);
                                   ::umask(mask);
                                   return mask;
                                 }())
      << "made for everyone to read, as the umask allows";
}

TEST_F(AutoThemeFileTest, ASecondWriteReplacesTheLineAndLeavesNoTemporaryFile) {
  write("Night");
  write("Day");
  EXPECT_EQ(testing::readFile(folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel"), "theme = Day\n");
  // Comparing the whole listing makes a leftover temporary file fail the test.
  EXPECT_EQ(filesBelow(), std::vector<std::string>{"data/com.tobrennik.nimbrel/auto/theme.nimbrel"});
}

TEST_F(AutoThemeFileTest, NamesThatWouldStartLinesOfTheirOwnWriteNothing) {
  // A good line is written first, so that a refused name shows as unchanged contents, and a file
  // emptied or replaced by mistake is noticed.
  write("Night");
  for (const std::string& name :
       {std::string("Evil\ncommand = /bin/sh"), std::string("Cr\r"), std::string("Del\x7F"), std::string("Tab\t")}) {
    write(name);
    EXPECT_EQ(testing::readFile(folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel"), "theme = Night\n") << name;
  }
  // Bytes above 0x7F are text.
  write("Ros\xC3\xA9");
  EXPECT_EQ(testing::readFile(folder / "data/com.tobrennik.nimbrel/auto/theme.nimbrel"), "theme = Ros\xC3\xA9\n");
}

TEST_F(AutoThemeFileTest, AnEmptyListWritesNothing) {
  std::vector<ThemeEntry> entries = {{.path = "/themes/Night", .theme = "Night"}};
  ThemePreview state(heapAllocator(), entries, environment);
  // Search text that matches no theme empties the filtered list although `themes` still has an
  // entry.
  ASSERT_TRUE(state.text_input.insertSliceAtCursor("zzz"));
  ASSERT_TRUE(filterThemes(state));
  ASSERT_TRUE(state.filtered.empty());
  writeAutoThemeFile(state);
  EXPECT_EQ(filesBelow(), std::vector<std::string>{});
}

TEST_F(AutoThemeFileTest, AFolderInTheWayLeavesTheBrowserQuietAndTheFolderAlone) {
  // A regular file takes the name the folder needs, so the folder cannot be made and the error has
  // to be swallowed.
  testing::writeFile(folder / "data/com.tobrennik.nimbrel/auto", "not a folder");
  write("Night");
  EXPECT_EQ(testing::readFile(folder / "data/com.tobrennik.nimbrel/auto"), "not a folder");
}

}  // namespace
}  // namespace nimbrel::cli::listThemes
