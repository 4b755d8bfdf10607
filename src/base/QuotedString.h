#pragma once

// A double-quoted string in configuration text: "Paper Light", "a\"b".

#include <cstddef>
#include <expected>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config::QuotedString {

struct DecodeFailure {
  // InvalidString for a fault of the text (an invalid escape, a surrogate, a
  // raw line feed, no closing quote), else the writer's error.
  Error error;
  std::size_t position;
};

// Writes the contents of the string that `text` begins with (its opening
// quote) up to the closing quote; anything after that is ignored. A \u{...}
// escape is written as UTF-8, every other escape as the single byte of its
// value, so here "\xff" is the one byte FF.
[[nodiscard]] std::expected<void, DecodeFailure> decode(input::Writer& out, std::string_view text) noexcept;

}  // namespace nimbrel::config::QuotedString
