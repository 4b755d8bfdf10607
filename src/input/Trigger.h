#pragma once

// A key trigger: the key press a keybinding answers, a set of modifiers and
// one key, written as text with its parts joined by "+" ("ctrl+shift+a").

#include <cstdint>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"
#include "input/Key.h"
#include "input/Mods.h"

namespace nimbrel::input::Binding {

struct Trigger {
  // Matches any key not otherwise bound.
  struct CatchAll {
    friend constexpr bool operator==(CatchAll, CatchAll) = default;
  };

  // A physical key, a code point kept exactly as written (no case change), or
  // catch_all; the variant's index is the tag's number.
  using Key = std::variant<input::Key, char32_t, CatchAll>;

  // No key part and the key `unidentified` are the same value.
  Key key;
  Mods mods;

  // Reads one trigger (no ">" in it): modifier words and one key, in any
  // order. Every malformed text is InvalidFormat: an empty one, a repeated
  // modifier, a second key, an unknown part. No blank is trimmed.
  [[nodiscard]] static Result<Trigger> parse(std::string_view text) noexcept;

  // "super+", "ctrl+", "alt+", "shift+" for the modifiers held, then the key.
  // The lock modifiers and the sides are not written.
  [[nodiscard]] Result<void> format(Writer& out) const noexcept;

  // The same trigger as a binding set sees it: the same kind and all sixteen
  // modifier bits, then code points equal after full case folding ("A" is
  // "a"), physical keys equal, catch_all always equal.
  [[nodiscard]] bool eql(const Trigger& other) const noexcept;

  // Agrees with eql: the kind, the physical key or the folded code point,
  // and only the four binding modifiers (shift, ctrl, alt, super).
  [[nodiscard]] std::uint64_t hash() const noexcept;

  // Exactly as written: code points without folding.
  friend bool operator==(const Trigger&, const Trigger&) = default;
};

}  // namespace nimbrel::input::Binding
