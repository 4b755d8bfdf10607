#pragma once

// The terminal input parser: keys in the legacy and kitty encodings, mouse
// reports, focus and paste markers, clipboard and colour reports, window
// sizes, and the terminal's answers to feature queries.
//
// It fails only with OutOfMemory. Input it cannot take (invalid UTF-8, a bad
// colour or clipboard report) is dropped with a warning, so that one stray
// byte never ends the reader. A sequence that fills the reader's whole
// buffer is dropped too, with the rest of it as later reads bring it.

#include <cstddef>
#include <cstdint>

#include "tui/Parser.h"

namespace nimbrel::tui {

class InputParser final : public Parser {
 public:
  // The reader's buffer: input this long never waits for more.
  static constexpr std::size_t buffer_size = 1024;

  [[nodiscard]] nimbrel::Result<Result> parse(std::string_view input, Allocator& paste_allocator) noexcept override;

 private:
  // What the rest of a dropped sequence ends with.
  enum class Skip : std::uint8_t {
    none,
    control_sequence,  // its final byte
    string,            // ESC and one more byte
    command,           // BEL, or ESC and one more byte
  };

  Result skipRest(std::string_view input, std::size_t from) noexcept;

  Skip skip_ = Skip::none;
  bool skip_after_escape_ = false;
};

}  // namespace nimbrel::tui
