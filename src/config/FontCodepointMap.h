#pragma once

// Which font draws which code points: ranges mapped to a font family
// ("U+E000-U+E0FF=Symbols Nerd Font").

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "config/CodepointRange.h"
#include "config/FontDescriptor.h"

namespace nimbrel::config {

struct FontCodepointMap {
  struct Entry {
    CodepointRange range;
    font::discovery::Descriptor descriptor;

    // The range, "=", and the descriptor's family.
    [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // In the order given.
  ArenaArray<Entry> list;

  // Appends one entry per range of "ranges=family", each side trimmed of
  // spaces and tabs (the family may be empty). ValueRequired without a text;
  // InvalidValue without "=" or for a bad range, the entries of the ranges
  // before it kept; OutOfMemory.
  [[nodiscard]] Result<void> parse(Arena& arena, std::optional<std::string_view> text) noexcept;

  // A copy whose descriptors' texts and variation lists are copied too.
  [[nodiscard]] Result<FontCodepointMap> clone(Arena& arena) const noexcept;

  friend bool operator==(const FontCodepointMap&, const FontCodepointMap&) = default;
};

}  // namespace nimbrel::config
