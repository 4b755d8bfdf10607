/*
 * Decides whether pasted text needs confirmation or rewriting, rewrites it in place, and supplies
 * the markers around it. needsRewrite and rewrite test the same two conditions, so a change to one
 * must be made in the other.
 */
#include "surface/PasteText.h"

#include <algorithm>
#include <array>

namespace nimbrel::surface::paste {
namespace {

constexpr std::array<bool, 256> safety_bytes = [] {
  std::array<bool, 256> set{};
  for (const std::uint8_t byte : {0x00, 0x03, 0x04, 0x05, 0x08, 0x0F, 0x11, 0x12, 0x13, 0x15, 0x16, 0x17, 0x1A, 0x1B,
                                  0x1C, 0x7F}) {
    set[byte] = true;
  }
  return set;
}();

constexpr std::uint8_t line_feed = '\n';

bool containsEndMarker(std::span<const std::uint8_t> text) noexcept {
  const auto marker = std::span(reinterpret_cast<const std::uint8_t*>(bracket_end.data()), bracket_end.size());
  return !std::ranges::search(text, marker).empty();
}

bool containsLineFeed(std::span<const std::uint8_t> text) noexcept {
  return std::ranges::find(text, line_feed) != text.end();
}

}  // namespace

bool isSafetyByte(std::uint8_t byte) noexcept { return safety_bytes[byte]; }

bool needsConfirmation(std::span<const std::uint8_t> text, bool bracketed, bool bracketed_safe) noexcept {
  // Comes before the bracketed_safe shortcut, so text with an end marker asks even when the frame
  // is trusted to hold line ends.
  if (containsEndMarker(text)) return true;
  if (bracketed && bracketed_safe) return false;
  return containsLineFeed(text);
}

bool needsRewrite(std::span<const std::uint8_t> text, bool bracketed) noexcept {
  return std::ranges::any_of(text, [bracketed](std::uint8_t byte) {
    return isSafetyByte(byte) || (!bracketed && byte == line_feed);
  });
}

void rewrite(std::span<std::uint8_t> text, bool bracketed) noexcept {
  for (std::uint8_t& byte : text) {
    // Each byte is replaced by exactly one, which keeps the length. Without bracketed paste "a\nb"
    // becomes "a\rb"; with it the line feed stays. Neither replacement is itself rewritten, so a
    // second pass changes nothing.
    if (isSafetyByte(byte)) {
      byte = ' ';
    } else if (!bracketed && byte == line_feed) {
      byte = '\r';
    }
  }
}

Framing framing(bool bracketed) noexcept {
  if (!bracketed) return {};
  return {.prefix = bracket_start, .suffix = bracket_end};
}

}  // namespace nimbrel::surface::paste
