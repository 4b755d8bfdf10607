#include "base/UserCharacters.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

namespace vorlix {

std::vector<std::string_view> userCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  if (text.empty()) return characters;
  UErrorCode status = U_ZERO_ERROR;
  // Over the UTF-8 itself, so that the breaks are byte offsets.
  std::unique_ptr<UText, decltype(&utext_close)> utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status), &utext_close);
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_SUCCESS(status)) breaks->setText(utf8.get(), status);
  if (U_FAILURE(status)) {
    // Without break rules, each byte counts as a character of its own.
    for (std::size_t at = 0; at < text.size(); ++at) characters.push_back(text.substr(at, 1));
    return characters;
  }
  std::int32_t start = breaks->first();
  for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
    characters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  return characters;
}

bool isLetterOrNumber(char32_t codePoint) {
  const std::int32_t mask = U_GC_L_MASK | U_GC_N_MASK;
  return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & mask) != 0;
}

bool isWhiteSpace(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

}  // namespace vorlix
