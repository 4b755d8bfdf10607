/*
 * Pins down where textLines() cuts and what trimmedQuery() removes, with one table of cases for
 * each. The cases include multi-byte separators, cut-off sequences and characters that look like
 * blanks but are not.
 */
#include "terminal/search/SearchText.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Lines = std::vector<std::string_view>;

TEST(SearchText, LinesEndAtEveryTerminatorAndATrailingOneAddsNoLine) {
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
  };
  // The ellipsis is E2 80 A6 and the line separator E2 80 A8, so only the third byte tells them
  // apart. The literals with lone lead bytes are written in pieces because a following "b" or "c"
  // would be read as another hex digit of the escape.
  const std::vector<Case> cases = {
      {"empty text", "", {}},
      {"no terminator", "one", {"one"}},
      {"line feed", "a\nb", {"a", "b"}},
      {"carriage return", "a\rb", {"a", "b"}},
      {"CR LF counts once", "a\r\nb", {"a", "b"}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"next line", "a\u0085b", {"a", "b"}},
      {"line separator", "a\u2028b", {"a", "b"}},
      {"paragraph separator", "a\u2029b", {"a", "b"}},
      {"trailing terminator", "a\nb\n", {"a", "b"}},
      {"trailing CR LF", "a\r\n", {"a"}},
      {"blank lines between", "a\n\n\nb", {"a", "", "", "b"}},
      {"only a terminator", "\n", {""}},
      {"other separators stay in the line", "a\vb\fc\u001cd", {"a\vb\fc\u001cd"}},
      {"a lone lead byte stays", "a\xC2" "b\xE2\x80" "c", {"a\xC2" "b\xE2\x80" "c"}},
      {"the ellipsis shares the line separator's lead bytes", "a\u2026b", {"a\u2026b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(textLines(c.text), c.lines) << c.name;
}

TEST(SearchText, QueriesLoseTheUnicodeBlanksAroundThemOnly) {
  struct Case {
    std::string query;
    std::string_view trimmed;
  };
  // The query with U+00A0, U+2003, U+3000 and U+2028 needs trimming by code point, as each of them
  // takes more than one byte.
  const std::vector<Case> cases = {
      {"  word \n", "word"},
      {"   ", ""},
      {"", ""},
      {"\t\r\n", ""},
      {"two  words", "two  words"},
      {" inner\tblank ", "inner\tblank"},
      {"\u00A0\u2003word\u3000\u2028", "word"},
      {"\u0085x\u2029", "x"},
      {"\u200Bword", "\u200Bword"},  // a zero-width space is no white space
  };
  for (const Case& c : cases) EXPECT_EQ(trimmedQuery(c.query), c.trimmed) << c.query;
}

}  // namespace
}  // namespace vorlix
