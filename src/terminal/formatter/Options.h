#pragma once

// What every formatter shares: the output kind and the options that shape it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "terminal/Cell.h"

namespace nimbrel::terminal::formatter {

enum class Format : std::uint8_t {
  plain = 0,  // text only
  vt = 1,     // text with SGR styles and CR LF line ends
  html = 2,   // a pre-formatted block with styled inline blocks and anchors
};

// Replacements of code points on output. Later entries win over earlier ones.
struct CodepointMapEntry {
  char32_t first = 0;  // inclusive
  char32_t last = 0;   // inclusive
  // One code point, or a UTF-8 string.
  std::variant<char32_t, std::string_view> replacement;
};
using CodepointMap = std::span<const CodepointMapEntry>;

using Palette = std::array<Rgb, 256>;

struct Options {
  std::optional<CodepointMap> codepoint_map;
  // Resolves palette colours of styles to RGB; without it they are written by index.
  const Palette* palette = nullptr;
  std::optional<Rgb> background;
  std::optional<Rgb> foreground;
  Format emit = Format::plain;
  // Soft-wrapped rows join the next row instead of ending the line.
  bool unwrap = false;
  // In plain output, unstyled spaces count as blank.
  bool trim = false;
};

}  // namespace nimbrel::terminal::formatter
