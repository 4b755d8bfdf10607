#pragma once

// A full-screen program of the tool tests on a tmux pane: a server of the
// test's own (its socket in a folder the test owns), one session running a
// shell command, then "PROMPT>" on the primary screen and a signal that the
// command ended, after which the pane stays open to be read.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "RunCommand.h"
#include "VorlixRun.h"

namespace nimbrel::tools::testing {

class TmuxPane {
 public:
  // `socket` names the server; `folder` holds its socket.
  TmuxPane(const std::filesystem::path& folder, const std::string& socket)
      : tmux_("tmux -L " + socket + " -f /dev/null ") {
    std::filesystem::create_directories(folder);
    setenv("TMUX_TMPDIR", folder.c_str(), 1);
  }
  ~TmuxPane() { runCommand(tmux_ + "kill-server 2>/dev/null"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Runs `command` on a new session of `cols` x `rows`; whether tmux took it.
  bool start(const std::string& command, int cols, int rows) const {
    const std::string shell =
        command + "; printf 'PROMPT>'; " + tmux_ + "wait-for -S " + ended_channel + "; exec cat";
    return runCommand(tmux_ + "new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
                      shellWord(shell) + " \\; set -g status off")
               .status == 0;
  }

  // What the pane shows; `options` are capture-pane's further options.
  std::string capture(const std::string& options = "") const {
    return runCommand(tmux_ + "capture-pane -p " + options).out;
  }
  void sendKeys(const std::string& keys) const { runCommand(tmux_ + "send-keys " + keys); }
  void resize(int cols, int rows) const {
    runCommand(tmux_ + "resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // Waits up to ten seconds for the command to end.
  bool waitEnded() const { return runCommand("timeout 10 " + tmux_ + "wait-for " + ended_channel).status == 0; }
  bool alternateScreenOn() const { return runCommand(tmux_ + "display -p '#{alternate_on}'").out != "0\n"; }

  // Whether `condition` holds within five seconds.
  template <class Condition>
  static bool eventually(Condition condition) {
    for (int tries = 0; tries < 100; ++tries) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  bool shows(const std::string& text) const {
    return eventually([&] { return capture().find(text) != std::string::npos; });
  }

 private:
  static constexpr const char* ended_channel = "ended";
  const std::string tmux_;
};

// A shell command that runs `command` between two readings of `stty -g`,
// written to `before` and `after`, and keeps its exit status in `status`.
inline std::string withTerminalRecorded(const std::string& command, const std::string& before,
                                        const std::string& after, const std::string& status) {
  return "stty -g >" + shellWord(before) + "; " + command + "; echo $? >" + shellWord(status) + "; stty -g >" +
         shellWord(after);
}

}  // namespace nimbrel::tools::testing
