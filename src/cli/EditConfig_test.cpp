/*
 * Checks the choice of editor, the quoting of the command and the messages of the edit-config
 * action. The quoting is tested by giving the command to a real shell, the action through a
 * fixture with a temporary home and a writer that collects its messages. The fixture's tests stick
 * to runs that fail, with no editor set or a shell that does not exist, because a successful one
 * would replace the test process.
 */
#include "cli/EditConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "base/TestWriters.h"
#include "support/StartedWith.h"
#include "support/TemporaryHome.h"

namespace nimbrel::cli::editConfig {
namespace {

using nimbrel::testing::StartedWith;
using nimbrel::testing::TemporaryHome;
using nimbrel::testing::writeFile;

TEST(EditConfigEditor, VisualThenEditorAndAnEmptyValueCountsAsUnset) {
  struct Case {
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::string_view> editor;
  };
  // VISUAL comes first even when both are set, and its value is returned whole, arguments
  // included. Empty values in both give no editor at all.
  const Case cases[] = {
      {{{"EDITOR", "vi"}}, "vi"},
      {{{"VISUAL", "code --wait"}, {"EDITOR", "vi"}}, "code --wait"},
      {{{"VISUAL", ""}, {"EDITOR", "nano"}}, "nano"},
      {{{"VISUAL", ""}, {"EDITOR", ""}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    platform::testing::TestEnvironment environment;
    environment.variables = c.variables;
    EXPECT_EQ(chooseEditor(environment), c.editor) << c.variables.size();
  }
}

// What /bin/sh makes of the command: each argument the editor gets, in
// brackets.
std::string shellRun(const std::string& command) {
  // popen passes the command to the shell with "-c", the way the action does.
  FILE* const pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  // Reads until a call yields nothing, so output longer than the buffer is kept whole.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  ::pclose(pipe);
  return output;
}

TEST(EditConfigCommand, TheShellSplitsTheEditorAndTakesThePathAsOneWord) {
  // Holds what a shell would act on outside single quotes, and a single quote itself, which needs
  // escaping even inside them.
  const std::string path = "/home/it's a \"dir\"/$HOME;`x` & \\ *\n/config";
  // printf repeats its format for each argument, so every word gets its own brackets: "[first]"
  // from the editor's own argument, then the path. A path split at a space would show as extra
  // pairs.
  const Result<AllocatedText> command = editorCommand(heapAllocator(), "printf '[%s]\\n' first", path);
  ASSERT_TRUE(command);
  // The action hands the command on as a C string, so a zero byte must follow the text.
  EXPECT_EQ(command->c_str()[command->size()], '\0');
  EXPECT_EQ(shellRun(std::string(command->view())), "[first]\n[" + path + "]\n");
}

// A home without a configuration file, the words of the action, and an
// environment the test sets.
class EditConfig : public ::testing::Test {
 protected:
  // `started` and `surroundings` are locals that last until run has returned; the latter is passed
  // on by reference.
  Result<std::uint8_t> edit(const char* shell = "/bin/sh") {
    const StartedWith started({"+edit-config"});
    const config::Surroundings surroundings{home.environment, std::nullopt};
    return run({surroundings, shell}, err);
  }

  TemporaryHome home;
  input::testing::StringWriter err;
};

TEST_F(EditConfig, WithoutAnEditorItExplainsAndLinksTheFileItWrote) {
  // Set but empty, which has to lead to the same message as a missing variable.
  home.environment.variables["VISUAL"] = "";
  EXPECT_EQ(edit(), 1);
  // In a home without any file, the template's place is also the path the message names.
  const std::string path = home.appSupportFile("config.nimbrel");
  EXPECT_TRUE(std::filesystem::exists(path)) << "loading wrote the template";
  EXPECT_EQ(err.text,
            "The $EDITOR or $VISUAL environment variable is not set or is empty.\n"
            "\n"
            "This environment variable is required to edit the Nimbrel configuration\n"
            "via this CLI command. Please set the environment variable to your preferred\n"
            "terminal text editor and try again.\n"
            "\n"
            "If you prefer to edit the configuration file another way,\n"
            "you can find the configuration file at the following path:\n"
            "\n"
            "\x1b]8;;file://" +
                path + "\x1b\\" + path + "\x1b]8;;\x1b\\\n");
}

TEST_F(EditConfig, TheFileToEditIsTheOneThatExists) {
  // With a file already at the XDG place, loading writes no template and that file becomes the one
  // to edit.
  writeFile(home.xdgFile("config"), "font-size = 13\n");
  EXPECT_EQ(edit(), 1);
  // The escape sequence after the path is part of the search, so a longer path that merely begins
  // the same way would not match.
  EXPECT_NE(err.text.find("file://" + home.xdgFile("config") + "\x1b\\"), std::string::npos) << err.text;
  EXPECT_FALSE(std::filesystem::exists(home.appSupportFile("config.nimbrel"))) << "no template beside a file";
}

TEST_F(EditConfig, AShellThatDoesNotStartIsReportedWithTheEditorAndThePath) {
  home.environment.variables["EDITOR"] = "vi -f";
  // The shell is what fails to start, yet the message names the editor as the user set it, "-f"
  // included.
  EXPECT_EQ(edit("/nonexistent/sh"), 1);
  EXPECT_EQ(err.text,
            "Failed to execute the editor. Error code=error.FileNotFound.\n"
            "\n"
            "This is usually due to the executable path not existing, invalid\n"
            "permissions, or the shell environment not being set up\n"
            "correctly.\n"
            "\n"
            "Editor: vi -f\n"
            "Path: " +
                home.appSupportFile("config.nimbrel") + "\n");
}

}  // namespace
}  // namespace nimbrel::cli::editConfig
