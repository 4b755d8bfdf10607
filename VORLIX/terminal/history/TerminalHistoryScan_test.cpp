#include "terminal/history/TerminalHistoryScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

using Found = std::vector<std::pair<std::int64_t, std::string>>;

Found linesFound(std::string_view query, bool regex, std::string_view text) {
  std::expected<HistoryLineTester, std::string> tester = HistoryLineTester::make(query, regex);
  EXPECT_TRUE(tester) << query;
  Found found;
  if (!tester) return found;
  tester->run(text, 0, 1, [&found](std::int64_t line, std::string_view matched) {
    found.emplace_back(line, std::string(matched));
    return true;
  });
  return found;
}

// An expression that begins with a literal passes over the lines that
// cannot match; in a group, the same expression tests every line. Both
// must find the same lines, over text full of the characters whose case
// folding holds ASCII (sharp s, long s, KELVIN SIGN, dotted I, ligatures,
// h with line below) and of others that do not.
TEST(HistoryLineTester, AnExpressionsLeadingLiteralSkipsOnlyLinesThatCannotMatch) {
  const std::vector<std::string> pieces = {"err", "ERROR", "or", " ", "42", "ss", "\u00DF", "\u1E9E", "\u017F",
                                           "t",   "\u212A", "k",  "\u0130", "i", "\uFB00", "\uFB05", "f",
                                           "\u1E96", "h",   "\u01F0", "j",  "\u00FC", "\u65E5", "\u0131",
                                           "\u212B", "a",   "\u00C9", "e"};
  std::mt19937 random(20261230);
  std::string text;
  for (int line = 0; line < 3000; ++line) {
    for (int count = static_cast<int>(random() % 9); count > 0; --count) text += pieces[random() % pieces.size()];
    text += '\n';
  }
  const char* const patterns[] = {"err(or)? [0-9]+", "ss", "st", "k", "ki", "i", "ff", "fst", "h", "j[a-z]?",
                                  "^ss", "a\u00DF", "ERR", "e.r", "\u00C9"};
  for (const char* pattern : patterns) {
    const Found prefiltered = linesFound(pattern, true, text);
    EXPECT_EQ(prefiltered, linesFound(std::string("(?:") + pattern + ")", true, text)) << pattern;
    EXPECT_FALSE(prefiltered.empty()) << pattern;
  }
}

}  // namespace
}  // namespace vorlix
