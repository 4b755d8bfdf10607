/*
 * Trims text at both ends in two ways. trimmedNonEmpty works on a UTF-16 copy and returns a new
 * string, while trimming walks the UTF-8 itself with the caller's predicate and returns a slice,
 * valid only as long as the text it points into.
 */
#include "base/TrimmedText.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

#include "base/Utf8.h"

namespace vorlix {

std::optional<std::string> trimmedNonEmpty(std::string_view text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  std::int32_t start = 0;
  while (start < wide.length() && u_isUWhiteSpace(wide.char32At(start))) start = wide.moveIndex32(start, 1);
  std::int32_t end = wide.length();
  while (end > start && u_isUWhiteSpace(wide.char32At(wide.moveIndex32(end, -1)))) end = wide.moveIndex32(end, -1);
  if (start == end) return std::nullopt;
  std::string trimmed;
  wide.tempSubStringBetween(start, end).toUTF8String(trimmed);
  return trimmed;
}

namespace {

bool isBlank(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

}  // namespace

std::string_view trimming(std::string_view text, bool (*trims)(char32_t)) {
  std::size_t start = 0;
  while (start < text.size()) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, start);
    if (!trims(scalar.value)) break;
    start += scalar.length;
  }
  // Scalars are decoded forwards only, so the end is the place after the last one kept: for "a b "
  // it moves to 1, then to 3, and the final space leaves it there.
  std::size_t end = start;
  for (std::size_t at = start; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    at += scalar.length;
    if (!trims(scalar.value)) end = at;
  }
  return text.substr(start, end - start);
}

std::string_view trimmingBlanks(std::string_view text) { return trimming(text, isBlank); }

}  // namespace vorlix
