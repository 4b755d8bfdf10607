/*
 * Checks errorFromCode from both sides: with fixed codes, and with codes the library itself
 * returns for broken patterns compiled by a test helper. A sweep over a range of codes compares
 * the mapping with the Error enumerators that NIMBREL_REGEX_ERRORS names.
 */
#include "base/OniResult.h"

#include <map>
#include <string_view>

#include <gtest/gtest.h>

#include "support/OnigTesting.h"

namespace nimbrel::oni {

namespace {

TEST(OniResult, PassesSuccessesThrough) {
  EXPECT_EQ(errorFromCode(0), 0);
  EXPECT_EQ(errorFromCode(5), 5);
  EXPECT_EQ(errorFromCode(INT32_MAX), INT32_MAX);
}

TEST(OniResult, NamesErrorsAfterTheLibraryConstants) {
  EXPECT_EQ(errorFromCode(-1), fail(Error::Mismatch));
  EXPECT_EQ(errorFromCode(-100), fail(Error::EndPatternAtLeftBrace));
  EXPECT_EQ(errorFromCode(-500), fail(Error::LibraryIsNotInitialized));
  // -4, -7 and -20 lie in gaps between listed codes, the last two below them all.
  for (const int unlisted : {-4, -7, -20, -999, INT32_MIN}) {
    EXPECT_EQ(errorFromCode(unlisted), fail(Error::Unknown)) << unlisted;
  }
}

// Every regex error but Unknown comes from exactly one code.
TEST(OniResult, EachRegexErrorHasOneCode) {
  std::map<Error, int> codes_of;
  // Only negative codes are tried, so each result holds an error; -1000 leaves room below the
  // lowest row, -500.
  for (int code = -1; code >= -1000; --code) {
    const Error error = errorFromCode(code).error();
    if (error != Error::Unknown) ++codes_of[error];
  }
  EXPECT_EQ(codes_of.size(), 81u);
#define NIMBREL_REGEX_ERROR(name) Error::name,
  const Error regex_errors[] = {NIMBREL_REGEX_ERRORS(NIMBREL_REGEX_ERROR)};
#undef NIMBREL_REGEX_ERROR
  for (const Error error : regex_errors) {
    // operator[] gives 0 for an error no code produced, so a missing row shows up here; the
    // entries it adds come after the size was checked.
    EXPECT_EQ(codes_of[error], error == Error::Unknown ? 0 : 1) << errorName(error);
  }
}

// What the library itself returns for broken patterns.
TEST(OniResult, MapsTheLibrarysOwnFailures) {
  const struct {
    std::string_view pattern;
    Error expected;
  } cases[] = {
      {"(a", Error::EndPatternWithUnmatchedParenthesis},
      {"a)", Error::UnmatchedCloseParenthesis},
      {"[a", Error::PrematureEndOfCharClass},
      {"*", Error::TargetOfRepeatOperatorNotSpecified},
      {"\\", Error::EndPatternAtEscape},
  };
  for (const auto& c : cases) EXPECT_EQ(errorFromCode(testing::compilePattern(c.pattern)), fail(c.expected)) << c.pattern;
  EXPECT_EQ(errorFromCode(testing::compilePattern("a+b")), 0);
}

}  // namespace
}  // namespace nimbrel::oni
