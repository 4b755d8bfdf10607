#pragma once

// The terminal input parser, as the reader thread calls it: it turns the
// front of the bytes read into at most one event.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "tui/Event.h"

namespace nimbrel::tui {

class Parser {
 public:
  struct Result {
    std::optional<Event> event;
    // Bytes used, at most the input's length. No event with n = 0: the input
    // ends inside a sequence and more bytes are needed. No event with n > 0:
    // those bytes are dropped.
    std::size_t n = 0;
  };

  // Parses the front of `input`. A key's text is whole code points and at
  // most KeyText::capacity bytes: a longer grapheme cluster comes as several
  // key presses. A paste's text is allocated from `paste_allocator`.
  // Fails for input it cannot take (invalid UTF-8, a bad colour or base64
  // text) and with OutOfMemory.
  [[nodiscard]] virtual nimbrel::Result<Result> parse(std::string_view input,
                                                      Allocator& paste_allocator) noexcept = 0;

 protected:
  ~Parser() = default;
};

}  // namespace nimbrel::tui
