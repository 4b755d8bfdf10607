#include "terminal/history/TerminalHistoryScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "base/AsciiWords.h"
#include "base/TextCase.h"

namespace vorlix {

namespace {

constexpr UChar32 replacement_character = 0xFFFD;

bool isAscii(std::string_view text) { return firstNonAscii(text) == text.size(); }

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

// Named: the testers keep them.
namespace history_scan {

// The scalars past ASCII whose full case folding holds an ASCII character
// (LATIN SMALL LETTER SHARP S, KELVIN SIGN, LONG S, the ff and st
// ligatures, …): the only ones a case-insensitive match of ASCII text can
// take in. Cased or changed by folding, as every such scalar is.
const icu::UnicodeSet& foldingToAscii() {
  static const icu::UnicodeSet folding = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet candidates(u"[[:Cased:][:Changes_When_Casefolded:]]", status);
    icu::UnicodeSet found;
    for (std::int32_t range = 0; U_SUCCESS(status) && range < candidates.getRangeCount(); ++range) {
      for (UChar32 scalar = std::max<UChar32>(candidates.getRangeStart(range), 0x80);
           scalar <= candidates.getRangeEnd(range); ++scalar) {
        icu::UnicodeString folded(scalar);
        folded.foldCase();
        for (std::int32_t unit = 0; unit < folded.length(); ++unit) {
          if (folded[unit] < 0x80) {
            found.add(scalar);
            break;
          }
        }
      }
    }
    // Without the property data every scalar past ASCII counts.
    if (U_FAILURE(status)) found.add(0x80, 0x10FFFF);
    found.freeze();
    return found;
  }();
  return folding;
}

// The next place from an offset on where a line needs ICU, each kind of
// place found once and kept until passed.
class SpecialPlaces {
 public:
  enum class Kind {
    // Any byte that is not ASCII.
    notAscii,
    // The characters whose lower case holds an ASCII letter although they
    // are none: KELVIN SIGN (k) and LATIN CAPITAL LETTER I WITH DOT ABOVE
    // (i and a combining dot).
    lowersToAscii,
    // The characters of foldingToAscii.
    foldsToAscii,
  };

  SpecialPlaces(std::string_view text, Kind kind) : text_(text), kind_(kind) {}

  std::size_t from(std::size_t at) {
    at = std::min(at, text_.size());
    switch (kind_) {
      case Kind::notAscii:
        if (!non_ascii_ || *non_ascii_ < at) non_ascii_ = firstNonAscii(text_, at);
        return *non_ascii_;
      case Kind::lowersToAscii:
        if (!kelvin_ || *kelvin_ < at) kelvin_ = std::min(text_.find("\u212A", at), text_.size());
        if (!dotted_ || *dotted_ < at) dotted_ = std::min(text_.find("\u0130", at), text_.size());
        return std::min(*kelvin_, *dotted_);
      case Kind::foldsToAscii:
        if (!folding_ || *folding_ < at) folding_ = nextFoldingToAscii(at);
        return *folding_;
    }
    return text_.size();
  }

 private:
  std::size_t nextFoldingToAscii(std::size_t at) const {
    const icu::UnicodeSet& folding = foldingToAscii();
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text_.size(), INT32_MAX));
    for (at = firstNonAscii(text_, at); at < static_cast<std::size_t>(length); at = firstNonAscii(text_, at)) {
      auto next = static_cast<std::int32_t>(at);
      UChar32 scalar = 0;
      U8_NEXT(text_.data(), next, length, scalar);
      if (scalar >= 0 && folding.contains(scalar)) return at;
      at = static_cast<std::size_t>(next);
    }
    return text_.size();
  }

  const std::string_view text_;
  const Kind kind_;
  std::optional<std::size_t> non_ascii_;
  std::optional<std::size_t> kelvin_;
  std::optional<std::size_t> dotted_;
  std::optional<std::size_t> folding_;
};

// The lines of a file's text that may match: those holding `needle` once
// lowered ASCII-wise (the whole text lowered in one pass, memmem from hit
// to hit), and those with a special place. Each is handed to `decide` with
// whether it holds a hit and whether a special place; the rest is skipped
// at memchr's pace.
class CandidateLines {
 public:
  using Decide = std::function<bool(std::string_view line, bool hit, bool special)>;

  // Past `found`'s false: false.
  bool run(std::string_view text, std::size_t start, std::int64_t line, std::optional<std::string_view> needle,
           SpecialPlaces places, const HistoryLineTester::Found& found,
           const Decide& decide) {
    lowered_.resize(text.size());
    lowerAscii(text.substr(start), lowered_.data() + start);
    const std::string_view low(lowered_);
    const auto nextHit = [&](std::size_t from) {
      if (!needle) return text.size();
      const void* const at = memmem(low.data() + from, low.size() - from, needle->data(), needle->size());
      return at ? static_cast<std::size_t>(static_cast<const char*>(at) - low.data()) : low.size();
    };
    std::size_t special = places.from(start);
    std::size_t hit = nextHit(start);
    for (std::size_t at = start; at < text.size();) {
      const std::size_t candidate = std::min(hit, special);
      if (candidate >= text.size()) return true;
      const void* const before = memrchr(text.data() + at, '\n', candidate - at);
      const std::size_t begin =
          before ? static_cast<std::size_t>(static_cast<const char*>(before) - text.data()) + 1 : at;
      line += newlinesBetween(text, at, begin);
      const std::size_t end = lineEnd(text, begin);
      const std::string_view piece = text.substr(begin, end - begin);
      if (decide(piece, hit < end, special < end) && !found(line, piece)) return false;
      at = end + 1;
      ++line;
      special = places.from(at);
      if (hit < at) hit = nextHit(std::min(at, text.size()));
    }
    return true;
  }

 private:
  std::string lowered_;
};

// The literal, lowered, that every match of the expression holds, when the
// pattern plainly begins with one (after an optional "^"): ASCII letters,
// digits and a few signs, the last one dropped when a quantifier that
// allows none follows it. None for a pattern with an alternative, an
// escape or a group with options in it, which could make them mean more.
std::optional<std::string> leadingLiteral(std::string_view pattern) {
  if (pattern.find_first_of("|\\") != std::string_view::npos || pattern.find("(?") != std::string_view::npos) {
    return std::nullopt;
  }
  if (pattern.starts_with('^')) pattern.remove_prefix(1);
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" _-:/=,;'\"<>@%&!~#").find(c) != std::string_view::npos;
  };
  std::size_t length = 0;
  while (length < pattern.size() && plain(pattern[length])) ++length;
  if (length < pattern.size() && std::string_view("?*{").find(pattern[length]) != std::string_view::npos) --length;
  if (length == 0 || length == std::string_view::npos) return std::nullopt;
  std::string literal(pattern.substr(0, length));
  lowerAscii(literal, literal.data());
  return literal;
}

}  // namespace history_scan

using history_scan::CandidateLines;
using history_scan::leadingLiteral;
using history_scan::SpecialPlaces;

// Exact for an ASCII query but on lines with the two characters whose
// lower case holds ASCII letters: only those take ICU's full lower-casing.
// Other queries can match only lines that are not ASCII, each lowered by
// ICU.
struct HistoryLineTester::Substring {
  explicit Substring(std::string_view query) : query(lowercased(query)), asciiQuery(isAscii(this->query)) {}

  bool run(std::string_view text, std::size_t start, std::int64_t line, const Found& found) {
    using Kind = SpecialPlaces::Kind;
    return lines.run(text, start, line, asciiQuery ? std::optional<std::string_view>(query) : std::nullopt,
                     SpecialPlaces(text, asciiQuery ? Kind::lowersToAscii : Kind::notAscii), found,
                     [this](std::string_view piece, bool hit, bool special) {
                       return special ? lowercased(piece).find(query) != std::string::npos : hit;
                     });
  }

  const std::string query;
  const bool asciiQuery;
  CandidateLines lines;
};

// Each line tested alone, so that "^", "$" and "." keep to it. When the
// pattern begins with a literal, lines without it are passed over unless
// they hold a character that folds to ASCII: without case, ICU matches the
// literal only by characters that fold to its own.
struct HistoryLineTester::Expression {
  std::unique_ptr<icu::RegexPattern> pattern;
  std::unique_ptr<icu::RegexMatcher> matcher;
  std::optional<std::string> literal;
  CandidateLines lines;
  std::vector<UChar> units;
  std::string utf8;

  bool matches(std::string_view line) {
    units.resize(line.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(units.data(), static_cast<std::int32_t>(units.size()), &length, line.data(),
                         static_cast<std::int32_t>(line.size()), replacement_character, nullptr, &status);
    if (U_FAILURE(status)) return false;
    const icu::UnicodeString alias(false, units.data(), length);
    matcher->reset(alias);
    return matcher->find(status) && U_SUCCESS(status);
  }

  bool run(std::string_view text, std::size_t start, std::int64_t line, const Found& found) {
    if (literal) {
      return lines.run(text, start, line, *literal, SpecialPlaces(text, SpecialPlaces::Kind::foldsToAscii), found,
                       [this](std::string_view piece, bool hit, bool special) {
                         return (hit || special) && matches(piece);
                       });
    }
    return everyLine(text, start, line, found);
  }

  // The file's text from the offset on as UTF-16 once, every line a region
  // of it.
  bool everyLine(std::string_view text, std::size_t start, std::int64_t line, const Found& found) {
    const std::string_view body = text.substr(start);
    // ICU counts in 32 bits; history files are cut long before that.
    if (body.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return true;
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
  expression->literal = leadingLiteral(query);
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
