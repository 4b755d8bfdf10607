#pragma once

// How one search tests a pane's lines: the query compiled as an ICU regular
// expression, or the query as a substring. A line matches when the
// expression finds a match anywhere in it, or when it holds the query;
// without case, line and query are compared through Unicode's full case
// folding. Made on one thread and used on one thread at a time.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace vorlix {

class LineMatcher {
 public:
  // The message shown for an expression that does not compile, else the
  // matcher. `pattern` is not empty.
  static std::expected<LineMatcher, std::string> make(std::string_view pattern, bool regex, bool caseSensitive);

  LineMatcher(LineMatcher&&) noexcept;
  LineMatcher& operator=(LineMatcher&&) noexcept;
  ~LineMatcher();

  bool matches(std::string_view line);

 private:
  LineMatcher() = default;

  std::string pattern_;
  bool case_sensitive_ = false;
  // Folded, for a substring search without case.
  icu::UnicodeString folded_pattern_;
  std::unique_ptr<icu::RegexPattern> expression_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  // The line the matcher reads; it keeps a reference to it.
  icu::UnicodeString line_;
};

}  // namespace vorlix
