// Shells on nimbrel-pty load the integration scripts of the build tree:
// what they write, as --raw records it byte for byte, marks each prompt,
// each command with its exit status, and the working folder, while the
// user's own start-up files in a temporary home still run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"

namespace {

using nimbrel::testing::readFile;
using nimbrel::testing::writeFile;

// `text` as one word of a shell command line.
std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The texts of the OSC sequences in `raw`, in order.
std::vector<std::string> oscTexts(const std::string& raw) {
  std::vector<std::string> texts;
  for (std::size_t at = raw.find("\x1b]"); at != std::string::npos; at = raw.find("\x1b]", at)) {
    const std::size_t start = at + 2;
    const std::size_t end = raw.find_first_of("\a\x1b", start);
    if (end == std::string::npos) break;
    texts.push_back(raw.substr(start, end - start));
    at = end;
  }
  return texts;
}

std::string hostName() {
  std::array<char, 256> name{};
  return ::gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

// The folder an OSC 7 URL names, decoded; what is wrong with it instead
// when it is not a file URL of this machine or not percent-encoded.
std::string folderOf(const std::string& url) {
  const std::string prefix = "file://" + hostName() + "/";
  if (!url.starts_with(prefix)) return "(not a file URL of this machine: " + url + ")";
  std::string folder;
  for (std::size_t i = prefix.size() - 1; i < url.size(); ++i) {
    const unsigned char c = url[i];
    if (c == '%' && i + 2 < url.size() && std::isxdigit(url[i + 1]) && std::isxdigit(url[i + 2])) {
      folder += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (std::isalnum(c) || std::string_view("-._~/").contains(char(c))) {
      folder += char(c);
    } else {
      return "(not percent-encoded: " + url + ")";
    }
  }
  return folder;
}

// The prompt and command marks and the folder reports of `raw`: "133;"
// and its text, "7 " and the folder.
std::vector<std::string> marks(const std::string& raw) {
  std::vector<std::string> found;
  for (const std::string& text : oscTexts(raw)) {
    if (text.starts_with("133;")) found.push_back(text);
    if (text.starts_with("7;")) found.push_back("7 " + folderOf(text.substr(2)));
  }
  return found;
}

// The words of `raw` that start with `prefix`: what the user's files echo.
std::vector<std::string> words(const std::string& raw, const std::string& prefix) {
  std::vector<std::string> found;
  const std::regex word(prefix + "[^\\s\\x1b\\x07]*");
  for (auto it = std::sregex_iterator(raw.begin(), raw.end(), word); it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// Each command typed at a prompt; "exit" ends the shell.
const std::string typed = R"(true\rfalse\rcd /tmp\rexit\r)";

class ShellOnPty : public ::testing::Test {
 protected:
  ShellOnPty() {
    writeFile(home + "/.bash_profile", "echo rc:bash_profile\n. ~/.bashrc\n");
    writeFile(home + "/.bashrc", "echo rc:bashrc\n");
    writeFile(home + "/.zshenv", "echo rc:zshenv\n");
    writeFile(home + "/.zshrc", "echo rc:zshrc\n");
    writeFile(home + "/.config/fish/config.fish", "echo rc:config.fish\n");
  }

  // What `command` writes on a pseudo-terminal, started in the home with
  // only these variables and `variables`, while `input` is typed.
  std::string run(const std::string& command, const std::string& input = typed, const std::string& variables = "") {
    const std::string raw = directory / "raw";
    const nimbrel::tools::testing::CommandOutput ran = nimbrel::tools::testing::runCommand(
        "cd " + shellWord(home) + " && env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=" + shellWord(home) + " " +
        variables + " " + shellWord(NIMBREL_PTY_TOOL) + " --timeout 60 --raw " + raw + " --input " + shellWord(input) +
        " -- " + command + " 2>&1");
    EXPECT_EQ(ran.status, 0) << command << "\n" << ran.out;
    return readFile(raw);
  }

  // The marks of the typed commands, each folder reported before its
  // prompt, up to the start of "exit".
  std::vector<std::string> typedMarks() const {
    const std::string in_home = "7 " + home;
    return {in_home,   "133;A", "133;B", "133;C", "133;D;0", in_home, "133;A", "133;B",   "133;C",  "133;D;1",
            in_home,   "133;A", "133;B", "133;C", "133;D;0", "7 /tmp", "133;A", "133;B", "133;C"};
  }

  static std::vector<std::string> upToExit(std::vector<std::string> found) {
    if (found.size() > 19) found.resize(19);
    return found;
  }

  nimbrel::testing::TemporaryDirectory directory;
  std::string home = directory / "home";
};

TEST_F(ShellOnPty, EachShellMarksItsPromptsCommandsAndFoldersAndRunsTheUsersFiles) {
  const struct {
    std::string command;
    std::vector<std::string> files;
  } cases[] = {
      // Started as the login shell a surface starts.
      {"/bin/bash", {"rc:bash_profile", "rc:bashrc"}},
      {"bash -l", {"rc:bash_profile", "rc:bashrc"}},
      {"zsh", {"rc:zshenv", "rc:zshrc"}},
      {"fish", {"rc:config.fish"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string raw = run(c.command);
    EXPECT_EQ(upToExit(marks(raw)), typedMarks());
    EXPECT_EQ(words(raw, "rc:"), c.files);
  }
}

TEST_F(ShellOnPty, LoadingTheHooksAgainAddsNoSecondSetOfMarks) {
  const std::string again = "echo rc:again; source \"$NIMBREL_RESOURCES_DIR/shell-integration/";
  writeFile(home + "/.bashrc", again + "bash/nimbrel.bash\"\n");
  writeFile(home + "/.zshrc", again + "zsh/nimbrel-integration\"\n");
  writeFile(home + "/.config/fish/config.fish",
            again + "fish/vendor_conf.d/nimbrel-shell-integration.fish\"\n");
  for (const std::string shell : {"bash", "zsh", "fish"}) {
    SCOPED_TRACE(shell);
    const std::string raw = run(shell);
    ASSERT_NE(words(raw, "rc:again"), std::vector<std::string>{});
    EXPECT_EQ(upToExit(marks(raw)), typedMarks());
  }
}

// A user's prompt commands, a list or a single one, run at every prompt,
// seeing the exit status of the command before.
TEST_F(ShellOnPty, TheUsersPromptCommandsStillRunWithTheCommandsStatus) {
  const struct {
    std::string prompt_command;
    std::vector<std::string> printed;
  } cases[] = {
      {R"(PROMPT_COMMAND=('echo "pc:one:$?"' 'echo pc:two'))",
       {"pc:one:0", "pc:two", "pc:one:0", "pc:two", "pc:one:1", "pc:two", "pc:one:0", "pc:two"}},
      {R"(PROMPT_COMMAND='echo "pc:$?"')", {"pc:0", "pc:0", "pc:1", "pc:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt_command);
    writeFile(home + "/.bashrc", c.prompt_command + "\n");
    const std::string raw = run("bash");
    EXPECT_EQ(words(raw, "pc:"), c.printed);
    EXPECT_EQ(upToExit(marks(raw)), typedMarks());
  }
}

TEST_F(ShellOnPty, ZshReadsTheUsersFilesFromTheirZdotdir) {
  const std::string zdotdir = directory / "zdotdir";
  writeFile(zdotdir + "/.zshenv", "echo rc:zdotdir-zshenv\n");
  writeFile(zdotdir + "/.zshrc", "echo \"rc:zdotdir-zshrc:$ZDOTDIR\"\n");
  const std::string raw = run("zsh", typed, "ZDOTDIR=" + shellWord(zdotdir));
  EXPECT_EQ(words(raw, "rc:"), (std::vector<std::string>{"rc:zdotdir-zshenv", "rc:zdotdir-zshrc:" + zdotdir}));
  EXPECT_EQ(upToExit(marks(raw)), typedMarks());
}

// A shell that only runs a command loads no hooks, and leaves the command
// the user's ZDOTDIR and data folders, without the integration's.
TEST_F(ShellOnPty, ACommandTheShellRunsSeesTheUsersEnvironment) {
  const std::string zsh = R"(zsh -c 'echo "env:${ZDOTDIR-none}:${NIMBREL_ZSH_ZDOTDIR-none}"')";
  // The first data folder, how many name the integration's, and the
  // variable that named it; the terminal's own data folder stays last.
  const std::string fish = R"(fish -c 'echo env:(string split : -- $XDG_DATA_DIRS)[1]:)"
                           R"((count (string match -e -- shell-integration $XDG_DATA_DIRS)):)"
                           R"("$NIMBREL_SHELL_INTEGRATION_XDG_DIR"')";
  const struct {
    std::string command;
    std::string variables;
    std::string seen;
  } cases[] = {
      {zsh, "", "env:none:none"},
      {zsh, "ZDOTDIR=/their/zsh", "env:/their/zsh:none"},
      {fish, "XDG_DATA_DIRS=/their/data", "env:/their/data:0:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + c.variables);
    const std::string raw = run(c.command, "", c.variables);
    EXPECT_EQ(words(raw, "env:"), std::vector<std::string>{c.seen});
    EXPECT_EQ(marks(raw), std::vector<std::string>{});
  }
}

// A folder whose name holds a space, a percent sign, a letter outside ASCII
// and a backslash reaches the terminal percent-encoded, as it is.
TEST_F(ShellOnPty, TheFolderIsReportedPercentEncoded) {
  const std::string name = "a b%c\xc3\xa9\\d";
  std::filesystem::create_directories(home + "/" + name);
  for (const std::string shell : {"bash", "zsh", "fish"}) {
    SCOPED_TRACE(shell);
    const std::vector<std::string> found = marks(run(shell, R"(cd 'a b%c)" "\xc3\xa9" R"(\\d'\rexit\r)"));
    EXPECT_NE(std::find(found.begin(), found.end(), "7 " + home + "/" + name), found.end())
        << ::testing::PrintToString(found);
  }
}

}  // namespace
