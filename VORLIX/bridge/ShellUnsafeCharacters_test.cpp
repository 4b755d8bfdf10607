/*
 * Searches whole texts for a match, since one unsafe character anywhere is enough to need quoting.
 */
#include "bridge/ShellUnsafeCharacters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace vorlix {
namespace {

bool findsIn(const icu::RegexPattern& pattern, std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string without copying it, so it must live until find returns.
  const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
  const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
  EXPECT_TRUE(U_SUCCESS(status));
  const bool found = matcher->find(status);
  EXPECT_TRUE(U_SUCCESS(status));
  return found;
}

TEST(ShellUnsafeCharacters, PathsOfWordCharactersAreSafeAndEveryShellSpecialCharacterIsFound) {
  // Letters beyond ASCII count as word characters, and an empty text has no character to match.
  for (const std::string_view safe : {"/usr/bin/a-b_c.d:e,f=g+h%i@j", "/tmp/café", "", "Ärger/日本"}) {
    EXPECT_FALSE(findsIn(shellUnsafeCharacters(), safe)) << safe;
  }
  for (const std::string_view unsafe : {" ", "'", "$", "(", ";", "\u00A0", "\"", "*", "\\", "~", "\n", "/tmp/a b"}) {
    EXPECT_TRUE(findsIn(shellUnsafeCharacters(), unsafe)) << unsafe;
  }
}

TEST(ShellUnsafeCharacters, APathThatWouldRunACommandIsFoundWhereTheSlashedLiteralMissesIt) {
  constexpr std::string_view dangerous = "/tmp/my file;rm x";
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  const std::unique_ptr<icu::RegexPattern> literal(
      icu::RegexPattern::compile(icu::UnicodeString(u"/[^\\w@%+=:,.\\/-]/"), where, status));
  ASSERT_TRUE(U_SUCCESS(status));

  // The literal wants a slash on both sides of the unsafe character; here the first space stands
  // between "y" and "f", the semicolon between "e" and "r".
  EXPECT_FALSE(findsIn(*literal, dangerous));
  EXPECT_TRUE(findsIn(shellUnsafeCharacters(), dangerous));
}

}  // namespace
}  // namespace vorlix
