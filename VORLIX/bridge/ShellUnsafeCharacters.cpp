#include "bridge/ShellUnsafeCharacters.h"

#include <cstdlib>
#include <memory>

#include "base/Logger.h"

namespace vorlix {

namespace {

// The class alone: the slashes around it in the usual written form delimit
// a literal and are no part of the pattern.
constexpr char16_t shell_unsafe_pattern[] = u"[^\\w@%+=:,.\\/-]";

std::unique_ptr<icu::RegexPattern> compiledShellUnsafe() {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(icu::UnicodeString(shell_unsafe_pattern), where, status));
  if (U_FAILURE(status)) {
    Logger{"nimbrel"}.fault("shell-unsafe pattern does not compile: {}", u_errorName(status));
    std::abort();
  }
  return pattern;
}

}  // namespace

const icu::RegexPattern& shellUnsafeCharacters() {
  static const std::unique_ptr<icu::RegexPattern> pattern = compiledShellUnsafe();
  return *pattern;
}

}  // namespace vorlix
