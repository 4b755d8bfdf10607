#include "terminal/palette/MatchCharacters.h"

#include <algorithm>
#include <array>

#include <unicode/uchar.h>

#include "base/TextCase.h"
#include "base/UnicodeNormalization.h"
#include "base/UserCharacters.h"

namespace vorlix {

namespace {

std::string keyOf(std::string_view character, bool lowered) {
  return nfc(lowered ? std::string_view(lowercased(character)) : character);
}

// The ASCII classes are read off the general ones, so both roads agree.
struct AsciiClasses {
  std::array<bool, 128> separator{};
  std::array<bool, 128> whiteSpace{};

  AsciiClasses() {
    for (char32_t code = 0; code < 128; ++code) {
      separator[code] = isInitialsSeparator(code);
      whiteSpace[code] = isWhiteSpace(code);
    }
  }
};

const AsciiClasses& asciiClasses() {
  static const AsciiClasses classes;
  return classes;
}

}  // namespace

MatchCharacters matchCharacters(std::string_view text, bool lowered) {
  MatchCharacters characters{userCharacters(text), {}};
  characters.keys.reserve(characters.shown.size());
  for (const std::string_view character : characters.shown) characters.keys.push_back(keyOf(character, lowered));
  return characters;
}

std::string firstCharacterKey(std::string_view text, bool lowered) {
  return keyOf(firstUserCharacters(text, 1), lowered);
}

bool isOneCharacterPerByte(std::string_view text) {
  return std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80 && byte != '\r'; });
}

std::optional<std::size_t> findCharacters(std::span<const std::string> haystack, std::span<const std::string> needle) {
  const auto found = std::ranges::search(haystack, needle);
  if (found.begin() == haystack.end() && !needle.empty()) return std::nullopt;
  return static_cast<std::size_t>(found.begin() - haystack.begin());
}

bool isInitialsSeparator(char32_t codePoint) {
  if (codePoint == U':' || codePoint == U'/' || codePoint == U'_' || codePoint == U'-') return true;
  return isWhiteSpace(codePoint) || u_ispunct(static_cast<UChar32>(codePoint));
}

bool isAsciiInitialsSeparator(char byte) { return asciiClasses().separator[static_cast<unsigned char>(byte) & 0x7F]; }
bool isAsciiWhiteSpace(char byte) { return asciiClasses().whiteSpace[static_cast<unsigned char>(byte) & 0x7F]; }

}  // namespace vorlix
