/*
 * Checks token detection, the choice of the best token and the trimming of the screen with tables
 * of short texts and exact results. Each case carries a name that is printed on failure, as one
 * test runs many cases.
 */
#include "terminal/intel/TokenDetection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Tokens = std::vector<DetectedToken>;

// The two numbers of a token are its start and length in UTF-16 units. In the case with the emoji,
// "é" takes one unit, the emoji two and the space one, so /tmp/x starts at 4.
TEST(TokenDetection, FindsTypedTokensWithoutOverlap) {
  const struct {
    const char* name;
    std::string text;
    Tokens tokens;
  } cases[] = {
      {"an address swallows its path and hash",
       "see https://example.com/src/app/deadbeef12/file.c now",
       {{TokenKind::url, "https://example.com/src/app/deadbeef12/file.c", 4, 45}}},
      {"a final full stop and comma are left out",
       "go to http://a.io/x. or https://b.io/y, then",
       {{TokenKind::url, "http://a.io/x", 6, 13}, {TokenKind::url, "https://b.io/y", 24, 14}}},
      {"a closing parenthesis ends the address",
       "(docs at https://c.io/page) more",
       {{TokenKind::url, "https://c.io/page", 9, 17}}},
      {"a path keeps its line and column",
       "error in src/app.c:12:5: oops",
       {{TokenKind::filePath, "src/app.c:12:5", 9, 14}}},
      {"a path from the root or home",
       "cat /etc/hosts ~/notes/todo.md",
       {{TokenKind::filePath, "/etc/hosts", 4, 10}, {TokenKind::filePath, "~/notes/todo.md", 15, 15}}},
      {"a Windows path with a drive letter",
       R"(open C:\Users\me\a.txt:3)",
       {{TokenKind::filePath, R"(C:\Users\me\a.txt:3)", 5, 19}}},
      {"seven lower-case hex digits are a hash", "commit abc1234 merged", {{TokenKind::gitHash, "abc1234", 7, 7}}},
      {"six digits are not", "commit abc123 merged", {}},
      {"upper case is not", "commit ABC1234 merged", {}},
      {"four dotted numbers are an address, unchecked",
       "version 999.1.22.300 here",
       {{TokenKind::ipv4, "999.1.22.300", 8, 12}}},
      {"a number of four digits in a group is not", "1234.1.1.1", {}},
      {"a path without a slash is dropped", "file.txt and a.b.c", {}},
      {"the longer candidate at one start wins: a path over a hash",
       "deadbeef/readme.md",
       {{TokenKind::filePath, "deadbeef/readme.md", 0, 18}}},
      {"ranges count UTF-16 code units",
       "é😀 /tmp/x",
       {{TokenKind::filePath, "/tmp/x", 4, 6}}},
      {"nothing in empty text", "", {}},
  };
  for (const auto& testCase : cases) {
    // Compares whole lists, so an extra token, a wrong order or a shifted range fails too.
    EXPECT_EQ(detectTokens(testCase.text), testCase.tokens) << testCase.name;
  }
}

TEST(TokenDetection, BestTokenFollowsKindPriorityThenLength) {
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> best;
  } cases[] = {
      {"an address over everything", "abc1234 src/a/b.c https://x.io 10.0.0.1", "https://x.io"},
      {"the longest path without an address", "abc1234 src/a.c lib/long/name.c a/b", "lib/long/name.c"},
      {"the first of equally long paths", "a/b.c c/d.c", "a/b.c"},
      {"a hash before an address of numbers", "10.0.0.1 abc1234", "abc1234"},
      {"an IPv4 address alone", "ping 10.0.0.1", "10.0.0.1"},
      {"nothing to copy", "just words here", std::nullopt},
  };
  for (const auto& testCase : cases) {
    const std::optional<DetectedToken> best = bestCopyToken(testCase.text);
    // Reduces the token to its text, so that finding nothing can be compared with an empty
    // optional.
    EXPECT_EQ(best ? std::optional<std::string>(best->text) : std::nullopt, testCase.best) << testCase.name;
  }
}

TEST(TokenDetection, LastVisibleLinesAreTheLastThreeNonEmptyOnes) {
  // Trimming takes the blanks before "one" and after "four"; four non-empty lines remain, and the
  // first is dropped.
  EXPECT_EQ(lastVisibleLines("\n  one\ntwo\n\nthree\nfour  \n\n"), "two\nthree\nfour");
  EXPECT_EQ(lastVisibleLines("only\n"), "only");
  EXPECT_EQ(lastVisibleLines(" \n\n "), "");
}

}  // namespace
}  // namespace vorlix
