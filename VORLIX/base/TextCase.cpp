#include "base/TextCase.h"

#include <cstdint>
#include <optional>
#include <utility>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "base/AsciiWords.h"

namespace vorlix {

namespace {

std::string utf8Of(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

icu::UnicodeString unicodeOf(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// Outside any locale, the full lower case of a scalar is its simple one
// but for two: LATIN CAPITAL LETTER I WITH DOT ABOVE, which becomes two
// scalars, and GREEK CAPITAL LETTER SIGMA, whose case depends on the
// letters around it. Valid text without them lowers scalar by scalar; none
// for other text.
std::optional<std::string> lowercasedByScalar(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  std::string lowered;
  lowered.reserve(text.size());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 scalar = 0;
    U8_NEXT(text.data(), at, length, scalar);
    if (scalar < 0 || scalar == 0x130 || scalar == 0x3A3) return std::nullopt;
    const UChar32 lower = u_tolower(scalar);
    char bytes[U8_MAX_LENGTH];
    std::int32_t written = 0;
    U8_APPEND_UNSAFE(bytes, written, lower);
    lowered.append(bytes, static_cast<std::size_t>(written));
  }
  return lowered;
}

}  // namespace

std::string lowercased(std::string_view text) {
  // ASCII has no mapping but A-Z; large lists lower-case many plain titles.
  if (firstNonAscii(text) == text.size()) {
    std::string lowered(text.size(), '\0');
    lowerAscii(text, lowered.data());
    return lowered;
  }
  if (std::optional<std::string> lowered = lowercasedByScalar(text)) return std::move(*lowered);
  return utf8Of(unicodeOf(text).toLower(icu::Locale::getRoot()));
}
std::string uppercased(std::string_view text) { return utf8Of(unicodeOf(text).toUpper(icu::Locale::getRoot())); }

}  // namespace vorlix
