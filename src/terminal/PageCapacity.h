#pragma once

// What a page is laid out for: its grid and the room of each of its tables.

#include <cstdint>

#include <fmt/format.h>

#include "base/Error.h"

namespace nimbrel::terminal {

struct PageCapacity {
  std::uint16_t cols = 0;
  std::uint16_t rows = 0;
  std::uint16_t styles = 0;           // requested style set entries
  std::uint16_t hyperlink_bytes = 0;  // one hyperlink entry counts 48 bytes
  std::uint32_t grapheme_bytes = 0;   // extra code points, 4 bytes each
  std::uint32_t string_bytes = 0;     // hyperlink URIs and ids

  // The same memory budget for `cols` columns: the page's total size stays at
  // most that of this capacity, the rows making up for the width. OutOfMemory
  // when not even one row fits.
  [[nodiscard]] Result<PageCapacity> adjust(std::uint16_t cols) const;

  constexpr bool operator==(const PageCapacity&) const = default;
};

// Ordinary pages derive from this one.
inline constexpr PageCapacity std_capacity = {
    .cols = 215,
    .rows = 215,
    .styles = 128,
    .hyperlink_bytes = 192,
    .grapheme_bytes = 8192,
    .string_bytes = 2048,
};

}  // namespace nimbrel::terminal

// Debug form: .{ .cols = 215, .rows = 215, ... }
template <>
struct fmt::formatter<nimbrel::terminal::PageCapacity> : fmt::formatter<std::string_view> {
  auto format(const nimbrel::terminal::PageCapacity& capacity, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(),
                          ".{{ .cols = {}, .rows = {}, .styles = {}, .hyperlink_bytes = {}, "
                          ".grapheme_bytes = {}, .string_bytes = {} }}",
                          capacity.cols, capacity.rows, capacity.styles, capacity.hyperlink_bytes,
                          capacity.grapheme_bytes, capacity.string_bytes);
  }
};
