#pragma once

// The texts and colours of the Keyboard window's columns, each built in a
// buffer of fixed size: a text too long for its buffer is cut to what fits.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "input/Action.h"
#include "input/Key.h"
#include "input/Mods.h"

namespace nimbrel::inspector {

// Text in a buffer of N bytes, its terminating zero among them.
template <std::size_t N>
class CutText {
 public:
  // Adds as much of `piece` as fits.
  void append(std::string_view piece) noexcept {
    const std::size_t taken = std::min(piece.size(), N - 1 - size_);
    std::copy_n(piece.data(), taken, bytes_.data() + size_);
    size_ += taken;
    bytes_[size_] = '\0';
  }

  const char* c_str() const noexcept { return bytes_.data(); }
  std::string_view view() const noexcept { return {bytes_.data(), size_}; }

 private:
  std::array<char, N> bytes_{};
  std::size_t size_ = 0;
};

// Each code point as "U+" and its upper-case hexadecimal value, followed by
// a blank; "?" for text that is not valid UTF-8.
CutText<128> codepointsText(std::string_view text) noexcept;

// The bytes written for a key: ESC as "ESC ", printable ASCII as itself and
// any other byte as "0x", its upper-case hexadecimal value and a blank.
CutText<256> ptyBytesText(std::string_view bytes) noexcept;

// The tag names of a key's binding actions, joined by ", ".
CutText<256> bindingText(std::span<const input::Binding::Action> actions) noexcept;

// The modifiers the Mods column shows, in the order it shows them.
struct ModifierLabel {
  input::Mods::Bit bit;
  const char* letter;
  const char* name;
};
inline constexpr std::array<ModifierLabel, 4> modifier_labels{{
    {input::Mods::shift, "S", "Shift"},
    {input::Mods::ctrl, "C", "Ctrl"},
    {input::Mods::alt, "A", "Alt"},
    {input::Mods::super, "M", "Super"},
}};

// The names of the set modifiers among modifier_labels, joined by "+".
CutText<32> modifierNames(input::Mods mods) noexcept;

// A key name's colour: a hue of its own for each key number, spread by
// stepping 47/256 of a turn per number.
ImVec4 keyColor(input::Key key) noexcept;

}  // namespace nimbrel::inspector
