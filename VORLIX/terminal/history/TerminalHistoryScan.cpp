#include "terminal/history/TerminalHistoryScan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "base/TextCase.h"

namespace vorlix {

namespace {

constexpr std::uint64_t every_byte = 0x0101'0101'0101'0101;
constexpr std::uint64_t high_bits = 0x8080'8080'8080'8080;
constexpr UChar32 replacement_character = 0xFFFD;

bool isAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The offset of the first byte from `from` on that is not ASCII, or the
// size: eight bytes at a time.
std::size_t firstNonAscii(std::string_view text, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & high_bits) != 0) break;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return at;
  }
  return text.size();
}

// ASCII capitals to small letters, other bytes as they are, eight at a time:
// a byte below 0x80 whose low seven bits lie in 'A'…'Z' gains 0x20.
void lowerAscii(std::string_view from, char* to) {
  std::size_t at = 0;
  for (; at + 8 <= from.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, from.data() + at, 8);
    const std::uint64_t low = word & ~high_bits;
    const std::uint64_t fromA = low + (0x80 - 'A') * every_byte;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * every_byte;
    const std::uint64_t capitals = fromA & ~pastZ & ~word & high_bits;
    word |= capitals >> 2;
    std::memcpy(to + at, &word, 8);
  }
  for (; at < from.size(); ++at) {
    const char c = from[at];
    to[at] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
}

std::size_t lineEnd(std::string_view text, std::size_t from) {
  const void* const newline = std::memchr(text.data() + from, '\n', text.size() - from);
  return newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - text.data()) : text.size();
}

std::int64_t newlinesBetween(std::string_view text, std::size_t from, std::size_t to) {
  std::int64_t count = 0;
  for (std::size_t at = from; at < to; ++at, ++count) {
    const void* const newline = std::memchr(text.data() + at, '\n', to - at);
    if (!newline) break;
    at = static_cast<std::size_t>(static_cast<const char*>(newline) - text.data());
  }
  return count;
}

}  // namespace

// ASCII lines are lowered in one pass over the file and searched with
// memmem from hit to hit; only lines with other bytes take ICU's full
// lower-casing, one line at a time.
struct HistoryLineTester::Substring {
  explicit Substring(std::string_view query) : query(lowercased(query)), asciiQuery(isAscii(this->query)) {}

  bool run(std::string_view text, std::size_t start, std::int64_t line, const Found& found) {
    lowered.resize(text.size());
    lowerAscii(text.substr(start), lowered.data() + start);
    const std::string_view low(lowered);
    std::size_t nonAscii = firstNonAscii(text, start);
    std::size_t hit = asciiQuery ? nextHit(low, start) : text.size();
    for (std::size_t at = start; at < text.size();) {
      const std::size_t candidate = std::min(hit, nonAscii);
      if (candidate >= text.size()) return true;
      const void* const before = memrchr(text.data() + at, '\n', candidate - at);
      const std::size_t begin = before ? static_cast<std::size_t>(static_cast<const char*>(before) - text.data()) + 1 : at;
      line += newlinesBetween(text, at, begin);
      const std::size_t end = lineEnd(text, begin);
      const std::string_view piece = text.substr(begin, end - begin);
      const bool matched = nonAscii < end ? lowercased(piece).find(query) != std::string::npos : hit < end;
      if (matched && !found(line, piece)) return false;
      at = end + 1;
      ++line;
      if (nonAscii < at) nonAscii = firstNonAscii(text, std::min(at, text.size()));
      if (hit < at) hit = nextHit(low, std::min(at, text.size()));
    }
    return true;
  }

  std::size_t nextHit(std::string_view low, std::size_t from) const {
    const void* const hit = memmem(low.data() + from, low.size() - from, query.data(), query.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - low.data()) : low.size();
  }

  const std::string query;
  const bool asciiQuery;
  std::string lowered;
};

// The file's text from the offset on as UTF-16 once, every line a region
// of it, so that "^", "$" and "." keep to the line.
struct HistoryLineTester::Expression {
  std::unique_ptr<icu::RegexPattern> pattern;
  std::unique_ptr<icu::RegexMatcher> matcher;
  std::vector<UChar> units;
  std::string utf8;

  bool run(std::string_view text, std::size_t start, std::int64_t line, const Found& found) {
    const std::string_view body = text.substr(start);
    units.resize(body.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(units.data(), static_cast<std::int32_t>(units.size()), &length, body.data(),
                         static_cast<std::int32_t>(body.size()), replacement_character, nullptr, &status);
    if (U_FAILURE(status)) return true;
    const icu::UnicodeString alias(false, units.data(), length);
    matcher->reset(alias);
    for (std::int32_t begin = 0; begin < length; ++line) {
      const UChar* const newline = u_memchr(units.data() + begin, u'\n', length - begin);
      const std::int32_t end = newline ? static_cast<std::int32_t>(newline - units.data()) : length;
      status = U_ZERO_ERROR;
      matcher->region(begin, end, status);
      if (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
        utf8.clear();
        alias.tempSubStringBetween(begin, end).toUTF8String(utf8);
        if (!found(line, utf8)) return false;
      }
      begin = end + 1;
    }
    return true;
  }
};

std::expected<HistoryLineTester, std::string> HistoryLineTester::make(std::string_view query, bool regex) {
  HistoryLineTester tester;
  if (!regex) {
    tester.substring_ = std::make_unique<Substring>(query);
    return tester;
  }
  auto expression = std::make_unique<Expression>();
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  expression->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(query.data(), static_cast<std::int32_t>(query.size()))),
      UREGEX_CASE_INSENSITIVE, where, status));
  if (U_SUCCESS(status)) expression->matcher.reset(expression->pattern->matcher(status));
  if (U_FAILURE(status)) return std::unexpected(std::string(u_errorName(status)));
  tester.expression_ = std::move(expression);
  return tester;
}

HistoryLineTester::HistoryLineTester(HistoryLineTester&&) noexcept = default;
HistoryLineTester& HistoryLineTester::operator=(HistoryLineTester&&) noexcept = default;
HistoryLineTester::~HistoryLineTester() = default;

bool HistoryLineTester::run(std::string_view text, std::size_t start, std::int64_t firstLine, const Found& found) {
  return substring_ ? substring_->run(text, start, firstLine, found)
                    : expression_->run(text, start, firstLine, found);
}

}  // namespace vorlix
