/*
 * Runs the include walk over real files in a temporary home and checks which files were read, in
 * which order and with which diagnostics. Each file sets font-family to a name of its own, so the
 * family list of the finished record doubles as a trace of the files read. A test first loads a
 * starting file or the default files, which leaves their entries in config-file, and only then
 * calls loadRecursiveFiles, which works through those entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::stepTexts;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

// The texts are copied out, so the result does not depend on the record's arena.
std::vector<std::string> families(const Config& config) {
  return {config.font_family.list.begin(), config.font_family.list.end()};
}

// Loads the file at `path`, then everything it includes.
std::unique_ptr<Config> loadWithIncludes(const TemporaryHome& home, const std::string& path) {
  auto config = Config::makeDefault().value();
  // This load must come first: the walk returns at once when no config-file entry is on the list.
  EXPECT_TRUE(config->loadFile(path, home.environment));
  EXPECT_TRUE(config->loadRecursiveFiles(home.environment));
  return config;
}

TEST(ConfigLoadRecursiveFiles, ReadsIncludesBreadthFirstRelativeToTheIncludingFile) {
  TemporaryHome home;
  writeFile(home / "main", "config-file = sub/a\nconfig-file = b\nfont-family = main\n");
  writeFile(home / "sub/a", "config-file = c\nfont-family = a\n");  // sub/c, beside a
  writeFile(home / "b", "font-family = b\n");
  writeFile(home / "sub/c", "font-family = c\n");
  const auto config = loadWithIncludes(home, home / "main");
  // Reading main queues sub/a and b; reading a then appends sub/c behind b. Depth first would give
  // main, a, c, b instead.
  EXPECT_THAT(families(*config), ElementsAre("main", "a", "b", "c"));
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
}

TEST(ConfigLoadRecursiveFiles, ProblemsWithIncludesAreDiagnosticsThatReplay) {
  TemporaryHome home;
  std::filesystem::create_directory(home / "folder");
  ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);  // no writer: must not wait for one
  // The entry in main reads self once; the entry inside self then names a path already taken, so
  // there is one family and one diagnostic.
  writeFile(home / "self", "font-family = self\nconfig-file = self\n");
  // The chain runs main, ping, pong, and only the second ping is refused. Both files have been
  // read by then, so both families are expected.
  writeFile(home / "ping", "font-family = ping\nconfig-file = pong\n");
  writeFile(home / "pong", "font-family = pong\nconfig-file = ping\n");
  const struct {
    std::string entry;
    std::vector<std::string> diagnostics;
    std::vector<std::string> families;
  } cases[] = {
      {"?missing", {}, {}},
      {"missing", {"error opening config-file " + home / "missing" + ": error.FileNotFound"}, {}},
      {"folder", {"config-file " + home / "folder" + ": not reading because file type is directory"}, {}},
      {"pipe", {"config-file " + home / "pipe" + ": not reading because file type is named_pipe"}, {}},
      {"self", {"config-file " + home / "self" + ": cycle detected"}, {"self"}},
      {"ping", {"config-file " + home / "ping" + ": cycle detected"}, {"ping", "pong"}},
      {"", {}, {}},  // an empty entry resets the list: nothing to read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // The starting file is rewritten for each case, while the files it points to stay the same
    // throughout.
    writeFile(home / "main", "config-file = " + c.entry + "\n");
    const auto config = loadWithIncludes(home, home / "main");
    EXPECT_EQ(diagnosticLines(*config), c.diagnostics);
    EXPECT_EQ(families(*config), c.families);

    // A problem must be on record twice, in the diagnostics and among the steps, with the same
    // text after the prefix.
    std::vector<std::string> replayed;
    for (const std::string& step : stepTexts(*config)) {
      if (step.starts_with("diagnostic:")) replayed.push_back(step.substr(std::string_view("diagnostic:").size()));
    }
    EXPECT_EQ(replayed, c.diagnostics);
  }
}

TEST(ConfigLoadRecursiveFiles, ADefaultFileThatIncludesItselfIsReadOnce) {
  TemporaryHome home;
  const std::string path = home.xdgFile("config");
  // The entry resolves beside the including file, which gives the default file's own path. The
  // walk starts with the default files already taken, so it refuses the entry before opening
  // anything.
  writeFile(path, "font-family = mine\nconfig-file = config\n");
  auto config = Config::makeDefault().value();
  ASSERT_TRUE(config->loadDefaultFiles(home.environment));
  ASSERT_TRUE(config->loadRecursiveFiles(home.environment));
  EXPECT_THAT(families(*config), ElementsAre("mine"));
  EXPECT_THAT(diagnosticLines(*config), ElementsAre("config-file " + path + ": cycle detected"));
}

TEST(ConfigLoadRecursiveFiles, ADefaultFileReachedThroughALinkIsTheSameFile) {
  TemporaryHome home;
  const std::string path = home.xdgFile("config");
  // The link's name is not among the taken paths, so the file is opened, and only its real path
  // shows that it was read before. The diagnostic names the link as the entry wrote it, not its
  // target.
  writeFile(path, "font-family = mine\nconfig-file = " + home / "link" + "\n");
  std::filesystem::create_symlink(path, home / "link");
  auto config = Config::makeDefault().value();
  ASSERT_TRUE(config->loadDefaultFiles(home.environment));
  ASSERT_TRUE(config->loadRecursiveFiles(home.environment));
  EXPECT_THAT(families(*config), ElementsAre("mine"));
  EXPECT_THAT(diagnosticLines(*config), ElementsAre("config-file " + home / "link" + ": cycle detected"));
}

TEST(ConfigLoadRecursiveFiles, AnIncludeReachedByALinkAndByItsNameIsReadOnce) {
  TemporaryHome home;
  writeFile(home / "b", "font-family = b\n");
  std::filesystem::create_symlink(home / "b", home / "link");
  // Absolute, so that the paths reach the walk as written, the link unresolved.
  for (const auto& [first, second] : {std::pair{home / "link", home / "b"}, std::pair{home / "b", home / "link"}}) {
    SCOPED_TRACE(first);
    writeFile(home / "main", "config-file = " + first + "\nconfig-file = " + second + "\n");
    const auto config = loadWithIncludes(home, home / "main");
    EXPECT_THAT(families(*config), ElementsAre("b"));
    // With the link first, taking it also records the real path, so the name b is found at once.
    // With b first, the link is opened and its real path is found. Either way the second entry is
    // the one reported.
    EXPECT_THAT(diagnosticLines(*config), ElementsAre("config-file " + second + ": cycle detected"));
  }
}

}  // namespace
}  // namespace nimbrel::config
