/*
 * Routes an APC string by its first byte and governs the life of its command parser. The parser is
 * made on 'G' and dropped on failure, at the end of the string or when the next one starts.
 * parser_ therefore holds a value exactly while state_ is kitty, which lets complete() dereference
 * it without a check.
 */
#include "terminal/kitty/ApcHandler.h"

#include "platform/log/Log.h"

namespace nimbrel::terminal::apc {

namespace {

constexpr Scope scope = "terminal_apc";

}  // namespace

void Handler::start() noexcept {
  parser_.reset();
  state_ = State::identify;
}

void Handler::identify(Allocator& allocator, std::uint8_t byte) noexcept {
  // The 'G' is not passed on: the parser's first byte is the first of the control data.
  if (byte != 'G') {
    state_ = State::inactive;
    return;
  }
  parser_.emplace(allocator, max_payload_);
  state_ = State::kitty;
}

void Handler::abandon(Error error) noexcept {
  log(Level::warning, scope, "kitty graphics protocol error: {}", error);
  parser_.reset();
  state_ = State::inactive;
}

std::optional<kitty::graphics::Command> Handler::complete() noexcept {
  // A string that failed while being fed is already inactive here, so its error is not logged a
  // second time.
  if (state_ != State::kitty) {
    state_ = State::inactive;
    return std::nullopt;
  }
  Result<kitty::graphics::Command> command = parser_->complete();
  parser_.reset();
  state_ = State::inactive;
  if (!command) {
    log(Level::warning, scope, "kitty graphics protocol error: {}", command.error());
    return std::nullopt;
  }
  return std::move(*command);
}

}  // namespace nimbrel::terminal::apc
