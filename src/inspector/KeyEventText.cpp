/*
 * Turns the parts of a key event into short texts and a colour for display. The text functions
 * append piece by piece to a CutText, which drops what no longer fits, so they need no length
 * checks and cannot fail. keyColor works out its colour from the key's number alone, by the usual
 * conversion from hue, saturation and value.
 */
#include "inspector/KeyEventText.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdint>

#include "base/Utf8.h"

namespace nimbrel::inspector {
namespace {

// A hexadecimal value between a prefix and a blank.
template <std::size_t N>
void appendHex(CutText<N>& text, std::string_view prefix, std::uint32_t value) {
  // Room for the longest piece, "U+10FFFF ", which takes 9 characters.
  std::array<char, 16> piece{};
  const auto written = fmt::format_to_n(piece.data(), piece.size(), "{}{:X} ", prefix, value);
  // format_to_n reports the length the whole output would have had, hence the bound to the buffer.
  text.append({piece.data(), std::min(written.size, piece.size())});
}

// Truncated to 8 bits, as the colour is packed.
float eightBits(float channel) { return std::floor(channel * 255.0F) / 255.0F; }

}  // namespace

CutText<128> codepointsText(std::string_view text) noexcept {
  CutText<128> result;
  // Checked as a whole first, so a fault late in the text gives a lone "?" and not the code points
  // before it.
  if (!unicode::isValidUtf8(text)) {
    result.append("?");
    return result;
  }
  while (const std::optional<char32_t> codepoint = unicode::takeCodepoint(text)) {
    appendHex(result, "U+", std::uint32_t(*codepoint));
  }
  return result;
}

CutText<256> ptyBytesText(std::string_view bytes) noexcept {
  CutText<256> result;
  for (const char byte : bytes) {
    // Through an unsigned type, since a negative char would compare below the printable range and
    // widen to a wrong hexadecimal value.
    const auto value = std::uint8_t(byte);
    if (value == 0x1B) {
      result.append("ESC ");
    } else if (value >= 0x21 && value <= 0x7E) {
      // The range starts after the blank, which is shown as "0x20 " and so is not mistaken for a
      // separator.
      result.append({&byte, 1});
    } else {
      appendHex(result, "0x", value);
    }
  }
  return result;
}

CutText<256> bindingText(std::span<const input::Binding::Action> actions) noexcept {
  CutText<256> result;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (i > 0) result.append(", ");
    result.append(input::Binding::tagName(actions[i].tag()));
  }
  return result;
}

CutText<32> modifierNames(input::Mods mods) noexcept {
  CutText<32> result;
  bool first = true;
  for (const ModifierLabel& label : modifier_labels) {
    if (!mods.has(label.bit)) continue;
    if (!first) result.append("+");
    result.append(label.name);
    first = false;
  }
  return result;
}

ImVec4 keyColor(input::Key key) noexcept {
  constexpr float saturation = 0.5F;
  constexpr float value = 0.9F;
  // May exceed one turn: key 6 gives 282/256, sixths of about 6.61 and whole 6, which the modulo
  // below brings back to sector 0. The fraction f needs no such step, as a turn is exactly 6
  // sectors.
  const float hue = float(std::uint32_t(key) * 47u) / 256.0F;
  const float sixths = 6.0F * hue;
  const float whole = std::floor(sixths);
  const float f = sixths - whole;
  const float p = value * (1.0F - saturation);
  const float q = value * (1.0F - saturation * f);
  const float t = value * (1.0F - saturation * (1.0F - f));
  const std::array<std::array<float, 3>, 6> sectors{{
      {value, t, p},
      {q, value, p},
      {p, value, t},
      {p, q, value},
      {t, p, value},
      {value, p, q},
  }};
  const auto& [r, g, b] = sectors[std::size_t(whole) % 6];
  return {eightBits(r), eightBits(g), eightBits(b), 1.0F};
}

}  // namespace nimbrel::inspector
