/*
 * Decides whether a key press answers to a code point and modifiers, by three tests in turn.
 */
#include "tui/Key.h"

#include "base/Utf8.h"

namespace nimbrel::tui {
namespace {

constexpr std::uint8_t locks = Key::caps_lock | Key::num_lock;

bool encodable(char32_t c) noexcept { return c <= 0x10FFFF && !nimbrel::unicode::isSurrogate(c); }

}  // namespace

bool Key::matches(char32_t c, std::uint8_t m) const noexcept {
  if (c == codepoint && m == (mods & ~locks)) return true;
  if (!text.empty() && encodable(c)) {
    // Asked for 'a' with shift, this compares the text with "A".
    const char32_t typed = (m & shift) != 0 && c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
    constexpr std::uint8_t ignored = shift | locks;
    if (nimbrel::unicode::encodeUtf8(typed).view() == text.view() && (mods & ~ignored) == (m & ~ignored)) return true;
  }
  // Shift must be held but not asked for: shift+1 giving '!' matches '!' with 0.
  return shifted_codepoint && c == *shifted_codepoint && (mods & shift) != 0 && (mods & ~(shift | locks)) == m;
}

}  // namespace nimbrel::tui
