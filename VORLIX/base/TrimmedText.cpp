#include "base/TrimmedText.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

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

}  // namespace vorlix
