/*
 * Decides what text a key press sends, from the key's text with and without control. Only a text
 * that is a single grapheme cluster is examined for control and function-key characters; a longer
 * one passes through unchanged.
 */
#include "base/SurfaceCharacters.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "base/Utf8.h"

namespace vorlix {

namespace {

// One user-perceived character (grapheme cluster): "\r\n" is one.
bool isOneCharacter(const std::string& text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // Without a break iterator, code points are counted instead, and "\r\n" then counts as two.
  if (U_FAILURE(status)) return wide.countChar32() == 1;
  breaks->setText(wide);
  breaks->first();
  // The first boundary after the start lies at the end exactly when there is one cluster; both
  // offsets are in UTF-16 units.
  return breaks->next() == wide.length();
}

// Where the platform reports function and arrow keys.
constexpr char32_t functionKeyFirst = 0xF700;
constexpr char32_t functionKeyLast = 0xF8FF;

}  // namespace

std::optional<std::string> surfaceCharacters(const KeyTexts& texts) {
  if (texts.text.empty()) return std::nullopt;
  if (isOneCharacter(texts.text)) {
    const char32_t first = decodeUtf8Scalar(texts.text, 0).value;
    if (first < 0x20) {
      if (texts.textWithoutControl.empty()) return std::nullopt;
      return texts.textWithoutControl;
    }
    if (first >= functionKeyFirst && first <= functionKeyLast) return std::nullopt;
  }
  return texts.text;
}

}  // namespace vorlix
