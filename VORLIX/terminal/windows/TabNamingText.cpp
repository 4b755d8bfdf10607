/*
 * Works on ICU strings, decoding UTF-8 on the way in and encoding it on the way out, so that
 * trimming and cutting fall on whole characters. The way out takes the end of the scrollback in
 * bytes, then drops the first, probably partial, line. The way back peels an answer down in a
 * fixed order: quotes, first line, invisible characters, length. Lengths and indexes in between
 * are UTF-16 units, while the title limit counts user-perceived characters.
 */
#include "terminal/windows/TabNamingText.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace vorlix {
namespace {

using icu::UnicodeString;

// The range takes in line feed, vertical tab, form feed and carriage return; the others are next
// line, line separator and paragraph separator.
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isWhiteSpace(UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; }

bool isWhiteSpaceOrLineBreak(UChar32 c) {
  const auto type = static_cast<UCharCategory>(u_charType(c));
  return isLineBreak(c) || c == 0x09 || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR ||
         type == U_PARAGRAPH_SEPARATOR;
}

bool isQuote(UChar32 c) {
  return c == 0x22 || c == 0x27 || c == 0x60 || c == 0x201C || c == 0x201D || c == 0x2018 || c == 0x2019;
}

// Steps by code point, so a surrogate pair is never split. Text that is blank throughout moves
// `start` up to `end` and gives an empty string.
UnicodeString trimmed(const UnicodeString& text, bool (*blank)(UChar32)) {
  int32_t start = 0;
  int32_t end = text.length();
  while (start < end && blank(text.char32At(start))) start = text.moveIndex32(start, 1);
  while (end > start) {
    const int32_t before = text.moveIndex32(end, -1);
    if (!blank(text.char32At(before))) break;
    end = before;
  }
  return UnicodeString(text, start, end - start);
}

// Where each user-perceived character of `text` ends.
std::vector<int32_t> characterEnds(const UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::vector<int32_t> ends;
  if (U_FAILURE(status)) {
    // Without a break iterator each code point counts as a character, so a title can still be cut,
    // though an accent may part from its letter.
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) ends.push_back(text.moveIndex32(at, 1));
    return ends;
  }
  breaks->setText(text);
  breaks->first();
  for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) ends.push_back(end);
  return ends;
}

std::size_t characterCount(const UnicodeString& text) { return characterEnds(text).size(); }

// Index of the first line break, or -1.
int32_t firstLineBreak(const UnicodeString& text) {
  for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
    if (isLineBreak(text.char32At(at))) return at;
  }
  return -1;
}

std::string utf8(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

UnicodeString withoutEnclosingQuotes(UnicodeString text) {
  // Peels nested pairs one round at a time, as in '"Fix tests"', and the two marks need not match.
  // The minimum of two keeps a lone quote mark from being taken as both its own start and end.
  // Each round removes two marks, so the loop ends.
  while (characterCount(text) >= 2 && isQuote(text.char32At(0)) && isQuote(text.char32At(text.length() - 1))) {
    const int32_t second = text.moveIndex32(0, 1);
    const int32_t last = text.moveIndex32(text.length(), -1);
    text = trimmed(UnicodeString(text, second, last - second), isWhiteSpaceOrLineBreak);
  }
  return text;
}

UnicodeString withoutInvisibleScalars(const UnicodeString& text) {
  UnicodeString kept;
  for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
    const UChar32 c = text.char32At(at);
    const auto type = static_cast<UCharCategory>(u_charType(c));
    const bool invisible =
        type == U_CONTROL_CHAR || type == U_SURROGATE || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED;
    if (c == 0x20 || !invisible) kept.append(c);
  }
  return kept;
}

}  // namespace

std::string scrollbackTail(std::string_view text) {
  if (text.size() <= scrollbackTailBytes) {
    return utf8(trimmed(UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))), isWhiteSpaceOrLineBreak));
  }
  const std::string_view last = text.substr(text.size() - scrollbackTailBytes);
  // Decoding repairs a character the cut split.
  UnicodeString tail = UnicodeString::fromUTF8(icu::StringPiece(last.data(), int32_t(last.size())));
  if (const int32_t lineBreak = firstLineBreak(tail); lineBreak >= 0) {
    // A carriage return and line feed are one line break.
    const bool crlf = tail.charAt(lineBreak) == u'\r' && lineBreak + 1 < tail.length() && tail.charAt(lineBreak + 1) == u'\n';
    // In "ab\r\ncd" the break is at 2, so four units go and "cd" stays. A lone line feed there
    // would take three.
    tail.remove(0, lineBreak + (crlf ? 2 : 1));
  }
  return utf8(trimmed(tail, isWhiteSpaceOrLineBreak));
}

std::string stripInvisibleScalars(std::string_view text) {
  return utf8(withoutInvisibleScalars(UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())))));
}

std::string cleanTabTitle(std::string_view text) {
  UnicodeString title =
      trimmed(UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))), isWhiteSpaceOrLineBreak);
  title = withoutEnclosingQuotes(title);
  // The title is already trimmed, so a break can't be at its start and the first line is never
  // empty.
  if (const int32_t lineBreak = firstLineBreak(title); lineBreak >= 0) {
    title = trimmed(UnicodeString(title, 0, lineBreak), isWhiteSpaceOrLineBreak);
  }
  // Has to follow the first-line cut: line feeds are control characters, and dropping them earlier
  // would run "Deploy app\nand more" together as one line.
  title = trimmed(withoutInvisibleScalars(title), isWhiteSpace);
  const std::vector<int32_t> ends = characterEnds(title);
  if (ends.size() > generatedTitleLength) {
    // ends[29] is where the 30th character ends, so a character of several units stays whole.
    // Trimming again removes a space left at the cut: 29 letters, a space and more text give 29
    // characters.
    title = trimmed(UnicodeString(title, 0, ends[generatedTitleLength - 1]), isWhiteSpace);
  }
  return utf8(title);
}

}  // namespace vorlix
