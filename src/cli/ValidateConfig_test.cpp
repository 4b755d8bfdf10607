/*
 * Runs the action against a temporary home and compares the status and the exact text written.
 * Tests put files into the home, then call validate(), which collects the output in a string;
 * validateTo() takes the writer from the caller, so that a failing one can be passed in. Problems
 * in a configuration give status 1, whereas a file that cannot be resolved or a failed write gives
 * an error.
 */
#include "cli/ValidateConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TestWriters.h"
#include "support/StartedWith.h"
#include "support/TemporaryHome.h"

namespace nimbrel::cli::validateConfig {
namespace {

using nimbrel::testing::StartedWith;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

struct Outcome {
  Result<std::uint8_t> status;
  std::string out;
};

// The home's default files, and a working directory "work" inside it.
class ValidateConfig : public ::testing::Test {
 protected:
  // The file is there only to bring the directory into being: validateTo() dereferences the opened
  // "work" without a check, so it has to exist in every test.
  ValidateConfig() { writeFile(home / "work/.keep", ""); }

  Result<std::uint8_t> validateTo(input::Writer& out, std::optional<std::string_view> file,
                                  std::vector<std::string> words) {
    // A named local, so that it lives until run() has returned.
    const StartedWith started(std::move(words));
    const platform::Directory working = *platform::Directory::open(home / "work");
    const config::Surroundings surroundings{home.environment, std::nullopt};
    return run(file, {surroundings, working}, out);
  }

  Outcome validate(std::optional<std::string_view> file, std::vector<std::string> words = {"+validate-config"}) {
    input::testing::StringWriter out;
    const Result<std::uint8_t> status = validateTo(out, file, std::move(words));
    return {status, out.text};
  }

  TemporaryHome home;
};

TEST_F(ValidateConfig, ACleanFilePrintsNothing) {
  writeFile(home / "work/clean", "font-size = 13\n# a comment\n");
  const Outcome outcome = validate("clean");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ValidateConfig, EachProblemOfANamedFileIsOneLineAtItsAbsolutePath) {
  writeFile(home / "work/config", "font-size = 13\nno-such-key = 1\n");
  const Outcome outcome = validate("config");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, home / "work/config" + ":2:no-such-key: unknown field\n")
      << "the relative name is resolved against the working directory";
}

TEST_F(ValidateConfig, TheFilesANamedFileIncludesAreValidatedToo) {
  writeFile(home / "work/config", "config-file = included\nfirst-bad = 1\n");
  writeFile(home / "work/included", "\n\nsecond-bad = 2\n");
  const Outcome outcome = validate(home / "work/config");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, home / "work/config" + ":2:first-bad: unknown field\n" + home / "work/included" +
                             ":3:second-bad: unknown field\n");
}

TEST_F(ValidateConfig, WithoutAFileTheDefaultLocationsAreValidated) {
  writeFile(home.xdgFile("config.nimbrel"), "xdg-bad = 1\n");
  // This file has a problem too; its absence from the output shows that the working directory is
  // not searched when no file is named.
  writeFile(home / "work/config", "named-bad = 1\n");
  // "--config-file=" on the command line leaves the option absent.
  const Outcome outcome = validate(std::nullopt, {"+validate-config", "--config-file="});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, home.xdgFile("config.nimbrel") + ":1:xdg-bad: unknown field\n");
}

TEST_F(ValidateConfig, ACleanHomeIsClean) {
  const Outcome outcome = validate(std::nullopt);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ValidateConfig, AFileThatCannotBeResolvedIsTheActionsError) {
  EXPECT_EQ(validate("missing").status, fail(Error::FileNotFound));
  writeFile(home / "work/file", "");
  // "file" exists but is no directory, so a path below it gives NotDir, unlike a missing name.
  EXPECT_EQ(validate("file/below").status, fail(Error::NotDir));
}

TEST_F(ValidateConfig, AFailedWriteIsReported) {
  writeFile(home / "work/config", "bad = 1\n");
  // Room for 10 bytes is too little for the diagnostic, whose ":1:bad: unknown field" alone takes
  // 21.
  input::testing::ShortWriter out(10);
  EXPECT_EQ(validateTo(out, "config", {"+validate-config"}), fail(Error::WriteFailed));
}

}  // namespace
}  // namespace nimbrel::cli::validateConfig
