#pragma once

// The parser of tmux's control-mode stream: the payload of a DCS 1000 p,
// fed one byte at a time, turns into notifications as each line ends.
//
//   StreamParser parser = TRY(StreamParser::init(alloc, max_bytes));
//   for (byte : payload)
//     if (const std::optional<Notification> n = TRY(parser.put(byte))) handle(*n);  // before the next put
//
// Outside a command reply every line must start with "%"; any other line start
// is the end of control mode (`Exit`), after which the parser ignores every
// byte. A reply ("%begin" up to "%end" or "%error" with three numbers) is
// collected whole and handed over as one `BlockEnd` or `BlockErr`.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "terminal/tmux/control/Notification.h"

namespace nimbrel::terminal::tmux::control {

class StreamParser {
 public:
  enum class State : std::uint8_t {
    idle,          // at the start of a line
    broken,        // not (or no longer) control mode: bytes are ignored
    notification,  // inside a notification line
    block,         // inside a command reply
  };

  // A parser whose line or reply may hold fewer than `max_bytes` bytes; the
  // byte that would pass that fails with OutOfMemory. OutOfMemory also when
  // the first 128 bytes of buffer cannot be had.
  [[nodiscard]] static Result<StreamParser> init(Allocator& alloc, std::uint64_t max_bytes) noexcept;

  ~StreamParser();
  StreamParser(StreamParser&& other) noexcept;
  StreamParser& operator=(StreamParser&&) = delete;
  StreamParser(const StreamParser&) = delete;
  StreamParser& operator=(const StreamParser&) = delete;

  // Consumes one byte. The notification it completes lives until the next
  // put. OutOfMemory when the buffer holds `max_bytes` bytes already or cannot
  // grow; the parser is then broken.
  [[nodiscard]] Result<std::optional<Notification>> put(std::uint8_t byte) noexcept;

  State state() const noexcept { return state_; }

 private:
  StreamParser(Allocator& alloc, std::uint64_t max_bytes) noexcept : alloc_(&alloc), max_bytes_(max_bytes) {}

  [[nodiscard]] Result<void> append(std::uint8_t byte) noexcept;
  std::optional<Notification> endNotificationLine() noexcept;
  // At a line feed inside a reply: the reply, when the line it ends closes it.
  std::optional<Notification> closeBlock() noexcept;
  void breakDown() noexcept;

  Allocator* alloc_;
  std::uint64_t max_bytes_;
  // The current line, or the reply so far (lines with their line feeds, then
  // the current line).
  GrowableArray<char> buffer_;
  // Inside a reply, where the current line starts in the buffer.
  std::size_t line_start_ = 0;
  State state_ = State::idle;
};

}  // namespace nimbrel::terminal::tmux::control
