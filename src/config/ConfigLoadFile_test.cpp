/*
 * Checks what reading one file does to a record and to the log, through loadFile and
 * loadOptionalFile. The tests write real files in a temporary home, load them into fresh default
 * records and compare values, diagnostics, replay steps and log lines. They go from an ordinary
 * file to one with a byte order mark, paths that give no configuration, a relative path and the
 * outcomes of an optional file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::LogCapture;
using nimbrel::testing::stepTexts;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

std::unique_ptr<Config> freshConfig() { return Config::makeDefault().value(); }

TEST(ConfigLoadFile, AppliesTheLinesThenExpandsPathsBesideTheFile) {
  TemporaryHome home;
  const std::string path = home / "sub/a.conf";
  writeFile(path, "font-size = 13\ncustom-shader = s.glsl\nbogus = 1\n");
  auto config = freshConfig();
  LogCapture log;
  ASSERT_TRUE(config->loadFile(path, home.environment));

  EXPECT_EQ(config->font_size, 13);
  ASSERT_EQ(config->custom_shader.paths().size(), 1u);
  EXPECT_EQ(config->custom_shader.paths()[0].path, home / "sub/s.glsl");
  EXPECT_THAT(diagnosticLines(*config), ElementsAre(path + ":3:bogus: unknown field"));
  // The shader's step keeps the path as it was written, and the expand step after it holds the
  // folder, so the two together give the full path again.
  EXPECT_THAT(stepTexts(*config), ElementsAre("--font-size=13", "--custom-shader=s.glsl", "--bogus=1",
                                              "expand:" + home / "sub"));
  EXPECT_THAT(log.lines(), ElementsAre("info: reading configuration file path=" + path));
}

TEST(ConfigLoadFile, SkipsAByteOrderMark) {
  TemporaryHome home;
  const std::string path = home / "a.conf";
  // The literal is split because a hex escape takes in every hex digit that follows, and the "f"
  // of "font-size" is one.
  writeFile(path, "\xEF\xBB\xBF" "font-size = 13\n");
  auto config = freshConfig();
  LogCapture log;
  ASSERT_TRUE(config->loadFile(path, home.environment));
  EXPECT_EQ(config->font_size, 13);
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
  EXPECT_THAT(log.lines(), ElementsAre("info: reading configuration file path=" + path,
                                       "info(config): skipping UTF-8 byte order mark"));
}

// A folder or a pipe is a success with a warning, while a missing or empty file is an error that
// loadFile does not log. None of them leaves a step, not even an expand step, because loadReader
// is never reached.
TEST(ConfigLoadFile, ReadsOnlyRegularFilesThatHoldSomething) {
  TemporaryHome home;
  const std::string folder = home / "folder";
  const std::string pipe = home / "pipe";
  const std::string empty = home / "empty";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // with no writer: opening it must not wait
  writeFile(empty, "");
  const auto not_a_file = [](const std::string& path) {
    return "warning(config): config-file " + path + ": not reading because it is not a file";
  };
  const struct {
    std::string path;
    Result<void> result;
    std::vector<std::string> log;
  } cases[] = {
      {folder, {}, {not_a_file(folder)}},
      {pipe, {}, {not_a_file(pipe)}},
      {home / "missing", fail(Error::FileNotFound), {}},
      {empty, fail(Error::FileIsEmpty), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto config = freshConfig();
    LogCapture log;
    EXPECT_EQ(config->loadFile(c.path, home.environment), c.result);
    EXPECT_EQ(log.lines(), c.log);
    EXPECT_THAT(stepTexts(*config), IsEmpty());
  }
}

// The name "a.conf" has no folder part, yet the shader must still come out with the full path of
// the folder the file is in.
TEST(ConfigLoadFile, ARelativePathIsTakenAgainstTheWorkingDirectory) {
  TemporaryHome home;
  writeFile(home / "a.conf", "custom-shader = s.glsl\n");
  writeFile(home / "s.glsl", "void main() {}\n");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(home.directory.path());
  auto config = freshConfig();
  const Result<void> loaded = config->loadFile("a.conf", home.environment);
  // The working directory belongs to the whole process, so it is put back before an assertion can
  // leave the test early.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(config->custom_shader.paths().size(), 1u);
  EXPECT_EQ(config->custom_shader.paths()[0].path, home / "s.glsl");
}

// An empty file gives failed rather than not_found, which lets a caller tell a file that is there
// but unusable from one that is absent.
TEST(ConfigLoadOptionalFile, MissingIsSilentOtherFailuresAreLogged) {
  TemporaryHome home;
  writeFile(home / "empty", "");
  writeFile(home / "full", "font-size = 9\n");
  const struct {
    std::string path;
    Config::OptionalFile outcome;
    std::vector<std::string> log;
  } cases[] = {
      {home / "missing", Config::OptionalFile::not_found, {}},
      {home / "empty",
       Config::OptionalFile::failed,
       {"warning: error reading optional config file, not loading err=error.FileIsEmpty path=" + home / "empty"}},
      {home / "full", Config::OptionalFile::loaded, {"info: reading configuration file path=" + home / "full"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto config = freshConfig();
    LogCapture log;
    EXPECT_EQ(config->loadOptionalFile(c.path, home.environment), c.outcome);
    EXPECT_EQ(log.lines(), c.log);
  }
}

}  // namespace
}  // namespace nimbrel::config
