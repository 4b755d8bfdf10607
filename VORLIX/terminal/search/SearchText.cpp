/*
 * Trims and splits UTF-8 text without copying it. trimmedQuery() narrows a view from both ends by
 * whole code points, while textLines() walks the bytes and asks terminatorAt() at each step. Both
 * return views into the caller's text, which must outlive them.
 */
#include "terminal/search/SearchText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace vorlix {
namespace {

// ICU's macros give a negative code point for ill-formed UTF-8; such bytes count as text, so
// trimming stops at them.
bool isBlank(UChar32 codepoint) { return codepoint >= 0 && u_isUWhiteSpace(codepoint); }

// The length in bytes of the line terminator starting at `at`, or 0.
std::size_t terminatorAt(std::string_view text, std::size_t at) {
  // Past the end it reads 0, which is part of no terminator, so a sequence cut short at the end of
  // the text ends no line.
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  switch (byte(at)) {
    case '\n':
      return 1;
    case '\r':
      return byte(at + 1) == '\n' ? 2 : 1;
    case 0xC2:
      return byte(at + 1) == 0x85 ? 2 : 0;
    case 0xE2:
      return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
    default:
      return 0;
  }
}

}  // namespace

std::string_view trimmedQuery(std::string_view text) {
  const char* const bytes = text.data();
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  while (start < length) {
    std::int32_t next = start;
    UChar32 codepoint = 0;
    U8_NEXT(bytes, next, length, codepoint);
    if (!isBlank(codepoint)) break;
    start = next;
  }
  std::int32_t end = length;
  // Going back stops at start, so a text of blanks alone gives an empty view.
  while (end > start) {
    std::int32_t previous = end;
    UChar32 codepoint = 0;
    U8_PREV(bytes, start, previous, codepoint);
    if (!isBlank(codepoint)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t terminator = terminatorAt(text, at)) {
      lines.push_back(text.substr(start, at - start));
      at += terminator;
      // The next line begins after the whole terminator: in "a\r\nb" it is 2 bytes at index 1, so
      // start becomes 3.
      start = at;
    } else {
      ++at;
    }
  }
  // Only a rest without a terminator is added here, so "a\nb\n" gives two lines and not three.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace vorlix
