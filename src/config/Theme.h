#pragma once

// The theme value: one theme for both appearances ("Paper"), or one for the
// light and one for the dark appearance ("light:Paper,dark:Night").

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct Theme {
  // Each a theme's name or absolute path, zero-terminated in the arena.
  std::string_view light;
  std::string_view dark;

  // A text without ":", "," and "=" is one name for both, trimmed of spaces
  // and tabs. Otherwise a field list in which "light" and "dark" must both be
  // given (a repeated name keeps its last value); a quoted value is decoded.
  // ValueRequired for an absent or empty text; InvalidValue for a field
  // without ":", another name, a missing one or a value that does not
  // decode; the field list's quoting errors; OutOfMemory.
  [[nodiscard]] static Result<Theme> parse(std::optional<std::string_view> text, Arena& arena) noexcept;

  // The one name when both are the same bytes ("Calm"), else
  // "light:A,dark:B". A name that would not read back as it is (one holding
  // ",", a quote or a backslash, blank at an edge, or ":" and "=" in the
  // one-name form) is written as a field list with quoted, escaped values.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace nimbrel::config
