#pragma once

// A list of colours given in one value ("#ff0000,blue"); each value replaces
// the whole list.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "config/Color.h"

namespace nimbrel::config {

struct ColorList {
  static constexpr std::size_t most_colors = 64;

  // The embedding interface hands this list out as its start and length.
  ArenaArray<Color> colors;

  // Colours separated by "," (empty ones skipped), each trimmed of spaces
  // and tabs. ValueRequired without a text or for an empty one; the colour's
  // own error; InvalidValue for more than 64 colours or none at all;
  // OutOfMemory. The colours read before a failure stay in the list.
  [[nodiscard]] Result<void> parse(Arena& arena, std::optional<std::string_view> text) noexcept;

  // The colours as "#rrggbb", joined by ",".
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend bool operator==(const ColorList&, const ColorList&) = default;
};

}  // namespace nimbrel::config
