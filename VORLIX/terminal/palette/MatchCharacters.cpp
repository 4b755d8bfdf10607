/*
 * Cuts UTF-8 text into grapheme clusters and gives each a key that can be compared as plain bytes.
 * ASCII without carriage returns is sliced byte by byte; other text goes through a per-thread ICU
 * break iterator, or through userCharacters when ICU fails. The tests that admit a text to
 * byte-wise or code-point matching must refuse whatever this split would join or NFC would change,
 * or the roads would disagree.
 */
#include "terminal/palette/MatchCharacters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "base/AsciiWords.h"
#include "base/TextCase.h"
#include "base/UnicodeNormalization.h"
#include "base/UserCharacters.h"

namespace vorlix {

namespace {

bool isAsciiByte(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// A single ASCII byte is its own NFC form, so only the case needs work: 'W' is 87, and 87 - 65 +
// 97 gives 119, 'w'.
std::string keyOf(std::string_view character, bool lowered) {
  if (character.size() == 1 && isAsciiByte(character[0])) {
    const char byte = character[0];
    return std::string(1, lowered && byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte);
  }
  // A temporary from lowercased lives until this whole expression ends, so the view of it holds
  // while nfc runs; a view kept in a variable would dangle.
  return nfc(lowered ? std::string_view(lowercased(character)) : character);
}

// Making a break iterator costs far more than running one, and the ranking
// splits thousands of titles per keystroke: one per thread, kept.
icu::BreakIterator* characterBreaks() {
  thread_local const std::unique_ptr<icu::BreakIterator> breaks = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A failure is kept too: this thread then gets null on each call and its callers use their
    // fallback.
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return breaks.get();
}

// The character breaks of the UTF-8 text, as byte offsets after each
// character, handed to `taken` until it returns false; false when ICU cannot
// break the text.
template <class Taken>
bool breakCharacters(std::string_view text, Taken taken) {
  // The iterator is shared by the whole thread, so `taken` must not break characters itself: that
  // would move this loop's iterator to another text.
  icu::BreakIterator* const breaks = characterBreaks();
  if (breaks == nullptr) return false;
  UErrorCode status = U_ZERO_ERROR;
  UText utf8 = UTEXT_INITIALIZER;
  utext_openUTF8(&utf8, text.data(), static_cast<std::int64_t>(text.size()), &status);
  // The iterator keeps its own shallow clone, so utf8 can be closed below. The clone still points
  // into the caller's bytes, which is why each call sets its text before moving.
  if (U_SUCCESS(status)) breaks->setText(&utf8, status);
  if (U_SUCCESS(status)) {
    breaks->first();
    for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE && taken(static_cast<std::size_t>(end));
         end = breaks->next()) {
    }
  }
  utext_close(&utf8);
  // Stopping early through `taken` still counts as success; the status covers only the opening and
  // setting of the text.
  return U_SUCCESS(status);
}

std::vector<std::string_view> charactersOf(std::string_view text) {
  std::vector<std::string_view> characters;
  if (isOneCharacterPerByte(text)) {
    for (std::size_t at = 0; at < text.size(); ++at) characters.push_back(text.substr(at, 1));
    return characters;
  }
  std::size_t start = 0;
  const bool broken = breakCharacters(text, [&](std::size_t end) {
    characters.push_back(text.substr(start, end - start));
    start = end;
    return true;
  });
  return broken ? characters : userCharacters(text);
}

std::string_view firstCharacterOf(std::string_view text) {
  // An ASCII byte before another ASCII byte ends a character, but for "\r\n".
  if (text.size() >= 2 && isAsciiByte(text[0]) && isAsciiByte(text[1]) && !(text[0] == '\r' && text[1] == '\n')) {
    return text.substr(0, 1);
  }
  std::size_t first = 0;
  const bool broken = breakCharacters(text, [&first](std::size_t end) {
    first = end;
    return false;
  });
  return broken ? text.substr(0, first) : firstUserCharacters(text, 1);
}

// The ASCII classes are read off the general ones, so both roads agree.
struct AsciiClasses {
  std::array<bool, 128> separator{};
  std::array<bool, 128> whiteSpace{};

  AsciiClasses() {
    for (char32_t code = 0; code < 128; ++code) {
      separator[code] = isInitialsSeparator(code);
      whiteSpace[code] = isWhiteSpace(code);
    }
  }
};

const AsciiClasses& asciiClasses() {
  static const AsciiClasses classes;
  return classes;
}

}  // namespace

MatchCharacters matchCharacters(std::string_view text, bool lowered) {
  // The slices point into the caller's text, which must outlive the result; the keys are copies.
  MatchCharacters characters{charactersOf(text), {}};
  characters.keys.reserve(characters.shown.size());
  for (const std::string_view character : characters.shown) characters.keys.push_back(keyOf(character, lowered));
  return characters;
}

std::string firstCharacterKey(std::string_view text, bool lowered) {
  return keyOf(firstCharacterOf(text), lowered);
}

bool isOneCharacterPerByte(std::string_view text) {
  // "\r\n" is one character of two bytes, so a carriage return anywhere rules the text out, even
  // standing alone.
  return firstNonAscii(text) == text.size() && text.find('\r') == std::string_view::npos;
}

bool codePointCharacters(std::string_view text, std::u32string& out) {
  out.clear();
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 codePoint = 0;
    U8_NEXT(text.data(), at, length, codePoint);
    // U8_NEXT gives a negative value for malformed UTF-8.
    if (codePoint < 0 || codePoint == '\r') return false;
    if (codePoint >= 0x80) {
      const auto breaks = u_getIntPropertyValue(codePoint, UCHAR_GRAPHEME_CLUSTER_BREAK);
      // An emoji has class Other and passes, since the zero-width joiner that could tie it to
      // another is itself refused here.
      if (breaks != U_GCB_OTHER && breaks != U_GCB_CONTROL && breaks != U_GCB_LF) return false;
      // Only a definite yes will do: a "maybe" code point could compose with the one before it.
      if (u_getIntPropertyValue(codePoint, UCHAR_NFC_QUICK_CHECK) != UNORM_YES) return false;
    }
    out.push_back(static_cast<char32_t>(codePoint));
  }
  return true;
}

std::optional<std::size_t> findCharacters(std::span<const std::string> haystack, std::span<const std::string> needle) {
  const auto found = std::ranges::search(haystack, needle);
  // A failed search returns the end of the haystack. An empty needle is found at 0, even in an
  // empty haystack, where begin and end are the same.
  if (found.begin() == haystack.end() && !needle.empty()) return std::nullopt;
  return static_cast<std::size_t>(found.begin() - haystack.begin());
}

bool isInitialsSeparator(char32_t codePoint) {
  if (codePoint == U':' || codePoint == U'/' || codePoint == U'_' || codePoint == U'-') return true;
  // u_ispunct leaves out symbols such as "+", so "n+w" is a single word.
  return isWhiteSpace(codePoint) || u_ispunct(static_cast<UChar32>(codePoint));
}

// The mask keeps the index inside the table but does not make other bytes meaningful: 0xAD would
// be read as 0x2D, "-". Callers must pass ASCII.
bool isAsciiInitialsSeparator(char byte) { return asciiClasses().separator[static_cast<unsigned char>(byte) & 0x7F]; }
const std::array<bool, 128>& asciiInitialsSeparators() { return asciiClasses().separator; }
bool isAsciiWhiteSpace(char byte) { return asciiClasses().whiteSpace[static_cast<unsigned char>(byte) & 0x7F]; }

}  // namespace vorlix
