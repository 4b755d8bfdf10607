#pragma once

// What copying to the clipboard puts in place of code points: another code
// point ("U+2500=U+002D") or a text ("U+03A3=SUM").

#include <optional>
#include <string_view>
#include <variant>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "config/CodepointRange.h"

namespace nimbrel::config {

struct ClipboardCodepointMap {
  struct Entry {
    CodepointRange range;
    // A code point, or a text (zero-terminated, possibly empty).
    std::variant<char32_t, std::string_view> replacement;

    // The range, "=", and the replacement: a code point as "U+" and hex
    // digits, a text as it is.
    [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // In the order given.
  ArenaArray<Entry> list;

  // Appends one entry per range of "ranges=replacement", each side trimmed
  // of spaces and tabs. A replacement beginning with "U+" is a code point
  // of at most 21 bits, any other one a text that must be UTF-8.
  // ValueRequired without a text; InvalidValue without "=", for a bad
  // replacement, or for a bad range, the entries of the ranges before it
  // kept; OutOfMemory.
  [[nodiscard]] Result<void> parse(Arena& arena, std::optional<std::string_view> text) noexcept;

  friend bool operator==(const ClipboardCodepointMap&, const ClipboardCodepointMap&) = default;
};

}  // namespace nimbrel::config
