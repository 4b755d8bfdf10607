#include "base/TextCase.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/AsciiText.h"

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

}  // namespace

std::string lowercased(std::string_view text) {
  // ASCII has no mapping but A-Z; large lists lower-case many plain titles.
  if (std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
    return asciiLowercased(text);
  }
  return utf8Of(unicodeOf(text).toLower(icu::Locale::getRoot()));
}
std::string uppercased(std::string_view text) { return utf8Of(unicodeOf(text).toUpper(icu::Locale::getRoot())); }

}  // namespace vorlix
