#pragma once

// Cuts UTF-8 text into extended grapheme clusters, the characters a reader
// sees. Invalid bytes decode to U+FFFD and belong to clusters like any other
// code point, so the ranges cover every byte.

#include <cstddef>
#include <optional>
#include <string_view>

#include "tui/unicode/GraphemeBreak.h"
#include "tui/unicode/GraphemeClass.h"
#include "tui/unicode/Utf8Decoder.h"

namespace nimbrel::tui::unicode {

class GraphemeIterator {
 public:
  explicit GraphemeIterator(std::string_view text) noexcept;

  struct Range {
    std::size_t start;
    std::size_t length;
    friend bool operator==(const Range&, const Range&) = default;
  };

  // The next cluster: contiguous with the one before, in text order; nothing
  // once the text is used up.
  [[nodiscard]] std::optional<Range> next() noexcept;

  struct Step {
    char32_t codepoint;
    bool boundary_after;
  };

  // One step of `next`: the current code point and whether a cluster ends
  // after it; then moves on to the following code point.
  [[nodiscard]] std::optional<Step> nextCodepoint() noexcept;

 private:
  Utf8Decoder decoder_;
  std::size_t cluster_start_ = 0;
  std::optional<char32_t> current_;
  std::size_t current_end_;  // the offset after the current code point
  GraphemeClass current_class_ = GraphemeClass::other;
  BreakState state_ = BreakState::none;
};

}  // namespace nimbrel::tui::unicode
