// nimbrel-vt: feeds bytes from a file or standard input to a terminal through
// the terminal-only stream and prints its screen through the screen formatter.
// A test tool: it answers no queries, and its output stays stable because
// other terminals' screens are compared with it. With --replies the io
// stream is fed instead, and what it sends the child and the surface is
// printed before the screen.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "terminal/PageList.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "termio/IoHandler.h"
#include "termio/MessageText.h"

#include "ScreenPrint.h"
#include "ToolNumbers.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tools;
using terminal::formatter::Format;

constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-vt [--cols N] [--rows N] [--chunk N] [--format plain|vt|html] [--scrollback]\n"
    "                  [--resize COLSxROWS]... [--replies] [FILE]\n";

struct Size {
  std::uint16_t cols = 0;
  std::uint16_t rows = 0;
};

struct Arguments {
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  std::size_t chunk = 0;  // 0: all at once
  Format format = Format::plain;
  bool scrollback = false;
  bool replies = false;  // through the io stream, printing what it sends
  std::vector<Size> resizes;  // applied in order once the input is fed
  std::optional<std::string> file;  // none: standard input
};

std::optional<Size> parseSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto cols = parsePositive<std::uint16_t>(text.substr(0, x));
  const auto rows = parsePositive<std::uint16_t>(text.substr(x + 1));
  if (!cols || !rows) return std::nullopt;
  return Size{*cols, *rows};
}

std::optional<Format> parseFormat(std::string_view text) {
  if (text == "plain") return Format::plain;
  if (text == "vt") return Format::vt;
  if (text == "html") return Format::html;
  return std::nullopt;
}

// The arguments, or the message that says what is wrong with them.
std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--scrollback" || arg == "--replies") {
      (arg == "--scrollback" ? args.scrollback : args.replies) = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      if (args.file) return fmt::format("more than one input file: {}", arg);
      args.file = std::string(arg);
      continue;
    }
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--cols" || arg == "--rows") {
      const auto count = parsePositive<std::uint16_t>(value);
      if (!count) return bad();
      (arg == "--cols" ? args.cols : args.rows) = *count;
    } else if (arg == "--resize") {
      const auto size = parseSize(value);
      if (!size) return bad();
      args.resizes.push_back(*size);
    } else if (arg == "--chunk") {
      const auto count = parsePositive<std::size_t>(value);
      if (!count) return bad();
      args.chunk = *count;
    } else if (arg == "--format") {
      const auto format = parseFormat(value);
      if (!format) return bad();
      args.format = *format;
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  return args;
}

// The input, read in blocks into one reused buffer and fed as each block
// arrives, so that memory stays flat whatever the input's size.
class Input {
 public:
  // Standard input, or the file; none when the file cannot be opened.
  static std::optional<Input> open(const Arguments& args) {
    if (!args.file) return Input(STDIN_FILENO, false);
    const int fd = ::open(args.file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Input(fd, true);
  }
  Input(Input&& other) noexcept : fd_(std::exchange(other.fd_, -1)), owned_(other.owned_) {}
  Input& operator=(Input&&) = delete;
  ~Input() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  // Hands every block to `feed`, in order; false when reading fails.
  bool forEachBlock(auto&& feed) {
    std::vector<char> buffer(block_size);
    for (;;) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      feed(std::string_view(buffer.data(), std::size_t(n)));
    }
  }

 private:
  static constexpr std::size_t block_size = 256 << 10;

  Input(int fd, bool owned) : fd_(fd), owned_(owned) {}

  int fd_;
  bool owned_;
};

// Feeds the input to the terminal, each block in slices of `chunk` bytes
// (0: the block at once); false when reading fails.
bool feed(terminal::Terminal& term, Input& input, std::size_t chunk) {
  terminal::TerminalStream stream{terminal::StreamHandler(term)};
  return input.forEachBlock([&](std::string_view block) {
    const std::size_t step = chunk == 0 ? block.size() : chunk;
    for (std::size_t at = 0; at < block.size(); at += step) stream.nextSlice(block.substr(at, step));
  });
}

// The bytes a write to the child carries.
std::span<const std::uint8_t> writtenBytes(const termio::IoMessage& message) {
  using Tag = termio::IoMessage::Tag;
  if (message.tag() == Tag::write_small) return std::span(message.write_small.data).first(message.write_small.len);
  if (message.tag() == Tag::write_stable) return {message.write_stable.data, message.write_stable.len};
  return {message.write_alloc.data, message.write_alloc.len};
}

// Feeds the input as the io side does, holding the terminal lock, while a
// second thread drains both mailboxes so that no send waits for long. The
// child's writes ("pty: ") and then the surface messages ("surface: "), one
// a line; false when reading fails.
bool feedWithReplies(terminal::Terminal& term, Input& input, std::size_t chunk, std::vector<std::string>& lines) {
  termio::IoMailbox io{*platform::Async::init()};
  termio::AppMailbox app{{}};
  std::mutex renderer_state;
  std::atomic<bool> stopping{false};
  std::atomic<bool> fed{false};
  std::vector<std::string> writes;
  std::vector<std::string> messages;
  std::thread drain([&] {
    for (bool last_round = false; !last_round;) {
      last_round = fed.load();
      while (const std::optional<termio::IoMessage> message = io.pop()) {
        if (message->isWrite()) writes.push_back("pty: " + termio::escaped(writtenBytes(*message)));
        termio::dispose(*message);
      }
      while (const std::optional<termio::AppMessage> message = app.pop()) {
        messages.push_back("surface: " + termio::textOf(message->payload.surface_message.message));
        termio::dispose(*message);
      }
      if (!last_round) std::this_thread::yield();
    }
  });
  bool read = false;
  {
    termio::IoStream stream(termio::IoHandler(term, heapAllocator(),
                                              {.io = io, .app = app, .surface = {nullptr, 1},
                                               .renderer_state = renderer_state, .stopping = stopping}));
    read = input.forEachBlock([&](std::string_view block) {
      const std::size_t step = chunk == 0 ? block.size() : chunk;
      std::lock_guard lock(renderer_state);
      for (std::size_t at = 0; at < block.size(); at += step) stream.nextSlice(block.substr(at, step));
    });
  }
  fed = true;
  drain.join();
  lines = std::move(writes);
  lines.insert(lines.end(), messages.begin(), messages.end());
  return read;
}

// Why a terminal of the arguments' size could not be made: a grid larger
// than the model holds says so, with its size.
std::string initFailure(const Arguments& args, Error error) {
  using terminal::PageList;
  const std::uint64_t size = PageList::activeAreaSize(args.cols, args.rows);
  if (size <= PageList::max_active_area_size) return fmt::format("{}", error);
  return fmt::format("{}: the grid is too large, its pages would take {} bytes, more than the {} a grid may take",
                     error, size, PageList::max_active_area_size);
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseArguments(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    fmt::print(stderr, "nimbrel-vt: {}\n{}", *message, usage);
    return usage_error;
  }
  const Arguments& args = std::get<Arguments>(parsed);
  const std::string input_name = args.file.value_or("standard input");
  std::optional<Input> input = Input::open(args);
  if (!input) {
    fmt::print(stderr, "nimbrel-vt: cannot read {}\n", input_name);
    return 1;
  }
  auto term = terminal::Terminal::init(heapAllocator(), {.cols = args.cols, .rows = args.rows});
  if (!term) {
    fmt::print(stderr, "nimbrel-vt: cannot make a {}x{} terminal: {}\n", args.cols, args.rows,
               initFailure(args, term.error()));
    return 1;
  }
  std::vector<std::string> replies;
  if (!(args.replies ? feedWithReplies(*term, *input, args.chunk, replies) : feed(*term, *input, args.chunk))) {
    fmt::print(stderr, "nimbrel-vt: cannot read {}\n", input_name);
    return 1;
  }
  for (const std::string& line : replies) fmt::print("{}\n", line);
  for (const Size& size : args.resizes) {
    if (const Result<void> resized = term->resize(size.cols, size.rows); !resized) {
      fmt::print(stderr, "nimbrel-vt: cannot resize to {}x{}: {}\n", size.cols, size.rows, resized.error());
      return 1;
    }
  }
  if (!tools::printScreen(term->screen(), args.format, args.scrollback) || std::fflush(stdout) != 0) {
    fmt::print(stderr, "nimbrel-vt: cannot write the screen\n");
    return 1;
  }
  return 0;
}
