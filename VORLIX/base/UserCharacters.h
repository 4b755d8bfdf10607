#pragma once

// Text as people count it: user-perceived characters (grapheme clusters,
// by ICU's character breaks), so that "\r\n", an accented letter written
// with a combining mark and a family emoji of joined code points are one
// character each.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorlix {

// The characters of UTF-8 text, in order, as slices of it.
std::vector<std::string_view> userCharacters(std::string_view text);

// The first and the last `count` characters of the text, as slices of it
// (the whole text when it has no more). Pure ASCII takes a fast path with
// the same breaks: between any two bytes but "\r\n".
std::string_view firstUserCharacters(std::string_view text, std::size_t count);
std::string_view lastUserCharacters(std::string_view text, std::size_t count);

// Whether the code point is a letter or a number (general category L* or N*).
bool isLetterOrNumber(char32_t codePoint);

// Whether it has the Unicode White_Space property: blanks and line breaks.
bool isWhiteSpace(char32_t codePoint);

// Whether any of its scalars is a control or format character (general
// category Cc or Cf): text that must not become a path or a name. False for
// the empty text; an ill-formed byte counts as U+FFFD.
bool stringContainsControlCharacter(std::string_view text);

}  // namespace vorlix
