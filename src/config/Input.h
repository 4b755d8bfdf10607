#pragma once

// Input sent to a new terminal when it starts: text, whose backslash escapes
// stay written out until it is sent, or the contents of a file.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct Input {
  enum class Kind : std::uint8_t { raw, path };

  Kind kind = Kind::raw;
  // Zero-terminated.
  std::string_view text;

  // Appends "raw:text" or "path:file" (the word may have blanks around it),
  // or any other text as raw text as a whole ("Hello:world"); an empty text
  // empties the list. The escapes of the whole text must decode:
  // InvalidString, or Utf8CannotEncodeSurrogateHalf for "\u{D800}".
  // ValueRequired without a text; OutOfMemory. The list is unchanged on
  // failure.
  [[nodiscard]] static Result<void> parse(ArenaArray<Input>& list, Arena& arena,
                                          std::optional<std::string_view> text) noexcept;

  // "raw:" or "path:", then the text as stored.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend bool operator==(const Input&, const Input&) = default;
};

}  // namespace nimbrel::config
