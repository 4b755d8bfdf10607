#include "projects/SlugifyName.h"

#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace vorlix {
namespace {

// Decomposes, then drops the combining marks: "é" → "e". One per thread,
// made once: rules take long to compile, and a transliterator is not shared.
const icu::Transliterator* markStripper() {
  thread_local const std::unique_ptr<icu::Transliterator> strip = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("NFD; [:Nonspacing Mark:] Remove"), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return strip.get();
}

std::string withoutDiacritics(std::string_view text) {
  icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  if (const icu::Transliterator* const strip = markStripper()) strip->transliterate(source);
  std::string utf8;
  source.toUTF8String(utf8);
  return utf8;
}

}  // namespace

std::optional<std::string> slugifyName(std::string_view name) {
  std::string slug;
  for (const char c : withoutDiacritics(name)) {
    if (c >= 'A' && c <= 'Z') {
      slug.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      slug.push_back(c);
    }
  }
  if (slug.empty()) return std::nullopt;
  return slug;
}

}  // namespace vorlix
