/*
 * Tests lines of text against one query, through an ICU regular expression or as a substring.
 * make() does the work that is needed once: it compiles the expression, or folds a plain query
 * when case is ignored, and turns a compile failure into a readable message. matches() then picks
 * its path from what make() left in the object: a matcher means an expression, else the case flag
 * chooses between a byte search and a search of folded text. It changes the object, because the
 * regex path stores the line there.
 */
#include "terminal/search/LineMatcher.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <fmt/core.h>

#include <utility>

namespace vorlix {
namespace {

struct CompileReason {
  UErrorCode code;
  std::string_view reason;
};

// ICU names its failures only by their enum; these are the words the user
// reads.
constexpr CompileReason compile_reasons[] = {
    {U_REGEX_RULE_SYNTAX, "syntax error"},
    {U_REGEX_BAD_ESCAPE_SEQUENCE, "unrecognised escape sequence"},
    {U_REGEX_PROPERTY_SYNTAX, "invalid Unicode property"},
    {U_REGEX_UNIMPLEMENTED, "unsupported feature"},
    {U_REGEX_NUMBER_TOO_BIG, "number too large"},
    {U_REGEX_BAD_INTERVAL, "invalid {min,max} interval"},
    {U_REGEX_MAX_LT_MIN, "maximum less than minimum in {min,max}"},
    {U_REGEX_INVALID_BACK_REF, "back-reference to a missing group"},
    {U_REGEX_INVALID_FLAG, "invalid flag"},
    {U_REGEX_LOOK_BEHIND_LIMIT, "look-behind without a bounded length"},
    {U_REGEX_SET_CONTAINS_STRING, "set containing a string"},
    {U_REGEX_MISSING_CLOSE_BRACKET, "missing closing bracket"},
    {U_REGEX_INVALID_RANGE, "invalid character range"},
    {U_REGEX_PATTERN_TOO_BIG, "pattern too large"},
    {U_REGEX_INVALID_CAPTURE_GROUP_NAME, "invalid group name"},
};

// ICU reports an unclosed and a stray parenthesis alike; the character just
// before the failure's offset (where the parser stood) tells them apart.
std::string reasonFor(UErrorCode code, const icu::UnicodeString& pattern, std::int32_t offset) {
  if (code == U_REGEX_MISMATCHED_PAREN) {
    // For "a)" ICU stops at offset 2 and index 1 holds ')', so the parenthesis is stray; for "("
    // it stops at offset 1 and index 0 holds '(', so one is left open.
    const bool stray = offset > 0 && offset <= pattern.length() && pattern.charAt(offset - 1) == u')';
    return stray ? "unmatched closing parenthesis" : "missing closing parenthesis";
  }
  for (const CompileReason& known : compile_reasons) {
    if (known.code == code) return std::string(known.reason);
  }
  // A code outside the table still gives a message, ICU's own name for it.
  return u_errorName(code);
}

icu::UnicodeString folded(icu::UnicodeString text) { return std::move(text.foldCase(U_FOLD_CASE_DEFAULT)); }

}  // namespace

std::expected<LineMatcher, std::string> LineMatcher::make(std::string_view pattern, bool regex, bool caseSensitive) {
  LineMatcher matcher;
  matcher.pattern_ = std::string(pattern);
  matcher.case_sensitive_ = caseSensitive;
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(pattern);
  if (!regex) {
    // The search with case compares raw UTF-8 bytes with pattern_, so only the caseless one needs
    // a folded copy.
    if (!caseSensitive) matcher.folded_pattern_ = folded(wide);
    return matcher;
  }
  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  matcher.expression_.reset(icu::RegexPattern::compile(wide, caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, where, status));
  if (U_FAILURE(status)) {
    return std::unexpected(
        fmt::format("Invalid regular expression: {} at offset {}", reasonFor(status, wide, where.offset), where.offset));
  }
  matcher.matcher_.reset(matcher.expression_->matcher(status));
  if (U_FAILURE(status)) return std::unexpected(fmt::format("Invalid regular expression: {}", u_errorName(status)));
  return matcher;
}

// Moving the unique pointers leaves the compiled pattern at its heap address, so the ICU matcher
// that refers to it stays usable; matches() points it at this object's own line_ before each find.
LineMatcher::LineMatcher(LineMatcher&&) noexcept = default;
LineMatcher& LineMatcher::operator=(LineMatcher&&) noexcept = default;
LineMatcher::~LineMatcher() = default;

bool LineMatcher::matches(std::string_view line) {
  if (matcher_) {
    line_ = icu::UnicodeString::fromUTF8(line);
    matcher_->reset(line_);
    UErrorCode status = U_ZERO_ERROR;
    // The search starts at index 0 and may match anywhere; an error while matching counts as no
    // match.
    return matcher_->find(0, status) && U_SUCCESS(status);
  }
  if (case_sensitive_) return line.find(pattern_) != std::string_view::npos;
  // The line must be folded just as the query was: "ß" becomes "ss", so "straße" is found in
  // "STRASSE".
  return folded(icu::UnicodeString::fromUTF8(line)).indexOf(folded_pattern_) >= 0;
}

}  // namespace vorlix
