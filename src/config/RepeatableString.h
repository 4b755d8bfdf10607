#pragma once

// A text key that may be given many times, each value added to the end of a
// list ("font-family", "font-feature").

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"

namespace nimbrel::config {

struct RepeatableString {
  // Zero-terminated copies, in the order given.
  ArenaArray<std::string_view> list;
  // Set while command-line values are read, so that the first of them
  // replaces what the files gave instead of adding to it.
  bool overwrite = false;

  // Appends a copy of the text, unchanged; an empty text empties the list.
  // ValueRequired without a text; OutOfMemory, after which the list is as it
  // was, except that an `overwrite` list is already empty.
  [[nodiscard]] Result<void> parseCLI(Arena& arena, std::optional<std::string_view> text) noexcept;

  // Copies of every text in `arena`, in the same order, without the
  // overwrite flag. OutOfMemory.
  [[nodiscard]] Result<RepeatableString> clone(Arena& arena) const noexcept;

  // The overwrite flag is loading state, not part of the value.
  friend bool operator==(const RepeatableString& a, const RepeatableString& b) noexcept { return a.list == b.list; }
};

}  // namespace nimbrel::config
