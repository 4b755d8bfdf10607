/*
 * Checks which default files are read and in what order, what is logged, and when a template is
 * written instead. A table of cases, built from the paths of a temporary home, lays out files,
 * runs loadDefaultFiles on a fresh record and compares the log, the argument steps and the
 * diagnostics. The expected order is the XDG folder before the application-support folder, and
 * within a folder the older name before the preferred one. Further tests cover the template's text
 * and its next reading, a template that cannot be written and a home folder that cannot be found.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/TemplateFile.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::LogCapture;
using nimbrel::testing::readFile;
using nimbrel::testing::stepTexts;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

// Logged by loadReader once a file has been opened, so these lines show the order of reading. A
// path that is missing, empty or not a file never gets this far.
std::string reading(const std::string& path) { return "info: reading configuration file path=" + path; }

// Expected only when both files of one folder exist; one file in each of the two folders gives no
// such warning.
std::vector<std::string> bothExist(const std::string& first, const std::string& second) {
  return {"warning(config): both config files `" + first + "` and `" + second + "` exist.",
          "warning(config): loading them both in that order"};
}

// The argument steps, without the expand steps between them.
std::vector<std::string> argumentSteps(const Config& config) {
  std::vector<std::string> arguments;
  for (const std::string& step : nimbrel::testing::stepTexts(config)) {
    // An expand step names the file's folder, which differs with each temporary home.
    if (!step.starts_with("expand:")) arguments.push_back(step);
  }
  return arguments;
}

// Joins expected log lines. Both operands are std types, so argument-dependent lookup would not
// find this operator; it is found because its callers are in the same namespace. The left operand
// has to be spelled std::vector{...}, as a bare braced list cannot be an operand.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The older name is "config" and the preferred one "config.nimbrel", the same in both folders.
struct DefaultPaths {
  explicit DefaultPaths(const TemporaryHome& home)
      : xdg_older(home.xdgFile("config")),
        xdg_preferred(home.xdgFile("config.nimbrel")),
        app_older(home.appSupportFile("config")),
        app_preferred(home.appSupportFile("config.nimbrel")) {}

  std::string xdg_older;
  std::string xdg_preferred;
  std::string app_older;
  std::string app_preferred;
};

// One layout of files with what reading it must give. A case belongs to a single home, because its
// keys and its log lines hold full paths.
struct DefaultFilesCase {
  std::string name;
  // "" makes an empty file, "/" a directory; otherwise the file holds
  // "font-size = " and the text.
  std::map<std::string, std::string> files;
  // The whole log in order, so an extra read or an unexpected warning fails the case too.
  std::vector<std::string> log;
  // Steps of every file read, not just the value that stands: "--font-size=1" followed by
  // "--font-size=2" leaves 2.
  std::vector<std::string> applied;
};

// An empty preferred file is treated differently in the two folders. In application support the
// path is first tried by opening it; the empty file will not do, the older path is chosen in its
// place, and as both paths are then equal the older file is read once, without a warning. In the
// XDG folder nothing is tried beforehand, so the empty file is reported, yet counts as existing. A
// directory counts too, because loadFile reports success for something that is not a file.
std::vector<DefaultFilesCase> defaultFilesCases(const DefaultPaths& p) {
  // Written under the default scope, hence "warning:" without the "(config)" of the other
  // warnings.
  const std::string empty_warning =
      "warning: error reading optional config file, not loading err=error.FileIsEmpty path=";
  return {
      {"two names in the XDG folder",
       {{p.xdg_older, "1"}, {p.xdg_preferred, "2"}},
       std::vector{reading(p.xdg_older), reading(p.xdg_preferred)} + bothExist(p.xdg_older, p.xdg_preferred),
       {"--font-size=1", "--font-size=2"}},
      {"two names in the application-support folder",
       {{p.app_older, "3"}, {p.app_preferred, "4"}},
       std::vector{reading(p.app_older), reading(p.app_preferred)} + bothExist(p.app_older, p.app_preferred),
       {"--font-size=3", "--font-size=4"}},
      {"the preferred name in both folders",
       {{p.xdg_preferred, "2"}, {p.app_preferred, "4"}},
       {reading(p.xdg_preferred), reading(p.app_preferred)},
       {"--font-size=2", "--font-size=4"}},
      {"only the older application-support name: read once",
       {{p.app_older, "3"}},
       {reading(p.app_older)},
       {"--font-size=3"}},
      {"an empty preferred file beside an older one: the older one is used",
       {{p.app_older, "3"}, {p.app_preferred, ""}},
       {reading(p.app_older)},
       {"--font-size=3"}},
      {"an empty default file exists all the same",
       {{p.xdg_preferred, ""}},
       {empty_warning + p.xdg_preferred},
       {}},
      {"a directory at a default path counts as read",
       {{p.xdg_older, "/"}},
       {"warning(config): config-file " + p.xdg_older + ": not reading because it is not a file"},
       {}},
  };
}

TEST(ConfigLoadDefaultFiles, ReadsBothFoldersEachOlderNameFirst) {
  // The cases need paths, so they are built here for a throwaway home just to be counted, and
  // again in the loop for the home each one runs in.
  const std::size_t count = defaultFilesCases(DefaultPaths(TemporaryHome())).size();
  for (std::size_t index = 0; index < count; ++index) {
    TemporaryHome home;
    const DefaultPaths paths(home);
    const DefaultFilesCase c = defaultFilesCases(paths)[index];
    SCOPED_TRACE(c.name);
    for (const auto& [path, contents] : c.files) {
      if (contents == "/") {
        std::filesystem::create_directories(path);
      } else {
        writeFile(path, contents.empty() ? "" : "font-size = " + contents + "\n");
      }
    }
    auto config = Config::makeDefault().value();
    LogCapture log;
    ASSERT_TRUE(config->loadDefaultFiles(home.environment));
    EXPECT_EQ(log.lines(), c.log);
    EXPECT_EQ(argumentSteps(*config), c.applied);
    EXPECT_THAT(diagnosticLines(*config), IsEmpty());
    // The template would be written to this path, so a file may be there only if the case itself
    // made it.
    EXPECT_EQ(std::filesystem::exists(paths.app_preferred), c.files.contains(paths.app_preferred)) << "no template";
  }
}

// The template goes to the preferred name in application support and is not read in the same call:
// the log holds only its creation, and there are no steps.
TEST(ConfigLoadDefaultFiles, WritesTheTemplateWhenNoFileExists) {
  TemporaryHome home;
  const std::string path = home.appSupportFile("config.nimbrel");
  auto config = Config::makeDefault().value();
  LogCapture log;
  ASSERT_TRUE(config->loadDefaultFiles(home.environment));
  EXPECT_THAT(log.lines(), ElementsAre("info(config): creating template config file: path=" + path));
  EXPECT_THAT(stepTexts(*config), IsEmpty());

  const std::string text = readFile(path);
  // The heading contains the template's own path, so the expected text depends on the home.
  EXPECT_THAT(text, StartsWith("# This is the configuration file for Nimbrel.\n"
                               "#\n"
                               "# This template file has been automatically created at the following\n"
                               "# path since Nimbrel couldn't find any existing config files on your system:\n"
                               "#\n"
                               "#   " + path + "\n"
                               "#\n"));
  EXPECT_THAT(text, EndsWith("\n# resize-overlay-duration = 4s 200ms\n"));

  // Read the next time, and nothing in it applies.
  auto next = Config::makeDefault().value();
  // Drops the creation line, so that the next check sees the second load alone.
  log.clear();
  ASSERT_TRUE(next->loadDefaultFiles(home.environment));
  EXPECT_THAT(log.lines(), ElementsAre(reading(path)));
  EXPECT_THAT(argumentSteps(*next), IsEmpty());
  EXPECT_THAT(diagnosticLines(*next), IsEmpty());
}

// The folder's name exists but leads nowhere, so opening a path below it fails as not found.
// Reading therefore meets four missing files, the attempt to write the template fails the same
// way, and loadDefaultFiles still succeeds.
TEST(ConfigLoadDefaultFiles, ATemplateThatCannotBeWrittenIsOnlyLogged) {
  TemporaryHome home;
  // The bundle folder is a link to nowhere: no default file is there, and
  // none can be made.
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_symlink(home / "gone", home / "data/com.tobrennik.nimbrel");
  auto config = Config::makeDefault().value();
  LogCapture log;
  ASSERT_TRUE(config->loadDefaultFiles(home.environment));
  EXPECT_THAT(log.lines(),
              ElementsAre("info(config): creating template config file: path=" + home.appSupportFile("config.nimbrel"),
                          "warning(config): error creating template config file err=error.FileNotFound"));
}

// A path that cannot be built ends loadDefaultFiles with an error for the caller, unlike an
// unreadable file or a template that cannot be written, which are only logged. This takes a user
// id without an account, so that no home folder is found; where every id has one, the test is
// skipped.
TEST(ConfigLoadDefaultFiles, PathsThatCannotBeBuiltAreErrors) {
  const auto without_home = platform::testing::userWithoutAccount();
  if (!without_home) GTEST_SKIP() << "every user id has an account";
  platform::testing::TestEnvironment environment;
  environment.uid = *without_home;
  auto config = Config::makeDefault().value();
  EXPECT_EQ(config->loadDefaultFiles(environment), fail(Error::NoHomeDir));
}

}  // namespace
}  // namespace nimbrel::config
