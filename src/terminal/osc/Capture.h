#pragma once

// Where the text of an OSC string goes after the first ";": a 2048-byte buffer
// inside the parser, or a buffer from the allocator that grows to at most
// `max_growable_bytes`, since one unterminated string must not take all of
// the process's memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/GrowableArray.h"

namespace nimbrel::terminal::osc {

class Capture {
 public:
  static constexpr std::size_t fixed_bytes = 2048;
  static constexpr std::size_t growable_initial_bytes = 2048;
  static constexpr std::size_t max_growable_bytes = 32 * 1024 * 1024;

  enum class Sink : std::uint8_t { none, fixed, growable };

  Capture() = default;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  Sink sink() const { return sink_; }

  void useFixed();
  // Falls back to the fixed buffer when there is no allocator or it cannot
  // give the first block. `osc_name` names the string in the warning logged
  // when the text passes the limit.
  void useGrowable(Allocator* alloc, std::string_view osc_name);

  // False when the byte does not fit: the fixed buffer is full, memory ran out,
  // or the growable buffer reached its limit (which logs a warning).
  [[nodiscard]] bool append(char byte);
  // Writes a 0 byte just past the text, which stays as it is; false as for append.
  [[nodiscard]] bool terminate();

  // The captured bytes; commands cut and terminate their strings in place.
  std::span<char> text();

  // Frees the growable buffer; no sink afterwards.
  void release();

 private:
  // Room for one byte past the text.
  bool reserveOneMore();

  Sink sink_ = Sink::none;
  std::size_t fixed_length_ = 0;
  Allocator* alloc_ = nullptr;
  std::string_view osc_name_;
  GrowableArray<char> growable_;
  std::array<char, fixed_bytes> fixed_;
};

}  // namespace nimbrel::terminal::osc
