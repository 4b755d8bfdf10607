/*
 * Converts between code points and UTF-8 bytes. encodeUtf8 does only the bit layout, and
 * writeCodepoint swaps out invalid values before calling it. For reading, the checks sit in
 * onlyCodepoint; takeCodepoint picks how many bytes to hand it, and isValidUtf8 repeats
 * takeCodepoint until the text is used up or refused.
 */
#include "base/Utf8.h"

namespace nimbrel::unicode {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

char byte(unsigned value) { return char(value & 0xFF); }

}  // namespace

// For example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
Utf8Bytes encodeUtf8(char32_t c) noexcept {
  if (c < 0x80) return {{byte(c)}, 1};
  if (c < 0x800) return {{byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))}, 2};
  if (c < 0x10000) {
    return {{byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))}, 3};
  }
  return {{byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)), byte(0x80 | ((c >> 6) & 0x3F)),
           byte(0x80 | (c & 0x3F))},
          4};
}

Result<void> writeCodepoint(input::Writer& out, char32_t codepoint) noexcept {
  if (isSurrogate(codepoint) || codepoint > 0x10FFFF) codepoint = replacement_character;
  return out.write(encodeUtf8(codepoint).view());
}

std::optional<char32_t> onlyCodepoint(std::string_view text) noexcept {
  if (text.empty() || text.size() > 4) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t codepoint = 0;
  if (lead < 0x80) {
    length = 1;
    codepoint = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codepoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codepoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codepoint = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() != length) return std::nullopt;
  for (const char c : text.substr(1)) {
    const auto continuation = static_cast<unsigned char>(c);
    if ((continuation & 0xC0) != 0x80) return std::nullopt;
    codepoint = (codepoint << 6) | (continuation & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: E0 9F BF decodes to 0x7FF, below the 0x800
  // that three bytes need.
  constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codepoint < smallest_of_length[length] || isSurrogate(codepoint) || codepoint > 0x10FFFF) {
    return std::nullopt;
  }
  return codepoint;
}

std::optional<char32_t> takeCodepoint(std::string_view& text) noexcept {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  // Only a provisional length: a stray continuation byte gets 2 and is refused by onlyCodepoint,
  // as is a sequence cut short, because substr stops at the end of the text.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  const std::optional<char32_t> codepoint = onlyCodepoint(text.substr(0, length));
  if (codepoint) text.remove_prefix(length);
  return codepoint;
}

bool isValidUtf8(std::string_view text) noexcept {
  while (!text.empty()) {
    if (!takeCodepoint(text)) return false;
  }
  return true;
}

}  // namespace nimbrel::unicode
