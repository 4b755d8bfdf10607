// tmux itself at the other end of control mode: a tmux client on a
// pseudo-terminal of its own, its output fed through the io stream and the
// bytes the stream queues for the child written back to it, as the io thread
// would. tmux's own listing is the oracle of the viewer's windows.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using Clock = std::chrono::steady_clock;
using ::testing::AnyOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// How long tmux must stay silent for the session to count as settled.
constexpr int quiet_ms = 100;
constexpr auto deadline = std::chrono::seconds(10);

std::span<const std::uint8_t> bytesFor(const IoMessage& message) {
  switch (message.tag()) {
    case IoMessage::Tag::write_small:
      return std::span(message.write_small.data).first(message.write_small.len);
    case IoMessage::Tag::write_stable:
      return {message.write_stable.data, message.write_stable.len};
    case IoMessage::Tag::write_alloc:
      return {message.write_alloc.data, message.write_alloc.len};
    default:
      return {};
  }
}

class TmuxClient {
 public:
  // Starts `tmux -CC new-session` on a private server and socket folder.
  explicit TmuxClient(const std::string& folder) : folder_(folder) {
    winsize size{.ws_row = 24, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    pid_ = forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TMUX_TMPDIR", folder.c_str(), 1);
      unsetenv("TMUX");
      execlp("tmux", "tmux", "-L", "io-dcs", "-f", "/dev/null", "-CC", "new-session", "-x", "80", "-y", "24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TmuxClient() {
    run("kill-server");
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  // Reads tmux's output into the stream, writing back what the stream
  // queues, until `done` holds and tmux has been quiet; false at the
  // deadline or when the client is gone before that.
  template <class Done>
  bool pump(IoStreamTerminal& t, Done done) {
    const Clock::time_point until = Clock::now() + deadline;
    while (Clock::now() < until) {
      pollfd ready{fd_, POLLIN, 0};
      const int polled = poll(&ready, 1, quiet_ms);
      if (polled == 0 && done()) return true;
      if (polled <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return done();
      transcript.append(buffer, std::size_t(n));
      t.feed({buffer, std::size_t(n)});
      while (const std::optional<IoMessage> message = t.io.pop()) {
        const std::span<const std::uint8_t> bytes = bytesFor(*message);
        if (::write(fd_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) ADD_FAILURE() << "short write";
        dispose(*message);
      }
    }
    return false;
  }

  // A tmux command from a second client of the same server; its output.
  std::string run(const std::string& command) const {
    const std::string line = "TMUX_TMPDIR='" + folder_ + "' tmux -L io-dcs " + command + " 2>&1";
    FILE* const pipe = popen(line.c_str(), "r");
    std::string out;
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
  }

  std::string transcript;

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

// The viewer has every answer it asked for.
bool settled(IoStreamTerminal& t) {
  const auto* viewer = t.handler().tmuxViewer();
  return viewer != nullptr && viewer->state() == terminal::tmux::viewer::Viewer::State::command_queue &&
         viewer->commands().empty();
}

std::string viewerWindows(IoStreamTerminal& t) {
  std::string listing;
  for (const auto& window : t.handler().tmuxViewer()->windows()) {
    listing += fmt::format("@{} {} {}\n", window.id, window.width, window.height);
  }
  return listing;
}

TEST(IoHandlerTmux, ALiveTmuxSessionIsMirroredAndEndsWithTheServer) {
  nimbrel::testing::LogCapture captured;
  nimbrel::testing::TemporaryDirectory folder;
  IoStreamTerminal t(80, 24);
  TmuxClient tmux(folder.path().string());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.pump(t, [&] { return settled(t); }));

  const std::string list_windows = "list-windows -F '#{window_id} #{window_width} #{window_height}'";
  EXPECT_EQ(viewerWindows(t), tmux.run(list_windows));
  for (const std::string command : {
           "new-window",
           // A name with a command separator, quotes and a newline.
           "rename-window -t @1 \"$(printf 'a;kill-server \\047b\\042c\\nd')\"",
           "split-window -t @1",
       }) {
    SCOPED_TRACE(command);
    EXPECT_EQ(tmux.run(command), "");
    ASSERT_TRUE(tmux.pump(t, [&] { return settled(t); }));
    EXPECT_EQ(viewerWindows(t), tmux.run(list_windows));
    const std::string panes = tmux.run("list-panes -s -F '#{pane_id}'");
    EXPECT_EQ(t.handler().tmuxViewer()->panes().size(), std::size_t(std::ranges::count(panes, '\n')));
  }

  tmux.run("kill-server");
  EXPECT_TRUE(tmux.pump(t, [&] { return t.handler().tmuxViewer() == nullptr; }));
  EXPECT_EQ(t.handler().dcsState(), IoHandler::DcsState::inactive);
  // Every line matched its pattern; the only words without one are those the
  // viewer has no use for.
  for (const std::string& line : captured.lines()) {
    EXPECT_THAT(line, Not(HasSubstr("failed to match")));
    EXPECT_THAT(line, Not(HasSubstr("error")));
    if (line.find("unknown tmux control mode notification") == std::string::npos) continue;
    EXPECT_THAT(line, AnyOf(EndsWith("=%exit"), EndsWith("=%session-window-changed")));
  }
}

}  // namespace
}  // namespace nimbrel::termio
