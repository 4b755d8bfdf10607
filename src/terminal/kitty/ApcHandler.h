#pragma once

// The APC handler a stream owns. The first byte of each APC string tells its
// kind: "G" starts a kitty graphics command, whose later bytes go to a
// command parser; any other kind of string is ignored.
//
//   handler.start();                            // apc_start
//   for (byte : string) handler.feed(alloc, byte);  // apc_put
//   if (auto command = handler.complete()) run(*command);  // apc_end
//
// Failures are logged (scope "terminal_apc") and drop the command; a string
// never fails the stream.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "terminal/kitty/Command.h"
#include "terminal/kitty/CommandParser.h"

namespace nimbrel::terminal::apc {

class Handler {
 public:
  enum class State : std::uint8_t {
    inactive,  // no string, or the rest of one is ignored
    identify,  // the string's first byte is next
    kitty,     // parsing a graphics command
  };

  // `max_payload`: the most payload bytes one command may carry.
  explicit Handler(std::size_t max_payload = kitty::graphics::CommandParser::default_max_payload) noexcept
      : max_payload_(max_payload) {}

  // A new string begins: a parser left by one that never ended is released.
  void start() noexcept;

  // One byte of the string; the parser's memory comes from `allocator`.
  void feed(Allocator& allocator, std::uint8_t byte) noexcept {
    if (state_ == State::kitty) [[likely]] {
      if (const Result<void> fed = parser_->feed(byte); !fed) [[unlikely]]
        abandon(fed.error());
      return;
    }
    if (state_ == State::identify) identify(allocator, byte);
  }

  // The string has ended: its command, or none when it was no graphics
  // command or did not parse. The handler is inactive again either way.
  std::optional<kitty::graphics::Command> complete() noexcept;

  State state() const noexcept { return state_; }

 private:
  void identify(Allocator& allocator, std::uint8_t byte) noexcept;
  // Logs the failure and ignores the rest of the string.
  void abandon(Error error) noexcept;

  std::optional<kitty::graphics::CommandParser> parser_;
  std::size_t max_payload_;
  State state_ = State::inactive;
};

}  // namespace nimbrel::terminal::apc
