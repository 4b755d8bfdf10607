#pragma once

// The character sets a screen's cursor prints through: what is designated to
// each of the four slots G0 to G3, which slots are invoked into GL and GR, and
// a single shift waiting for the next character.

#include <array>
#include <cstdint>
#include <optional>

namespace nimbrel::terminal {

enum class Charset : std::uint8_t {
  utf8 = 0,  // untranslated
  ascii = 1,
  british = 2,
  dec_special = 3,
};

enum class CharsetSlot : std::uint8_t { g0, g1, g2, g3 };

struct CharsetState {
  std::array<Charset, 4> charsets{};  // indexed by slot
  CharsetSlot gl = CharsetSlot::g0;
  CharsetSlot gr = CharsetSlot::g2;
  // The slot the next printed character uses once, when a single shift is pending.
  std::optional<CharsetSlot> single_shift;

  constexpr bool operator==(const CharsetState&) const = default;
};

}  // namespace nimbrel::terminal
