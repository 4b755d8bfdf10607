/*
 * Takes the text through ICU's UTF-16 strings: decoded from UTF-8, composed, and encoded again.
 * When either ICU step reports failure, the input comes back as it was.
 */
#include "base/UnicodeNormalization.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace vorlix {

std::string nfc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns this shared instance, so it is not deleted here.
  const icu::Normalizer2* const composition = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  const icu::UnicodeString composed = composition->normalize(source, status);
  if (U_FAILURE(status)) return std::string(text);
  std::string utf8;
  composed.toUTF8String(utf8);
  return utf8;
}

}  // namespace vorlix
