#pragma once

// One font variation setting: an axis tag of four bytes and its value
// ("wght=700").

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct FontVariation {
  // The tag's four bytes read big-endian: "wght" is 0x77676874.
  std::uint32_t id = 0;
  double value = 0;

  // Appends "tag=number", each side trimmed of spaces and tabs. ValueRequired
  // without a text; InvalidValue without "=", for a tag that is not four
  // bytes or a number that does not read; OutOfMemory.
  [[nodiscard]] static Result<void> parse(ArenaArray<FontVariation>& list, Arena& arena,
                                          std::optional<std::string_view> text) noexcept;

  // The tag, "=", and the value as the shortest number that reads back.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  // Numbers compare as numbers: 0 equals -0, and not-a-number equals nothing.
  friend bool operator==(const FontVariation&, const FontVariation&) = default;
};

}  // namespace nimbrel::config
