/*
 * Cuts UTF-8 text by user-perceived characters and packs its leading bytes into an integer.
 * Truncation and first-character lookup both convert to UTF-16, ask clusterEnds for the boundaries
 * and cut at one of them, so a cluster is not split. fourCharCode works on the raw bytes and needs
 * no conversion.
 */
#include "base/TextPreview.h"

#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vorlix {

namespace {

// Each "\r\n", "\n" and "\r" becomes one space.
std::string flattened(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // Steps over the '\n' of a pair; c still holds the '\r', which then becomes the single space.
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    line.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return line;
}

// The UTF-16 offsets at which each grapheme cluster ends.
std::vector<std::int32_t> clusterEnds(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::vector<std::int32_t> ends;
  if (U_FAILURE(status)) {
    // Without break rules each code point stands alone.
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) ends.push_back(text.moveIndex32(at, 1));
    return ends;
  }
  breaks->setText(text);
  breaks->first();
  for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) ends.push_back(end);
  return ends;
}

}  // namespace

std::string truncateWithEllipsis(std::string_view text, int limit, bool flattenNewlines, bool reserveEllipsis) {
  const std::string line = flattenNewlines ? flattened(text) : std::string(text);
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(line);
  const std::vector<std::int32_t> ends = clusterEnds(wide);
  // A negative limit must not reach the cast, where it would become a huge size and let the whole
  // line through.
  if (limit >= 0 && static_cast<std::size_t>(limit) >= ends.size()) return line;
  if (limit < 1) return {};
  // The limit is below the cluster count here, so ends[kept - 1] exists unless kept is 0: a limit
  // of 1 with a reserved ellipsis leaves the ellipsis alone.
  const std::size_t kept = static_cast<std::size_t>(reserveEllipsis ? limit - 1 : limit);
  std::string preview;
  wide.tempSubString(0, kept == 0 ? 0 : ends[kept - 1]).toUTF8String(preview);
  return preview + "\u2026";
}

std::string firstCharacterTrimmed(std::string_view text) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  std::int32_t start = 0;
  while (start < wide.length() && u_isUWhiteSpace(wide.char32At(start))) start = wide.moveIndex32(start, 1);
  // Only what follows the leading blanks matters: a blank tail never
  // reaches into the first cluster of a non-blank text.
  const icu::UnicodeString rest = wide.tempSubString(start);
  if (rest.isEmpty()) return {};
  std::string first;
  rest.tempSubString(0, clusterEnds(rest).front()).toUTF8String(first);
  return first;
}

std::uint32_t fourCharCode(std::string_view text) {
  std::uint32_t code = 0;
  // The cast keeps bytes above 0x7F from being sign-extended. Shorter text fills only the low
  // bytes: "ab" gives 0x6162.
  for (const char byte : text.substr(0, 4)) code = (code << 8) + static_cast<unsigned char>(byte);
  return code;
}

}  // namespace vorlix
