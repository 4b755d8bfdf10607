#include "terminal/kitty/CommandParser.h"

#include <limits>
#include <string_view>

#include "platform/log/Log.h"
#include "terminal/simd/Base64.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

// Decimal text with an optional sign and underscores between digits, into
// the range [min, max]; digits are taken in order, so the first fault found
// is the one reported.
Result<std::int64_t> parseDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '_' || text.back() == '_') return fail(Error::InvalidCharacter);
  std::int64_t value = 0;
  for (const char c : text) {
    if (c == '_') continue;
    if (!isDigit(std::uint8_t(c))) return fail(Error::InvalidCharacter);
    const int digit = c - '0';
    value = negative ? value * 10 - digit : value * 10 + digit;
    if (value < min || value > max) return fail(Error::Overflow);
  }
  return value;
}

bool isSignedKey(std::uint8_t key) { return key == 'H' || key == 'V' || key == 'z'; }

}  // namespace

Result<void> CommandParser::feedSlow(std::uint8_t byte) noexcept {
  switch (state_) {
    case SubState::key:
      if (byte == ';') {
        state_ = SubState::data;
      } else if (byte == '=') {
        // Only single-byte keys exist.
        state_ = count_ == 1 ? SubState::value : SubState::value_ignore;
        if (count_ == 1) key_ = value_[0];
        count_ = 0;
      } else {
        buffer(byte, SubState::key_ignore);
      }
      return {};
    case SubState::key_ignore:
      if (byte == '=') state_ = SubState::value_ignore;
      return {};
    case SubState::value:
      if (byte == ',') return finishPair(SubState::key);
      if (byte == ';') return finishPair(SubState::data);
      buffer(byte, SubState::value_ignore);
      return {};
    case SubState::value_ignore:
      if (byte == ',') state_ = SubState::key_ignore;
      if (byte == ';') state_ = SubState::data;
      return {};
    case SubState::data:
      // The payload is full, or must grow first.
      if (payload_.size() >= max_payload_) return fail(Error::OutOfMemory);
      TRY(payload_.reserve(1, max_payload_));
      payload_.appendWithinCapacity(byte);
      return {};
  }
  return {};
}

void CommandParser::buffer(std::uint8_t byte, SubState ignore) noexcept {
  if (count_ == value_capacity) {
    count_ = 0;
    state_ = ignore;
    return;
  }
  value_[count_++] = byte;
}

Result<void> CommandParser::finishPair(SubState next) noexcept {
  state_ = next;
  std::uint32_t value;
  if (count_ == 1 && !isDigit(value_[0])) {
    value = value_[0];
  } else {
    const std::string_view text(reinterpret_cast<const char*>(value_.data()), count_);
    if (isSignedKey(key_)) {
      value = std::uint32_t(TRY(parseDecimal(text, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max())));
    } else {
      value = std::uint32_t(TRY(parseDecimal(text, 0, std::numeric_limits<std::uint32_t>::max())));
    }
  }
  map_.set(key_, value);
  count_ = 0;
  return {};
}

Result<Command> CommandParser::complete() noexcept {
  switch (state_) {
    case SubState::key:
    case SubState::key_ignore:
      // The control data did not end in a value.
      return fail(Error::InvalidFormat);
    case SubState::value:
      TRY(finishPair(SubState::data));
      break;
    case SubState::value_ignore:
    case SubState::data:
      break;
  }
  Control control = TRY(parseControl(map_));
  const Quiet quiet = TRY(parseQuiet(map_));
  if (!payload_.empty()) {
    // Base64 is never longer than what it decodes to, so it decodes in place.
    const Result<std::size_t> decoded = simd::base64Decode(payload_.bytes(), payload_.bytes().data());
    if (!decoded) {
      log(Level::warning, "kitty_gfx", "failed to decode base64 payload data: {}", decoded.error());
      return fail(Error::InvalidData);
    }
    payload_.truncate(*decoded);
    // A buffer that cannot shrink keeps its spare room; the bytes are the same.
    (void)payload_.shrinkToFit();
  }
  return Command{std::move(control), quiet, std::move(payload_)};
}

}  // namespace nimbrel::terminal::kitty::graphics
