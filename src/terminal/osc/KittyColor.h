#pragma once

// The kitty colour protocol (OSC 21): one string of key=value entries that
// query, set or reset palette entries and eight special colours.

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <variant>

#include "base/GrowableArray.h"
#include "terminal/color/RGB.h"
#include "terminal/osc/Terminator.h"

namespace nimbrel::terminal::kitty::color {

enum class Special : std::uint8_t {
  foreground,
  background,
  selection_foreground,
  selection_background,
  cursor,
  cursor_text,
  visual_bell,
  second_transparent_background,
};

struct Palette {
  std::uint8_t index;
  constexpr bool operator==(const Palette&) const = default;
};

// A key of the protocol: a palette entry or a special colour.
using Kind = std::variant<Palette, Special>;

// The key's name in the protocol, such as "cursor_text".
std::string_view specialName(Special special) noexcept;

// The payload of a `kitty_color_protocol` command.
struct OSC {
  struct Query {
    Kind key;
    constexpr bool operator==(const Query&) const = default;
  };
  struct Set {
    Kind key;
    terminal::color::RGB color;
    constexpr bool operator==(const Set&) const = default;
  };
  struct Reset {
    Kind key;
    constexpr bool operator==(const Reset&) const = default;
  };
  using Request = std::variant<Query, Set, Reset>;

  // A string with more entries than this yields no command at all.
  static constexpr std::size_t max_requests = 526;

  GrowableArray<Request> list;
  osc::Terminator terminator;

  bool operator==(const OSC&) const = default;
};

}  // namespace nimbrel::terminal::kitty::color

// The text form of a key, as replies write it: a palette index in decimal, a
// special colour by its name. Width and alignment apply as for any text.
template <>
struct fmt::formatter<nimbrel::terminal::kitty::color::Kind> : fmt::formatter<std::string_view> {
  auto format(const nimbrel::terminal::kitty::color::Kind& kind, fmt::format_context& ctx) const {
    using namespace nimbrel::terminal::kitty::color;
    if (const auto* special = std::get_if<Special>(&kind)) {
      return fmt::formatter<std::string_view>::format(specialName(*special), ctx);
    }
    const fmt::format_int index(std::get_if<Palette>(&kind)->index);
    return fmt::formatter<std::string_view>::format(std::string_view(index.data(), index.size()), ctx);
  }
};
