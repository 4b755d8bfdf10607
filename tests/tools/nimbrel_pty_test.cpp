// nimbrel-pty runs commands as a surface's io thread does; tmux, running the
// same commands in a detached session of the same size, is the oracle for
// what their screens show.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ReadPng.h"
#include "RunCommand.h"
#include "VorlixRun.h"
#include "config/Config.h"

namespace {

using Ran = nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::Image;
using nimbrel::tools::testing::Pixel;
using nimbrel::tools::testing::readPng;
using nimbrel::tools::testing::runCommand;

Ran run(const std::string& command) { return runCommand(command); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

Ran pty(const std::string& args) { return run(quoted(NIMBREL_PTY_TOOL) + " " + args + " 2>&1"); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Rows with trailing spaces and trailing blank rows taken off, as
// capture-pane gives them.
std::vector<std::string> trimmed(const std::string& screen) {
  std::vector<std::string> rows = lines(screen);
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

TEST(NimbrelPty, TheChildSeesTheGridAsItsWindowSize) {
  const Ran ran = pty("--cols 57 --rows 13 -- stty size");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "13 57\n" + std::string(12, '\n'));
}

TEST(NimbrelPty, TheChildsTerminalIsThePaneTty) {
  const Ran ran = pty(R"x(--rows 2 -- sh -c 'test "$(tty)" = "$NIMBREL_PANE_TTY" && echo same')x");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "same\n\n");
}

TEST(NimbrelPty, TheChildLeadsASession) {
  const Ran ran = pty("--rows 2 -- sh -c 'ps -o sid=,pid= -p $$'");
  EXPECT_EQ(ran.status, 0);
  std::istringstream fields(ran.out);
  long sid = 0;
  long pid = 0;
  ASSERT_TRUE(fields >> sid >> pid) << ran.out;
  EXPECT_EQ(sid, pid);
}

TEST(NimbrelPty, TheToolExitsWithTheChildsCode) {
  struct Case {
    std::string command;
    int status;
    std::string screen;
    std::string timeout;  // ample for the children that end by themselves, even on a busy machine
  };
  const Case cases[] = {
      {"sh -c 'exit 7'", 7, "\n\n\n", "2"},
      {"nimbrel-no-such-program", 1,
       "Requested executable not found. Please verify the command is on\nthe PATH and try again.\n\n", "2"},
      {"sleep 5", 124, "\n\n\n", "0.05"},
  };
  for (const Case& c : cases) {
    const auto before = std::chrono::steady_clock::now();
    const Ran ran = pty("--rows 3 --timeout " + c.timeout + " -- " + c.command);
    EXPECT_EQ(ran.status, c.status) << c.command;
    EXPECT_EQ(ran.out, c.screen) << c.command;
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3)) << c.command;
  }
}

TEST(NimbrelPty, InputIsTypedOnceTheChildRunsAndTheScreenPrintsAsVt) {
  const Ran plain = pty(R"x(--rows 4 --input 'one\ntwo\n' -- sh -c 'read a; read b; echo "[$a][$b]"')x");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "one\ntwo\n[one][two]\n\n");
  const Ran vt = pty(R"x(--rows 1 --format vt -- printf '\033[1mbold\033[0m plain')x");
  EXPECT_EQ(vt.status, 0);
  EXPECT_NE(vt.out.find("\x1b[0m\x1b[1mbold\x1b[0m plain"), std::string::npos) << vt.out;
}

TEST(NimbrelPty, BadArgumentsAreUsageErrors) {
  for (const std::string args : {"", "--cols 0 -- true", "--format html -- true", "--input '\\x' -- true",
                                 "--timeout soon -- true", "--wat 1 -- true", "--png a.png --raw a.raw -- true"}) {
    const Ran ran = pty(args);
    EXPECT_EQ(ran.status, 2) << args;
    EXPECT_NE(ran.out.find("usage: nimbrel-pty"), std::string::npos) << args;
  }
}

// --raw keeps the bytes as the pseudo-terminal gave them, its line
// discipline's carriage returns included, over many reads; the screen is
// the same as without it.
TEST(NimbrelPty, RawWritesTheChildsOutputAsItWasRead) {
  const std::string raw = (std::filesystem::temp_directory_path() / ("npr-" + std::to_string(getpid()))).string();
  const std::string command = R"x(--rows 3 -- sh -c 'printf "a\033[1mb\n"; seq 3000')x";
  const Ran ran = pty("--raw " + raw + " " + command);
  std::ifstream in(raw, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(raw);
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, pty(command).out);
  std::string expected = "a\x1b[1mb\r\n";
  for (int i = 1; i <= 3000; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(written, expected);

  const Ran unwritable = pty("--raw /nonexistent/folder/raw -- true");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "nimbrel-pty: cannot write /nonexistent/folder/raw\n");
}

// With --png the run goes through a whole surface: the screen prints as
// without it, and the frame shows the default palette's colours.
TEST(NimbrelPty, WithPngTheSurfaceDrawsTheRunAndPrintsTheSameScreen) {
  const std::string out = (std::filesystem::temp_directory_path() / ("npt-" + std::to_string(getpid()) + ".png")).string();
  const std::string green_cells = R"x(--cols 20 --rows 2 -- printf '\033[42m    \033[0m')x";
  const Ran drawn = pty("--png " + out + " " + green_cells);
  if (drawn.out.find("NoMetalDevice") != std::string::npos) GTEST_SKIP() << "no usable EGL device";
  EXPECT_EQ(drawn.status, 0) << drawn.out;
  EXPECT_EQ(drawn.out, pty(green_cells).out);

  const Image image = readPng(out);
  std::filesystem::remove(out);
  ASSERT_GT(image.width, 0u);
  EXPECT_EQ(image.width % 20, 0u);
  EXPECT_EQ(image.height % 2, 0u);
  auto config = std::move(*nimbrel::config::Config::makeDefault());
  ASSERT_TRUE(config->finalize());
  const nimbrel::config::Color green = config->palette.colors[2];
  const nimbrel::config::Color background = config->background;
  const std::uint32_t cell_width = image.width / 20;
  const std::uint32_t cell_height = image.height / 2;
  // The cursor stands on the fifth cell.
  for (const std::uint32_t col : {0, 1, 2, 3, 5}) {
    const nimbrel::config::Color expected = col < 4 ? green : background;
    EXPECT_EQ(image.at(col * cell_width + cell_width / 2, cell_height / 2),
              (Pixel{expected.r, expected.g, expected.b, 255}))
        << "cell " << col;
  }

  const std::string typed = R"x(--rows 4 --input 'one\ntwo\n' -- sh -c 'read a; read b; echo "[$a][$b]"')x";
  const Ran surface = pty("--png " + out + " " + typed);
  std::filesystem::remove(out);
  EXPECT_EQ(surface.status, 0);
  EXPECT_EQ(surface.out, "one\ntwo\n[one][two]\n\n") << "configured input reaches the surface's child";
}

// The child knows its terminal, through a surface as without one: its type,
// whose entry the terminfo folder it is told of holds; its name; and the
// version the version action names, which XTVERSION answers as well.
TEST(NimbrelPty, TheChildKnowsItsTerminalsTypeNameAndVersion) {
  const nimbrel::tools::testing::VorlixRun version = nimbrel::tools::testing::VorlixHome().run("+version");
  const std::string engine = "  - terminal engine: nimbrel ";
  const std::size_t at = version.out.find(engine);
  ASSERT_NE(at, std::string::npos) << version.out;
  const std::size_t from = at + engine.size();
  const std::string core = version.out.substr(from, version.out.find('\n', from) - from);

  const std::string png =
      (std::filesystem::temp_directory_path() / ("npv-" + std::to_string(getpid()) + ".png")).string();
  // The reply is read as it comes, for a second at most.
  const std::string command =
      R"x(--cols 100 --rows 4 -- sh -c 'echo "[$TERM] [$TERM_PROGRAM] [$TERM_PROGRAM_VERSION]";)x"
      R"x( infocmp -1 | sed -n 2p; stty -icanon -echo min 0 time 10; printf "\033[>q"; cat -v')x";
  for (const std::string& through : {std::string(), "--png " + png + " "}) {
    SCOPED_TRACE(through);
    const Ran ran = pty(through + command);
    std::filesystem::remove(png);
    if (ran.out.find("NoMetalDevice") != std::string::npos) GTEST_SKIP() << "no usable EGL device";
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(lines(ran.out), (std::vector<std::string>{"[xterm-nimbrel] [nimbrel] [" + core + "]",
                                                        "xterm-nimbrel|nimbrel terminal,",
                                                        "^[P>|nimbrel " + core + "^[\\", ""}));
  }
}

// The same commands in nimbrel-pty and in a detached tmux session of the
// same size, each command a script that sets its own TERM (tmux gives its
// panes "screen"). tmux's capture drops trailing spaces; so does the
// plain screen.
class NimbrelPtyAgainstTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private server whose socket lives in the test's folder; the short
    // name keeps the socket's path short.
    dir_ = std::filesystem::temp_directory_path() / ("npt-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "files/folder");
    setenv("TMUX_TMPDIR", dir_.c_str(), 1);
    tmux_ = "tmux -L pty -f /dev/null ";
    for (const char* name : {"files/plain.txt", "files/run.sh", "files/archive.tar.gz"}) std::ofstream(dir_ / name);
    std::filesystem::permissions(dir_ / "files/run.sh", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::create_symlink("plain.txt", dir_ / "files/link");
  }
  void TearDown() override {
    run(tmux_ + "kill-server 2>/dev/null");
    std::filesystem::remove_all(dir_);
  }

  std::string script(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / (name + ".sh");
    std::ofstream(path) << "export TERM=xterm-256color LC_ALL=C\n" << text << "\n";
    return path.string();
  }

  // What tmux shows once the script ran in a session of its own.
  std::string tmuxScreen(const std::string& name, const std::string& path) {
    const std::string pane = quoted("sh " + path + "; " + tmux_ + "wait-for -S " + name + "; exec sleep 100");
    const Ran started = run(tmux_ + "new-session -d -s " + name + " -x 80 -y 24 " + pane + " \\; set -g status off");
    if (started.status != 0 || run(tmux_ + "wait-for " + name).status != 0) return "(tmux failed)";
    return run(tmux_ + "capture-pane -p -t " + name).out;
  }

  std::filesystem::path dir_;
  std::string tmux_;
};

TEST_F(NimbrelPtyAgainstTmux, TheCorpusShowsTheSameScreens) {
  const std::vector<std::pair<std::string, std::string>> corpus = {
      {"sgr",
       R"x(printf '\033[1;31mbold red\033[0m plain \033[4;42munder green\033[24;49m back\n')x" "\n"
       R"x(printf '\033[7mreverse\033[27m \033[38;5;208mindexed\033[0m \033[38;2;10;20;30mrgb\033[0m\n')x" "\n"
       R"x(printf '\033[3mitalic\033[23m \033[9mstruck\033[29m \033[2mfaint\033[22m end\n')x"},
      {"tput",
       "tput clear; tput cup 3 10; printf at-3-10; tput cup 1 0; printf 'line one'; tput cup 1 4; tput el\n"
       "tput cup 5 2; tput bold; printf bold; tput sgr0; tput cup 6 0; tput setaf 2; printf green; tput sgr0\n"
       "tput cup 8 0; printf abcdef; tput cub 3; tput ich 2; printf XY; tput cup 9 0; printf 123456; tput cub 4; "
       "tput dch 2; echo"},
      {"ls", "cd " + (dir_ / "files").string() + " && ls --color=always && ls -l --color=always | sed 1d | "
                                                  "awk '{print $1, $NF}'"},
  };
  for (const auto& [name, text] : corpus) {
    const std::string path = script(name, text);
    const Ran ours = pty("--cols 80 --rows 24 -- sh " + path);
    EXPECT_EQ(ours.status, 0) << name << ours.out;
    EXPECT_EQ(trimmed(ours.out), trimmed(tmuxScreen(name, path))) << name;
  }
}

}  // namespace
