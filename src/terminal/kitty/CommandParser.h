#pragma once

// Parses the bytes of one graphics command, those after the APC string's
// leading "G": comma-separated pairs of a one-byte key, "=" and a value, then
// optionally ";" and a base64 payload. Pairs are stored as they end; the
// payload is collected as it comes and decoded by `complete`.
//
// A key longer than one byte, or a key or value longer than the 11-byte value
// buffer, makes the parser ignore every later pair up to the payload; the
// pairs stored before stay.

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/kitty/ByteBuffer.h"
#include "terminal/kitty/Command.h"
#include "terminal/kitty/KeyValueMap.h"

namespace nimbrel::terminal::kitty::graphics {

class CommandParser {
 public:
  // The payload limit when the APC handler's owner sets none (65 MiB).
  static constexpr std::size_t default_max_payload = 68'157'440;

  enum class SubState : std::uint8_t { key, key_ignore, value, value_ignore, data };

  // The payload comes from `allocator` and grows to at most `max_payload` bytes.
  CommandParser(Allocator& allocator, std::size_t max_payload) noexcept
      : payload_(allocator), max_payload_(max_payload) {}

  // One byte. InvalidCharacter or Overflow from a value that ends here;
  // OutOfMemory when the payload is full or cannot grow.
  [[nodiscard]] Result<void> feed(std::uint8_t byte) noexcept {
    if (state_ == SubState::data && payload_.appendWithinCapacity(byte)) [[likely]]
      return {};
    return feedSlow(byte);
  }

  // Ends the value being read, storing it under the pending key, and goes on
  // in `next`. A single non-digit byte stands for its own code ("a=T" is 84);
  // other text is a decimal number, signed for the keys H, V and z.
  // InvalidCharacter, Overflow.
  [[nodiscard]] Result<void> finishPair(SubState next) noexcept;

  // The command, once the string has ended; its payload moves into the
  // command. InvalidFormat when the control data did not end in a value or a
  // record's check fails; the errors of finishing the last pair; InvalidData
  // when the payload is not base64 (logged here).
  [[nodiscard]] Result<Command> complete() noexcept;

  SubState subState() const noexcept { return state_; }
  const KeyValueMap& map() const noexcept { return map_; }

 private:
  static constexpr std::size_t value_capacity = 11;

  [[nodiscard]] Result<void> feedSlow(std::uint8_t byte) noexcept;
  // Adds a byte to the value buffer; the 12th empties it and enters `ignore`.
  void buffer(std::uint8_t byte, SubState ignore) noexcept;

  KeyValueMap map_;
  ByteBuffer payload_;
  std::size_t max_payload_;
  std::array<std::uint8_t, value_capacity> value_;
  std::uint8_t count_ = 0;
  std::uint8_t key_ = 0;
  SubState state_ = SubState::key;
};

}  // namespace nimbrel::terminal::kitty::graphics
