#pragma once

// The characters that end a word when a double click selects one.

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct SelectionWordChars {
  // U+0000 first, then the code points in the order given, repeats kept.
  ArenaArray<char32_t> codepoints;

  // Each backslash escape ("\t", "\x41", "\u{2502}") or UTF-8 character of
  // the text is one code point. ValueRequired without a text; InvalidValue
  // for an invalid escape or ill-formed UTF-8; OutOfMemory.
  [[nodiscard]] static Result<SelectionWordChars> parse(std::optional<std::string_view> text, Arena& arena) noexcept;

  // The code points after the leading U+0000 as UTF-8, with the ones that
  // would not read back as they are escaped: space ("\x20", which the line
  // reader would trim), backslash ("\\"), control characters ("\t", "\n",
  // "\r", "\x1b"), and surrogates ("\u{d800}"). Code points above U+10FFFF
  // are left out.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend bool operator==(const SelectionWordChars&, const SelectionWordChars&) = default;
};

}  // namespace nimbrel::config
