#pragma once

// Which style of the font family a terminal font style uses: the family's
// own ("default"), none at all ("false"), or a style by name ("Heavy").

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct FontStyle {
  enum class Kind : std::uint8_t { default_, false_, name };

  Kind kind = Kind::default_;
  // The style name of Kind::name, zero-terminated; empty for the others.
  std::string_view name;

  // "false" and "default" exactly; any other text names a style ("False"
  // too). ValueRequired without a text; OutOfMemory, the style unchanged.
  [[nodiscard]] Result<void> parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept;

  // "default", "false", or the name as stored.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

}  // namespace nimbrel::config
