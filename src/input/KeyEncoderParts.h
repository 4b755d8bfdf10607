#pragma once

// What the legacy and the kitty encodings share.

#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "input/KeyEncoder.h"

namespace nimbrel::input::KeyEncoder {

inline constexpr std::string_view csi = "\x1b[";
inline constexpr std::string_view ss3 = "\x1bO";

[[nodiscard]] Result<void> encodeLegacy(Writer& out, const KeyEvent& event, const Options& options) noexcept;
[[nodiscard]] Result<void> encodeKitty(Writer& out, const KeyEvent& event, const Options& options) noexcept;

constexpr bool isControl(std::uint32_t codepoint) noexcept { return codepoint < 0x20 || codepoint == 0x7F; }

// A text of one byte that is a C0 control character or DEL.
constexpr bool isOneControlByte(std::string_view text) noexcept {
  return text.size() == 1 && isControl(std::uint8_t(text[0]));
}

// The modifiers that decide an encoding: with text, those held that the
// platform did not use up to make it; without, the binding modifiers.
constexpr Mods effectiveMods(const KeyEvent& event) noexcept {
  if (event.text.empty()) return bindingMods(event.mods);
  return Mods{std::uint16_t(event.mods.bits & ~event.consumed_mods.bits)};
}

}  // namespace nimbrel::input::KeyEncoder
