#pragma once

// Text as the palette's matchers compare it: user-perceived characters
// (grapheme clusters), each keyed by its canonical composition (NFC) so
// that canonically equivalent characters are equal. Pure ASCII without
// carriage returns has one character per byte, which lets the matchers take
// a byte-wise road with the same results.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct MatchCharacters {
  // The characters as slices of the text, in order.
  std::vector<std::string_view> shown;
  // Their comparison keys, one per character.
  std::vector<std::string> keys;
};

// The characters of `text`; keys lower-cased first (locale-independent full
// lower-casing) when `lowered`.
MatchCharacters matchCharacters(std::string_view text, bool lowered = false);

// The key of the first character of a non-empty text.
std::string firstCharacterKey(std::string_view text, bool lowered = false);

// Whether every byte is ASCII and none is a carriage return, so that each
// byte is a character of its own.
bool isOneCharacterPerByte(std::string_view text);

// The code points of `text` into `out` when each is a character of its own
// and its own key: valid UTF-8 whose code points never join a neighbour
// (grapheme break classes Other, Control and LF) and stand as NFC has
// them. False for other text, `out` then unspecified. Such text lets the
// matchers compare code points, with the results of the general rules.
bool codePointCharacters(std::string_view text, std::u32string& out);

// Where `needle` first occurs in `haystack`, in characters.
std::optional<std::size_t> findCharacters(std::span<const std::string> haystack, std::span<const std::string> needle);

// Whether the code point splits words for the initials score: white space
// and line breaks, punctuation, ":", "/", "_" and "-".
bool isInitialsSeparator(char32_t codePoint);

// The same two classes for the bytes of ASCII text; the separators also
// as a table by byte, for loops over many.
bool isAsciiInitialsSeparator(char byte);
bool isAsciiWhiteSpace(char byte);
const std::array<bool, 128>& asciiInitialsSeparators();

}  // namespace vorlix
