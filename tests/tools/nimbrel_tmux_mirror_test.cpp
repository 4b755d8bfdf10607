// A live tmux server as the oracle: each pane that nimbrel-tmux-mirror
// mirrors through control mode must show what tmux shows for it, and its
// cursor must stand where tmux's does, after attaching and after changes
// made while the mirror is attached.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using Ran = nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::runCommand;

Ran run(const std::string& command) { return runCommand(command); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// What a pane shows: its rows, trailing spaces trimmed, and its cursor.
struct PaneView {
  std::vector<std::string> rows;
  std::string cursor;
  bool operator==(const PaneView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PaneView& view) {
  for (const std::string& row : view.rows) out << "\n  |" << row << "|";
  return out << "\n  cursor " << view.cursor;
}

// The panes of the program's bytes, each printed by a pane that then
// signals and keeps reading its terminal.
const std::map<std::string, std::string> pane_bytes = {
    // Colours, wide characters, a line that wraps.
    {"colours",
     "\x1b[1;31mred\x1b[0m \x1b[38;5;42mindexed\x1b[0m \x1b[48;2;10;20;30mrgb\x1b[0m\r\n"
     "wide \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x91\x8d done\r\n" +
         std::string(100, 'w') + "\r\nafter the wrap"},
    // Lines scrolled inside a region of rows 2 to 4.
    {"region", "r1\r\nr2\r\nr3\r\nr4\r\nr5\r\nr6\x1b[2;4r\x1b[4;1HA\nB\nC\x1b[6;3Hbelow"},
    // A full-screen program on the alternate screen.
    {"alternate", "main 1\r\nmain 2\r\n\x1b[?1049h\x1b[2;3Halternate\x1b[5;1H\x1b[7mstatus\x1b[0m\x1b[3;4H"},
    // History, then text up to the edge: a wide character that does not fit wraps.
    {"history", [] {
       std::string bytes;
       for (int i = 1; i <= 60; ++i) bytes += "history " + std::to_string(i) + "\r\n";
       return bytes;
     }()},
    {"edge", std::string(39, 'e') + "\xe4\xb8\xad tail"},
};

// The panes the mirror printed with --cursor: "%ID", as many rows as tmux
// shows for the pane, then the cursor.
std::map<std::string, PaneView> parseMirror(const std::string& printed, const std::map<std::string, PaneView>& tmux) {
  std::map<std::string, PaneView> views;
  const std::vector<std::string> out = lines(printed);
  for (std::size_t at = 0; at < out.size();) {
    const std::string id = out[at++];
    const auto known = tmux.find(id);
    if (known == tmux.end() || at + known->second.rows.size() >= out.size()) {
      ADD_FAILURE() << "unexpected mirror output at line " << at << ": " << id;
      break;
    }
    const std::size_t rows = known->second.rows.size();
    views[id] = {{out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + rows)}, out[at + rows]};
    at += rows + 1;
  }
  return views;
}

class TmuxMirror : public ::testing::Test {
 protected:
  void SetUp() override {
    // tmux keeps its socket, which outlives the server, in TMUX_TMPDIR: the
    // test's own folder. A short name keeps the socket's path short.
    dir_ = std::filesystem::temp_directory_path() / ("ntm-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("TMUX_TMPDIR", dir_.c_str(), 1);
    socket_ = "mirror";
    tmux_ = "tmux -L " + socket_ + " -f /dev/null ";
  }
  void TearDown() override {
    run(tmux_ + "kill-server 2>/dev/null");
    std::filesystem::remove_all(dir_);
  }

  // The command of a pane that prints `name`'s bytes, signals and waits.
  std::string paneCommand(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << pane_bytes.at(name);
    return quoted("stty -onlcr; cat " + path + "; " + tmux_ + "wait-for -S " + name + "; exec cat");
  }

  // Two windows of split panes, each printed.
  bool startServer() {
    const std::string command =
        tmux_ + "new-session -d -x 80 -y 24 " + paneCommand("colours") + " \\; set -g status off" +
        " \\; split-window -h -t %0 " + paneCommand("region") + " \\; split-window -v -t %1 " +
        paneCommand("alternate") + " \\; new-window " + paneCommand("history") + " \\; split-window -h -t %3 " +
        paneCommand("edge");
    if (run(command).status != 0) return false;
    for (const auto& [name, bytes] : pane_bytes) {
      if (run(tmux_ + "wait-for " + name).status != 0) return false;
    }
    return true;
  }

  std::vector<std::string> paneIds() { return lines(run(tmux_ + "list-panes -a -F '#{pane_id}'").out); }

  PaneView tmuxView(const std::string& id) {
    return {lines(run(tmux_ + "capture-pane -p -t " + id).out),
            lines(run(tmux_ + "display -p -t " + id + " '#{cursor_x},#{cursor_y}'").out).at(0)};
  }

  std::map<std::string, PaneView> tmuxViews() {
    std::map<std::string, PaneView> views;
    for (const std::string& id : paneIds()) views[id] = tmuxView(id);
    return views;
  }

  void expectSameViews(const std::map<std::string, PaneView>& mirrored, const std::map<std::string, PaneView>& tmux) {
    EXPECT_EQ(mirrored.size(), tmux.size());
    for (const auto& [id, view] : tmux) {
      const auto found = mirrored.find(id);
      if (found == mirrored.end()) {
        ADD_FAILURE() << "no mirror of " << id;
        continue;
      }
      EXPECT_EQ(found->second, view) << id;
    }
  }

  std::filesystem::path dir_;
  std::string socket_;
  std::string tmux_;
};

TEST_F(TmuxMirror, PanesMatchTmuxAfterAttachAndAfterChanges) {
  ASSERT_TRUE(startServer());
  const std::map<std::string, PaneView> attached = tmuxViews();
  ASSERT_EQ(attached.size(), 5u);
  const Ran mirror = run(quoted(NIMBREL_TMUX_MIRROR_TOOL) + " -L " + socket_ + " --cursor");
  ASSERT_EQ(mirror.status, 0);
  expectSameViews(parseMirror(mirror.out, attached), attached);

  // One pane alone.
  const Ran one = run(quoted(NIMBREL_TMUX_MIRROR_TOOL) + " -L " + socket_ + " -t %2");
  std::string expected = "%2\n";
  for (const std::string& row : attached.at("%2").rows) expected += row + "\n";
  EXPECT_EQ(one.out, expected);

  // Output, a resize and a pane's end while the mirror is attached.
  const std::string changes = "--command \"send-keys -t %0 -l 'more \xe4\xb8\xad output'\" "
                              "--command 'send-keys -t %0 Enter' "
                              "--command 'resize-pane -t %3 -x 30' "
                              "--command 'kill-pane -t %4'";
  // tmux's view after the same changes is only known once they are made:
  // the mirror's rows are read by the pane heights tmux then reports.
  const Ran changed = run(quoted(NIMBREL_TMUX_MIRROR_TOOL) + " -L " + socket_ + " --cursor " + changes);
  ASSERT_EQ(changed.status, 0);
  const std::map<std::string, PaneView> after = tmuxViews();
  ASSERT_EQ(after.size(), 4u);
  expectSameViews(parseMirror(changed.out, after), after);
}

}  // namespace
