// nimbrel-tmux-mirror: attaches `tmux -L SOCKET -CC attach` in a
// pseudo-terminal and mirrors the session through the control-mode driver
// until every command the viewer queued is answered and tmux is quiet. It
// then prints each pane (or the one of -t %ID) as a line "%ID" followed by
// its active screen in nimbrel-vt's plain form, and detaches. A test tool:
// tmux's own view of the same panes is compared with it.
//
// --command LINE, repeatable, writes LINE to tmux once the mirror is quiet
// and waits for quiet again, so that the mirror follows changes as they
// happen; --cursor prints each pane's cursor as "X,Y" after its screen.
// NIMBREL_LOG=stderr shows the driver's log lines.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/log/LogDestinations.h"
#include "terminal/Parser.h"
#include "terminal/Terminal.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "terminal/osc/Parser.h"
#include "terminal/tmux/ControlDriver.h"

#include "ScreenPrint.h"

namespace {

using namespace nimbrel;
using Clock = std::chrono::steady_clock;

constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-tmux-mirror -L SOCKET [-t %ID] [--cursor] [--command LINE]...\n";
// How long tmux must stay silent for the mirror to count as settled.
constexpr int quiet_ms = 150;
constexpr auto deadline = std::chrono::seconds(20);

struct Arguments {
  std::string socket;
  std::optional<std::uint64_t> pane;
  bool cursor = false;
  std::vector<std::string> commands;
};

std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--cursor") {
      args.cursor = true;
      continue;
    }
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    if (arg == "-L") {
      args.socket = value;
    } else if (arg == "-t") {
      std::uint64_t id = 0;
      const auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), id);
      if (value.size() < 2 || value[0] != '%' || error != std::errc{} || end != value.data() + value.size()) {
        return fmt::format("invalid pane: {}", value);
      }
      args.pane = id;
    } else if (arg == "--command") {
      args.commands.emplace_back(value);
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  if (args.socket.empty()) return std::string("-L is required");
  return args;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

class PtySink final : public terminal::tmux::ControlDriver::CommandSink {
 public:
  explicit PtySink(int fd) : fd_(fd) {}
  Result<void> writeCommand(std::string_view text) noexcept override {
    ok = writeAll(fd_, text) && ok;
    return {};
  }
  bool ok = true;

 private:
  int fd_;
};

// The client's output, through the VT parser into the driver.
class Mirror {
 public:
  explicit Mirror(int fd) : sink_(fd), driver_(heapAllocator()) {}

  void feed(std::string_view bytes) {
    for (const char byte : bytes) {
      for (const std::optional<terminal::Parser::Action>& action : parser_.next(std::uint8_t(byte), osc_)) {
        if (action) driver_.dispatch(*action, sink_);
      }
    }
  }

  // Every queued command is answered.
  bool settled() const {
    const terminal::tmux::viewer::Viewer* viewer = driver_.viewer();
    return viewer != nullptr && viewer->state() == terminal::tmux::viewer::Viewer::State::command_queue &&
           viewer->commands().empty();
  }
  const terminal::tmux::viewer::Viewer* viewer() const { return driver_.viewer(); }
  bool writesFailed() const { return !sink_.ok; }

 private:
  PtySink sink_;
  terminal::tmux::ControlDriver driver_;
  terminal::Parser parser_;
  terminal::osc::Parser osc_{nullptr};
};

enum class Read { bytes, quiet, closed };

Read readFor(int fd, int timeout_ms, Mirror& mirror) {
  pollfd ready{fd, POLLIN, 0};
  const int polled = ::poll(&ready, 1, timeout_ms);
  if (polled == 0) return Read::quiet;
  if (polled < 0) return errno == EINTR ? Read::bytes : Read::closed;
  char buffer[65536];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return Read::closed;
  mirror.feed({buffer, std::size_t(n)});
  return Read::bytes;
}

// Reads until the mirror is settled and tmux quiet; false at the deadline or
// when the client went away.
bool settle(int fd, Mirror& mirror, Clock::time_point until) {
  while (Clock::now() < until) {
    switch (readFor(fd, quiet_ms, mirror)) {
      case Read::bytes:
        break;
      case Read::quiet:
        if (mirror.settled()) return true;
        break;
      case Read::closed:
        return false;
    }
  }
  return false;
}

bool printPanes(const terminal::tmux::viewer::Viewer& viewer, const Arguments& args) {
  bool found = !args.pane;
  for (const terminal::tmux::viewer::Pane* pane : viewer.panes()) {
    if (args.pane && pane->id != *args.pane) continue;
    found = true;
    const terminal::Screen& screen = pane->terminal.screen();
    fmt::print("%{}\n", pane->id);
    if (!tools::printScreen(screen, terminal::formatter::Format::plain)) return false;
    if (args.cursor) fmt::print("{},{}\n", screen.cursor.x, screen.cursor.y);
  }
  if (!found) fmt::print(stderr, "nimbrel-tmux-mirror: no pane %{}\n", *args.pane);
  return found;
}

// Detaches the client and waits for it, a bounded time.
void detach(int fd, pid_t child, Mirror& mirror) {
  writeAll(fd, "detach-client\n");
  const Clock::time_point until = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < until && readFor(fd, 100, mirror) != Read::closed) {
  }
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseArguments(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    fmt::print(stderr, "nimbrel-tmux-mirror: {}\n{}", *message, usage);
    return usage_error;
  }
  const Arguments& args = std::get<Arguments>(parsed);
  // Quiet unless NIMBREL_LOG asks for the driver's log lines.
  const char* log_setting = std::getenv("NIMBREL_LOG");
  setLogDestinations(parseLogDestinations(log_setting ? std::optional<std::string_view>(log_setting) : std::nullopt,
                                          LogDestinations{}));
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 24;
  int fd = -1;
  const pid_t child = ::forkpty(&fd, nullptr, nullptr, &size);
  if (child < 0) {
    fmt::print(stderr, "nimbrel-tmux-mirror: cannot open a pseudo-terminal\n");
    return 1;
  }
  if (child == 0) {
    ::execlp("tmux", "tmux", "-L", args.socket.c_str(), "-CC", "attach", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Mirror mirror(fd);
  const Clock::time_point until = Clock::now() + deadline;
  bool ok = settle(fd, mirror, until);
  for (const std::string& command : args.commands) {
    ok = ok && writeAll(fd, command + "\n") && settle(fd, mirror, until);
  }
  ok = ok && !mirror.writesFailed();
  if (!ok) fmt::print(stderr, "nimbrel-tmux-mirror: the mirror did not settle\n");
  ok = ok && printPanes(*mirror.viewer(), args) && std::fflush(stdout) == 0;
  detach(fd, child, mirror);
  ::close(fd);
  return ok ? 0 : 1;
}
