#include "base/OniRegex.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/OnigTesting.h"

namespace nimbrel::oni {

namespace {

constexpr std::uint64_t generous = 100'000'000;

TEST(OniRegex, RefusesPatternsWithTheLibrarysError) {
  EXPECT_EQ(Regex::compile("(ab").error(), Error::EndPatternWithUnmatchedParenthesis);
  EXPECT_EQ(Regex::compile("[a").error(), Error::PrematureEndOfCharClass);
  EXPECT_TRUE(Regex::compile("").has_value());
}

// The first match agrees with a plain search of the library for subjects
// searched from their start.
TEST(OniRegex, FirstMatchAgreesWithThePlainSearch) {
  const struct {
    std::string_view pattern;
    std::string_view subject;
  } cases[] = {
      {"b+", "aabbbc"},
      {"(?<=x)y", "yxy"},
      {"\\w+://\\S+", "see https://example.com/a now"},
      {"\xC3\xA9+", "caf\xC3\xA9\xC3\xA9!"},
      {"z*", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Regex regex = *Regex::compile(c.pattern);
    const auto expected = testing::firstMatch(c.pattern, c.subject);
    ASSERT_TRUE(expected);
    EXPECT_EQ(regex.search(c.subject, 0, generous), (Regex::Match{expected->first, expected->second}));
  }
}

TEST(OniRegex, SearchesFromAnOffsetWithTheTextBeforeItForLookBehind) {
  const Regex regex = *Regex::compile("(?<!a)b");
  EXPECT_EQ(regex.search("abxb", 0, generous), (Regex::Match{3, 4}));
  // From offset 1, "b" follows "a" all the same.
  EXPECT_EQ(regex.search("abxb", 1, generous), (Regex::Match{3, 4}));
  EXPECT_EQ(regex.search("abxb", 4, generous).error(), Error::Mismatch);
}

// A pattern that backtracks exponentially stops at the limit instead of
// running on; the same search with room to spare ends without a match.
TEST(OniRegex, StopsASearchAtItsRetryLimit) {
  const Regex regex = *Regex::compile("^(a|aa)*$");
  const std::string subject = std::string(30, 'a') + "b";
  EXPECT_EQ(regex.search(subject, 0, 100'000).error(), Error::RetryLimitInSearchOver);
  const std::string short_subject = std::string(10, 'a') + "b";
  EXPECT_EQ(regex.search(short_subject, 0, generous).error(), Error::Mismatch);
}

TEST(OniRegex, MovesOwnership) {
  Regex first = *Regex::compile("x");
  Regex second = std::move(first);
  EXPECT_EQ(second.search("ax", 0, generous), (Regex::Match{1, 2}));
  first = std::move(second);
  EXPECT_EQ(first.search("xa", 0, generous), (Regex::Match{0, 1}));
}

}  // namespace

}  // namespace nimbrel::oni

namespace {

// Where the process finds a function of this name first.
std::string libraryDefining(const char* name) {
  Dl_info info{};
  void* symbol = dlsym(RTLD_DEFAULT, name);
  if (symbol == nullptr || dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
}

TEST(OniRegexLinking, ThePosixRegexNamesStayTheCLibrarys) {
  for (const char* name : {"regcomp", "regexec", "regfree"}) {
    // The C library's, or a sanitizer's interceptor in the program that calls it.
    EXPECT_THAT(libraryDefining(name), testing::Not(testing::HasSubstr("libonig"))) << name;
  }
}

}  // namespace
