/*
 * Pins down the text rule of the chat search, first for preparing a query and then for matching it
 * against stored text. Each row of the table goes through both functions as a real search does,
 * and its reason appears in the trace when it fails.
 */
#include <gtest/gtest.h>

#include "agent/store/AgentSessionSearchText.h"

namespace vorlix {
namespace {

TEST(AgentSessionSearchText, ABlankQueryIsNone) {
  // The last entry holds an em space, a no-break space and a line separator, so trimming has to
  // know Unicode's white space and not just ASCII's.
  for (const char* blank : {"", "   ", " \n\t\r\n ", "\u2003\u00a0\u2028"}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(preparedSearchQuery(blank), std::nullopt);
  }
  // Only the ends are trimmed; the space between the words stays part of the query.
  EXPECT_EQ(preparedSearchQuery("\n  Deploy Plan \t"), "deploy plan");
}

// Python's str.lower(), which is Unicode's full mapping without a locale,
// agrees with every row.
TEST(AgentSessionSearchText, CaseGoesAwayAccentsAndWidthsStay) {
  const struct {
    const char* query;
    const char* text;
    bool found;
    const char* why;
  } rows[] = {
      {"PLAN", "the deploy plan", true, "capitals find small letters"},
      {"plan", "THE DEPLOY PLAN", true, "and back"},
      {"cafe", "Café notes", false, "no accent does not find an accented letter"},
      {"café", "cafe notes", false, "nor the other way"},
      {"cafe\u0301", "CAF\u00c9 notes", true, "a decomposed letter finds its precomposed capital"},
      {"caf\u00e9", "CAFE\u0301", true, "and the precomposed one the decomposed"},
      {"plan", "\uff30\uff2c\uff21\uff2e", false, "full-width letters are other letters"},
      {"\u0130stanbul", "i\u0307stanbul", true, "dotted capital I lowers to i and a combining dot"},
      {"istanbul", "\u0130STANBUL", false, "so a plain i does not find it"},
      {"\u1e9e", "stra\u00dfe", true, "capital sharp s lowers to sharp s"},
      {"ss", "STRA\u1e9eE", false, "and does not become ss"},
      {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2", true, "a word's last sigma lowers to final sigma"},
      {"\u03bf\u03b4\u03bf\u03c3", "\u039f\u0394\u039f\u03a3", false, "so medial sigma does not find it"},
      {"\u03a3", "\u039f\u0394\u039f\u03a3", false, "a lone capital sigma is a medial one"},
      {"\u03c3\u03b1", "\u039f\u0394\u039f\u03a3\u0391", true, "sigma inside a word stays medial"},
      {"K", "\u212a", true, "the Kelvin sign lowers to k"},
      {"a b", "A  B", false, "white space inside the query counts"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    // The query has to be prepared first, because searchTextMatches lowers only the text: a raw
    // "PLAN" would not be found in "the deploy plan".
    const std::optional<std::string> prepared = preparedSearchQuery(row.query);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(searchTextMatches(row.text, *prepared), row.found);
  }
}

}  // namespace
}  // namespace vorlix
