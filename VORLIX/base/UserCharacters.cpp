/*
 * Cuts UTF-8 text into user-perceived characters, returned as views into the caller's buffer, and
 * classifies code points by their Unicode properties. ICU's break iterator runs directly on the
 * bytes, while plain ASCII is cut by a single rule that keeps only "\r\n" together. The first and
 * last cuts choose between the two once for the whole text; the reader chooses again at each
 * character and keeps its iterator once built. If ICU cannot supply break rules, each byte outside
 * the ASCII path counts as one character.
 */
#include "base/UserCharacters.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include "base/Utf8.h"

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
  // createCharacterInstance may give null on failure, so the status has to be checked before the
  // iterator is used.
  if (U_SUCCESS(status)) breaks->setText(utf8.get(), status);
  if (U_FAILURE(status)) {
    // Without break rules, each byte counts as a character of its own.
    for (std::size_t at = 0; at < text.size(); ++at) characters.push_back(text.substr(at, 1));
    return characters;
  }
  // Each pair of neighbouring breaks bounds one character: "a\r\nb" has breaks at 0, 1, 3 and 4,
  // which gives "a", "\r\n" and "b".
  std::int32_t start = breaks->first();
  for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
    characters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  return characters;
}

namespace {

bool isAscii(std::string_view text) {
  for (const char byte : text) {
    // The cast matters where char is signed: byte 0xC3 would be -61 there and pass for ASCII.
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

// Whether the ASCII text may break between its bytes at and at + 1.
bool asciiBreaksAfter(std::string_view text, std::size_t at) { return !(text[at] == '\r' && text[at + 1] == '\n'); }

// Each turn takes one byte, and a second when the first is the '\r' of "\r\n". For "ab\r\ncd" and
// 3, end goes 1, 2, 3 and on to 4, giving "ab\r\n".
std::string_view firstAsciiCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
    ++end;
    if (end < text.size() && !asciiBreaksAfter(text, end - 1)) ++end;
  }
  return text.substr(0, end);
}

// The mirror image from the end. For "ab\r\ncd" and 3, start goes 5, 4, 3 and then back to 2, so
// that the '\n' keeps its '\r'.
std::string_view lastAsciiCharacters(std::string_view text, std::size_t count) {
  std::size_t start = text.size();
  for (std::size_t taken = 0; taken < count && start > 0; ++taken) {
    --start;
    if (start > 0 && !asciiBreaksAfter(text, start - 1)) --start;
  }
  return text.substr(start);
}

}  // namespace

// A character break iterator over the UTF-8 itself, so that its breaks are
// byte offsets; none when ICU has no break rules.
struct Utf8Breaks {
  // Declared before the iterator so that it is destroyed after it: the iterator reads through this
  // UText.
  std::unique_ptr<UText, decltype(&utext_close)> utf8{nullptr, &utext_close};
  std::unique_ptr<icu::BreakIterator> breaks;

  explicit Utf8Breaks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    utf8.reset(utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
    breaks.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) breaks->setText(utf8.get(), status);
    if (U_FAILURE(status)) breaks.reset();
  }
};

std::string_view firstUserCharacters(std::string_view text, std::size_t count) {
  if (isAscii(text)) return firstAsciiCharacters(text, count);
  Utf8Breaks iterator(text);
  if (!iterator.breaks) return text.substr(0, count);
  std::int32_t end = iterator.breaks->first();
  for (std::size_t taken = 0; taken < count; ++taken) {
    const std::int32_t next = iterator.breaks->next();
    // DONE is negative and would become a huge offset if stored, so `end` keeps the last real
    // break. With a count of 0 it stays at 0 and the result is empty.
    if (next == icu::BreakIterator::DONE) break;
    end = next;
  }
  return text.substr(0, static_cast<std::size_t>(end));
}

std::string_view lastUserCharacters(std::string_view text, std::size_t count) {
  if (isAscii(text)) return lastAsciiCharacters(text, count);
  Utf8Breaks iterator(text);
  // The min keeps the unsigned subtraction from wrapping when more is asked for than there is.
  if (!iterator.breaks) return text.substr(text.size() - std::min(count, text.size()));
  std::int32_t start = iterator.breaks->last();
  for (std::size_t taken = 0; taken < count; ++taken) {
    const std::int32_t previous = iterator.breaks->previous();
    if (previous == icu::BreakIterator::DONE) break;
    start = previous;
  }
  return text.substr(static_cast<std::size_t>(start));
}

UserCharacterReader::UserCharacterReader(std::string_view text) : text_(text) {}

// Defined here because destroying `breaks_` needs the complete Utf8Breaks, which the header only
// declares.
UserCharacterReader::~UserCharacterReader() = default;

std::optional<std::string_view> UserCharacterReader::next() {
  if (offset_ >= text_.size()) return std::nullopt;
  const std::size_t end = nextBreak();
  const std::string_view character = text_.substr(offset_, end - offset_);
  offset_ = end;
  return character;
}

// Two ASCII bytes always break apart but for "\r\n", whatever came before:
// the rules that look back (joined emoji, flags) need other characters.
std::size_t UserCharacterReader::nextBreak() {
  // The end of the text counts as ASCII, so a final ASCII byte needs no iterator. The byte after
  // the current one matters because a combining mark may follow: "e" before 0xCC goes to ICU,
  // which keeps the two together.
  const auto ascii = [&](std::size_t at) { return at >= text_.size() || static_cast<unsigned char>(text_[at]) < 0x80; };
  if (ascii(offset_) && ascii(offset_ + 1)) {
    const bool crlf = text_[offset_] == '\r' && offset_ + 1 < text_.size() && text_[offset_ + 1] == '\n';
    return offset_ + (crlf ? 2 : 1);
  }
  // Built over the whole text, not the rest, so its breaks are offsets of the same kind as
  // `offset_`.
  if (!breaks_) breaks_ = std::make_unique<Utf8Breaks>(text_);
  if (!breaks_->breaks) return offset_ + 1;
  const std::int32_t end = breaks_->breaks->following(static_cast<std::int32_t>(offset_));
  // Moving on by at least one byte is what lets a loop over next() end.
  if (end == icu::BreakIterator::DONE || static_cast<std::size_t>(end) <= offset_) return offset_ + 1;
  return std::min(static_cast<std::size_t>(end), text_.size());
}

bool isLetterOrNumber(char32_t codePoint) {
  // U_GET_GC_MASK gives a single bit for the code point's category, so one AND tests all the
  // letter and number categories.
  const std::int32_t mask = U_GC_L_MASK | U_GC_N_MASK;
  return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & mask) != 0;
}

bool isWhiteSpace(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

bool stringContainsControlCharacter(std::string_view text) {
  const std::int32_t mask = U_GC_CC_MASK | U_GC_CF_MASK;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    if ((U_GET_GC_MASK(static_cast<UChar32>(scalar.value)) & mask) != 0) return true;
    // The loop relies on the decoded length never being 0, even for an ill-formed byte.
    offset += scalar.length;
  }
  return false;
}

}  // namespace vorlix
