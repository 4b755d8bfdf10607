// The configuration actions through the built program: validate-config's
// report and exit status, and edit-config handing the file to the editor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "VorlixRun.h"

namespace {

using nimbrel::testing::readFile;
using nimbrel::testing::writeFile;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;
using ::testing::HasSubstr;

TEST(VorlixValidateConfig, ReportsEachProblemAndExitsWithWhetherThereWasOne) {
  const VorlixHome home;
  const std::string work = home.directory / "work";
  writeFile(work + "/clean", "font-size = 13\n");
  writeFile(work + "/bad", "font-size = 13\nno-such-key = 1\n");
  // The default file has a mistake of its own, with another key. The clean run's empty report thus
  // shows that naming a file keeps the default one out, and the last run's report shows which file
  // was read.
  writeFile(home.directory / "config/nimbrel/config.nimbrel", "xdg-bad = 1\n");

  const VorlixRun clean = home.run("+validate-config --config-file=clean", {.working = work});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
  const VorlixRun bad = home.run("+validate-config --config-file=bad", {.working = work});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, work + "/bad:2:no-such-key: unknown field\n") << "the relative path taken in the working folder";
  // An empty value stands for the default file, not for a file in the working folder.
  const VorlixRun defaults = home.run("+validate-config --config-file=", {.working = work});
  EXPECT_EQ(defaults.status, 1);
  EXPECT_EQ(defaults.out, home.directory / "config/nimbrel/config.nimbrel" + ":1:xdg-bad: unknown field\n");
}

// As the application loads them: the user's themes, then the resources'.
TEST(VorlixValidateConfig, ThemesAreFoundInTheUsersFolderAndThenTheResources) {
  const VorlixHome home;
  const std::string work = home.directory / "work";
  // Only Mine is written here, so Dracula has to come from the resources.
  writeFile(home.directory / "config/nimbrel/themes/Mine", "background = #102030\n");
  for (const std::string theme : {"Mine", "Dracula"}) {
    writeFile(work + "/config", "theme = " + theme + "\n");
    const VorlixRun checked = home.run("+validate-config --config-file=config", {.working = work});
    EXPECT_EQ(checked.status, 0) << theme;
    EXPECT_EQ(checked.out, "") << theme;
  }
  writeFile(work + "/config", "theme = Nowhere\n");
  const VorlixRun missing = home.run("+validate-config --config-file=config", {.working = work});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.out, HasSubstr("theme \"Nowhere\" not found"));
  // The report also names the place in the resources where the theme was looked for.
  EXPECT_THAT(missing.out, HasSubstr("/share/nimbrel/themes/Nowhere"));
}

TEST(VorlixValidateConfig, AMissingFileIsTheActionsFailure) {
  const VorlixHome home;
  // The failure is expected in the log, which this variable sends to stderr; the report on stdout
  // stays empty.
  const VorlixRun missing =
      home.run("+validate-config --config-file=missing", {.variables = {{"NIMBREL_LOG", "stderr"}}});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_THAT(missing.err, HasSubstr("error: CLI action failed error=error.FileNotFound\n"));
}

// An editor that records its arguments and the signal sets it starts with:
// the action's process ignores SIGPIPE, which the editor must not inherit.
class VorlixEditConfig : public ::testing::Test {
 protected:
  VorlixEditConfig() {
    // The configuration folders hold a blank and a quote.
    home.variables["XDG_DATA_HOME"] = home.directory / "it's data";
    // The two folders differ, so the path the editor receives shows which one was chosen:
    // config_file lies under the data folder.
    home.variables["XDG_CONFIG_HOME"] = home.directory / "it's config";
    // The script writes its record beside itself, in bin/record: the argument count, each argument
    // in brackets on its own line, then the blocked and the ignored signal masks in the order
    // /proc lists them. The brackets make a path split at its blank visible.
    writeFile(recorder,
              "#!/bin/sh\n"
              "record=\"$(dirname \"$0\")/record\"\n"
              "echo \"$#\" > \"$record\"\n"
              "for argument; do echo \"[$argument]\"; done >> \"$record\"\n"
              // Read by the shell itself, never while it starts a child
              // with its signals blocked.
              "while IFS= read -r line; do\n"
              "  case \"$line\" in SigBlk:*|SigIgn:*) echo \"${line#*:}\";; esac\n"
              "done < /proc/$$/status >> \"$record\"\n");
    ::chmod(recorder.c_str(), 0755);
  }

  VorlixHome home;
  // Both paths are built from home.directory, so home must be declared before them. They are ready
  // when the constructor's body writes the script.
  const std::string recorder = home.directory / "bin/recorder";
  const std::string config_file = home.directory / "it's data/com.tobrennik.nimbrel/config.nimbrel";
};

TEST_F(VorlixEditConfig, TheEditorGetsThePathAsOneArgumentAndDefaultSignals) {
  // VISUAL is set to empty so that a value from the surrounding environment cannot take the place
  // of the recorder.
  const VorlixRun run = home.run("+edit-config", {.variables = {{"VISUAL", ""}, {"EDITOR", recorder}}});
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream record(readFile(home.directory / "bin/record"));
  std::string count, argument, blocked, ignored;
  std::getline(record, count);
  // The argument is read as a whole line because its path holds a blank. The masks are read with
  // >>, which skips the tab that the script leaves in front of them.
  std::getline(record, argument);
  record >> blocked >> ignored;
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, "[" + config_file + "]");
  EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u);
  // The masks are hexadecimal, with signal n at bit n - 1: SIGPIPE is 13, so its bit is 0x1000.
  // Only this bit is tested, so other ignored signals do not fail the test.
  EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << "SIGPIPE ignored: " << ignored;
  // The test never creates this file, so its content must come from the action.
  EXPECT_THAT(readFile(config_file), HasSubstr("#")) << "the template was written for the editor";
}

TEST_F(VorlixEditConfig, WithoutAnEditorItExplainsAndLinksThePath) {
  // Both variables are present but empty, which counts the same as not set.
  const VorlixRun run = home.run("+edit-config", {.variables = {{"VISUAL", ""}, {"EDITOR", ""}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("The $EDITOR or $VISUAL environment variable is not set or is empty.\n"));
  // This is a terminal hyperlink (OSC 8): the target, the visible text, then an empty target that
  // closes the link. The path stands in both places as it is, its blank and quote not escaped.
  EXPECT_THAT(run.err, HasSubstr("you can find the configuration file at the following path:\n\n\x1b]8;;file://" +
                                 config_file + "\x1b\\" + config_file + "\x1b]8;;\x1b\\\n"));
}

TEST_F(VorlixEditConfig, AnyOptionWordIsAnUnknownField) {
  // A flag, a flag with a value and a bare word all give the same error, even though an editor is
  // set.
  for (const char* word : {"--wait", "--wait=1", "file"}) {
    const VorlixRun run =
        home.run(std::string("+edit-config ") + word, {.variables = {{"NIMBREL_LOG", "stderr"}, {"EDITOR", recorder}}});
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_THAT(run.err, HasSubstr("error: CLI action failed error=error.InvalidField\n")) << word;
  }
}

}  // namespace
