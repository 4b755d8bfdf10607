#pragma once

// The 256-colour palette of the configuration, and which entries the
// configuration set.

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "config/Color.h"

namespace nimbrel::config {

struct Palette {
  std::array<Color, 256> colors{};
  std::bitset<256> set;

  // Reads "index=colour" and sets that one entry, marking it set; nothing
  // changes on failure. InvalidValue without "="; the index's InvalidCharacter
  // or Overflow ("256=red") and the colour's errors as they are.
  [[nodiscard]] Result<void> parseEntry(std::optional<std::string_view> text) noexcept;

  friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace nimbrel::config
