/*
 * Wraps ICU's C regex interface and its UTF-8 and UTF-16 conversions. Compiling yields one handle
 * that searches never run on directly: each search clones it, attaches the text and the time limit
 * to the clone, and drops the clone at the end. Single matches go through matchFrom, while findAll
 * steps one clone through the whole text and replaceAll builds on its result. ICU calls do nothing
 * once their status holds an error, so several calls can share one status and one check.
 */
#include "base/IcuRegex.h"

#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <limits>

namespace vorlix {
namespace {

// Option flags are handed to ICU unconverted, so the enum values in the header must equal ICU's
// own.
static_assert(static_cast<int>(IcuRegex::caseInsensitive) == static_cast<int>(UREGEX_CASE_INSENSITIVE));
static_assert(static_cast<int>(IcuRegex::multiline) == static_cast<int>(UREGEX_MULTILINE));
static_assert(static_cast<int>(IcuRegex::dotAll) == static_cast<int>(UREGEX_DOTALL));

constexpr UChar32 replacementCharacter = 0xFFFD;

// Clamps rather than casts, since a wrapped length could turn negative, and ICU reads -1 as "ends
// at the first NUL".
std::int32_t icuLength(std::size_t length) {
  return length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(length);
}

const UChar* icuText(std::u16string_view text) { return reinterpret_cast<const UChar*>(text.data()); }

// Copies the matcher's current match out as plain ranges, which stay usable after the matcher is
// closed. For "(a)|(b)" on "xb" the groups are {1,1}, none, {1,1}.
std::optional<IcuRegex::Match> currentMatch(URegularExpression* matcher, std::int32_t groups) {
  IcuRegex::Match match;
  match.groups.reserve(static_cast<std::size_t>(groups) + 1);
  for (std::int32_t group = 0; group <= groups; ++group) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t start = uregex_start(matcher, group, &status);
    const std::int32_t end = uregex_end(matcher, group, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU reports -1 as the start of a group that took no part.
    match.groups.push_back(start < 0 || end < start ? std::nullopt
                                                    : std::optional<Utf16Range>(Utf16Range{start, end - start}));
  }
  // Match::range() dereferences the first group unchecked, so a match without it must not get out.
  if (!match.groups.front()) return std::nullopt;
  return match;
}

IcuRegex::Failure failureOf(UErrorCode status) {
  return status == U_REGEX_TIME_OUT ? IcuRegex::Failure::timeLimit : IcuRegex::Failure::other;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string wide(utf8.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // UTF-16 never takes more units than UTF-8 takes bytes.
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), icuLength(wide.size()), &length, utf8.data(),
                       icuLength(utf8.size()), replacementCharacter, nullptr, &status);
  // Output that fills the buffer exactly, as ASCII does, leaves no room for a terminator. ICU
  // reports that as a warning, which still counts as success. A real failure gives an empty
  // string.
  wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return wide;
}

std::string toUtf8(std::u16string_view utf16) {
  // One UTF-16 unit needs at most three bytes: a surrogate pair takes four for its two units, and
  // a lone surrogate becomes U+FFFD, which takes three.
  std::string narrow(utf16.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(narrow.data(), icuLength(narrow.size()), &length, icuText(utf16), icuLength(utf16.size()),
                     replacementCharacter, nullptr, &status);
  narrow.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return narrow;
}

void IcuRegex::Close::operator()(URegularExpression* regex) const { uregex_close(regex); }

IcuRegex::IcuRegex(Handle compiled, std::int32_t timeLimit) : compiled_(std::move(compiled)), time_limit_(timeLimit) {}
IcuRegex::IcuRegex(IcuRegex&&) noexcept = default;
IcuRegex& IcuRegex::operator=(IcuRegex&&) noexcept = default;
IcuRegex::~IcuRegex() = default;

std::optional<IcuRegex> IcuRegex::compile(std::string_view pattern, Options options) {
  UErrorCode status = U_ZERO_ERROR;
  UText* const text = utext_openUTF8(nullptr, pattern.data(), static_cast<std::int64_t>(pattern.size()), &status);
  Handle compiled(uregex_openUText(text, options.flags, nullptr, &status));
  utext_close(text);
  // A failure in opening the pattern text also ends up here, because both calls share the status.
  if (U_FAILURE(status) || !compiled) return std::nullopt;
  return IcuRegex(std::move(compiled), options.timeLimit);
}

std::optional<IcuRegex> IcuRegex::compile(std::string_view pattern) { return compile(pattern, Options()); }

std::int32_t IcuRegex::groupCount() const {
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t count = uregex_groupCount(compiled_.get(), &status);
  return U_SUCCESS(status) ? count : 0;
}

IcuRegex::Handle IcuRegex::matcher(std::u16string_view text) const {
  UErrorCode status = U_ZERO_ERROR;
  Handle matcher(uregex_clone(compiled_.get(), &status));
  // ICU keeps a pointer to the text instead of copying it, so the text must outlive the returned
  // matcher.
  uregex_setText(matcher.get(), icuText(text), icuLength(text.size()), &status);
  // The limit is set on the clone, leaving the shared compiled pattern untouched.
  if (time_limit_ > 0) uregex_setTimeLimit(matcher.get(), time_limit_, &status);
  if (U_FAILURE(status)) return nullptr;
  return matcher;
}

std::optional<IcuRegex::Match> IcuRegex::matchFrom(std::u16string_view text, std::int32_t position,
                                                  bool anchored) const {
  const Handle found = matcher(text);
  // A position equal to the length is allowed, since a pattern that matches empty text can match
  // at the end.
  if (!found || position < 0 || position > icuLength(text.size())) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const bool matched = anchored ? uregex_lookingAt(found.get(), position, &status)
                                : uregex_find(found.get(), position, &status);
  if (!matched || U_FAILURE(status)) return std::nullopt;
  return currentMatch(found.get(), groupCount());
}

std::optional<IcuRegex::Match> IcuRegex::findFirst(std::u16string_view text, std::int32_t from) const {
  return matchFrom(text, from, false);
}

std::optional<IcuRegex::Match> IcuRegex::matchAt(std::u16string_view text, std::int32_t position) const {
  return matchFrom(text, position, true);
}

IcuRegex::Matches IcuRegex::findAll(std::u16string_view text) const {
  Matches result;
  const Handle found = matcher(text);
  if (!found) {
    result.failure = Failure::other;
    return result;
  }
  const std::int32_t groups = groupCount();
  UErrorCode status = U_ZERO_ERROR;
  // The loop ends both when no match is left and when ICU fails; the status check after it tells
  // the two apart. Matches gathered before a failure stay in the result.
  while (uregex_findNext(found.get(), &status) && U_SUCCESS(status)) {
    std::optional<Match> match = currentMatch(found.get(), groups);
    if (!match) {
      result.failure = Failure::other;
      return result;
    }
    result.matches.push_back(std::move(*match));
  }
  if (U_FAILURE(status)) result.failure = failureOf(status);
  return result;
}

std::u16string IcuRegex::replaceAll(std::u16string_view text, std::u16string_view replacement) const {
  std::u16string replaced;
  std::int32_t kept = 0;
  for (const Match& match : findAll(text).matches) {
    // Copies the gap between the previous match and this one. In "$HOME and $PATH!" the matches
    // are {0,5} and {10,5}: the gap is units 5 to 9, and the "!" at 15 is added after the loop.
    replaced.append(text.substr(static_cast<std::size_t>(kept), static_cast<std::size_t>(match.range().location - kept)));
    replaced.append(replacement);
    kept = match.range().end();
  }
  replaced.append(text.substr(static_cast<std::size_t>(kept)));
  return replaced;
}

}  // namespace vorlix
