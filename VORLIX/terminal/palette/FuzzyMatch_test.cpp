#include "terminal/palette/FuzzyMatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/palette/MatchCharacters.h"

namespace vorlix {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAreArray;
using ::testing::Optional;

constexpr std::string_view precomposedE = "\u00e9";
constexpr std::string_view decomposedE = "e\u0301";

TEST(FuzzyMatchInitials, SpellsTheFirstCharactersOfWordsInOrder) {
  const struct {
    std::string query;
    std::string candidate;
    std::optional<double> score;
  } cases[] = {
      {"nw", "new window", 0.60},
      {"nw", "new-window", 0.60},
      {"nw", "new/window", 0.60},
      {"nw", "new_window", 0.60},
      {"nw", "new:window", 0.60},
      {"nw", "new.window", 0.60},
      {"nw", "  new \n window  ", 0.60},
      {"nw", "new\u00a0window", 0.60},
      {"ow", "open new window", 0.60},
      {"nwx", "new window", std::nullopt},
      {"wn", "new window", std::nullopt},
      {"ni", "new window", std::nullopt},
      {"ne", "new window", std::nullopt},
      {"Nw", "new window", std::nullopt},
      {"n", "", std::nullopt},
      {"", "new window", std::nullopt},
      {"n+w", "n+w", std::nullopt},
      {std::string(precomposedE) + "w", std::string(decomposedE) + "cran window", 0.60},
      {std::string(decomposedE) + "w", std::string(precomposedE) + "cran-window", 0.60},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FuzzyMatch::wordInitialsScore(row.query, row.candidate), row.score)
        << "'" << row.query << "' in '" << row.candidate << "'";
  }
}

TEST(FuzzyMatchSubsequence, ScoresInOrderMatchesLessTheGapsWithinBounds) {
  const struct {
    std::string query;
    std::string candidate;
    std::optional<double> score;
  } cases[] = {
      // Matched at the first and fifth of seven characters.
      {"ab", "axxxbyy", 0.25 + 0.2 * 2 / 7 - 0.02 * 3},
      {"ab", "ab", 0.45},
      {"abc", "abc", 0.45},
      // Characters before the first match cost nothing.
      {"b", "aab", 0.25 + 0.2 / 3},
      // However long the gaps, never below 0.05.
      {"az", "a" + std::string(40, 'x') + "z", 0.05},
      {"", "abc", 0.25},
      {"abc", "ab", std::nullopt},
      {"ba", "ab", std::nullopt},
      {"A", "abc", std::nullopt},
      {precomposedE.data(), "cafe\u0301", 0.25 + 0.2 / 4},
      // A cluster of several code points is one character.
      {"o", "\U0001F44D\U0001F3FD o", 0.25 + 0.2 / 3},
  };
  for (const auto& row : cases) {
    const std::optional<double> score = FuzzyMatch::subsequenceScore(row.query, row.candidate);
    if (!row.score) {
      EXPECT_EQ(score, std::nullopt) << "'" << row.query << "' in '" << row.candidate << "'";
      continue;
    }
    EXPECT_THAT(score, Optional(DoubleNear(*row.score, 1e-12))) << "'" << row.query << "' in '" << row.candidate << "'";
  }
  EXPECT_THAT(FuzzyMatch::subsequenceScore("ab", "axxxbyy"), Optional(DoubleNear(0.247, 0.0005)));
}

TEST(FuzzyMatchHighlight, MarksASubstringInAnyCaseElseSpaceSeparatedInitials) {
  const struct {
    std::string query;
    std::string candidate;
    std::optional<std::vector<std::size_t>> positions;
  } cases[] = {
      {"WIN", "New Window", std::vector<std::size_t>{4, 5, 6}},
      {"new", "renew NEW", std::vector<std::size_t>{2, 3, 4}},
      {"nw", "New Window", std::vector<std::size_t>{0, 4}},
      {"ot", "open\tnew  tab", std::vector<std::size_t>{0, 10}},
      // Initials after punctuation score, but are not highlighted.
      {"nw", "new-window", std::nullopt},
      // Gapped matches are not highlighted.
      {"nwd", "new window", std::nullopt},
      {"", "new window", std::nullopt},
      {"x", "", std::nullopt},
      {"ok", "\U0001F44D\U0001F3FD ok", std::vector<std::size_t>{2, 3}},
      // A plain "e" is not an accented one.
      {"be", "\U0001F44D\U0001F3FD bar e\u0301t\u00e9", std::nullopt},
      {"\u00c9", "Cafe\u0301 bar", std::vector<std::size_t>{3}},
      {"b\u00c9", "\U0001F44D\U0001F3FD bar e\u0301t\u00e9", std::vector<std::size_t>{2, 6}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FuzzyMatch::matchedIndices(row.query, row.candidate), row.positions)
        << "'" << row.query << "' in '" << row.candidate << "'";
  }
}

void expectScoresAsTheGeneralRules(const std::string& query, const std::string& candidate) {
  EXPECT_EQ(FuzzyMatch::wordInitialsScore(query, candidate), FuzzyMatch::general::wordInitialsScore(query, candidate))
      << "'" << query << "' in '" << candidate << "'";
  EXPECT_EQ(FuzzyMatch::subsequenceScore(query, candidate), FuzzyMatch::general::subsequenceScore(query, candidate))
      << "'" << query << "' in '" << candidate << "'";
}

// The byte-wise road for ASCII must give what the general rules give.
TEST(FuzzyMatchAsciiRoad, AgreesWithTheGeneralRulesOnRandomAscii) {
  std::mt19937 random(20240501);
  const std::string alphabet = "abcABC xyz-_/:.,!?$+<=>^`|~\t\n\r\x01\x1c\x7f" "09";
  const auto text = [&](std::size_t most) {
    std::string made(std::uniform_int_distribution<std::size_t>(0, most)(random), ' ');
    for (char& byte : made) byte = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return made;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::string candidate = text(24);
    std::string query = text(4);
    // Often a query made of the candidate's own characters, so that matches happen.
    if (round % 2 == 0 && !candidate.empty()) {
      query.clear();
      for (std::size_t at = 0; at < candidate.size(); at += 1 + random() % 6) query += candidate[at];
    }
    expectScoresAsTheGeneralRules(query, candidate);
    EXPECT_EQ(FuzzyMatch::matchedIndices(query, candidate), FuzzyMatch::general::matchedIndices(query, candidate))
        << "'" << query << "' in '" << candidate << "'";
  }
}

// The code-point road (code points that are characters of their own) must
// give what the general rules give over ICU's characters; text that does
// not qualify takes the general road, so both answers agree throughout.
TEST(FuzzyMatchCodePointRoad, AgreesWithTheGeneralRulesOnRandomText) {
  std::mt19937 random(20261230);
  // Letters that qualify, a few that do not (a combining mark, a Hangul
  // syllable, a regional indicator, CR, an unnormalised Angstrom sign), and
  // separators.
  const std::vector<std::string> pieces = {"a", "b", "\u00e9", "\u00fc", "\u65e5", "\u672c", "\u00e6", "\u00f8",
                                           "\U0001F600", " ", "-", "\u3001", "\u00a0", "\u0301", "\uAC00",
                                           "\U0001F1EB", "\r", "\u212B", "\u2028", "."};
  const auto text = [&](std::size_t most) {
    std::string made;
    for (std::size_t count = std::uniform_int_distribution<std::size_t>(0, most)(random); count > 0; --count) {
      made += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    return made;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::string candidate = text(16);
    std::string query = text(3);
    if (round % 2 == 0) {
      const std::vector<std::string_view> characters = matchCharacters(candidate).shown;
      query.clear();
      for (std::size_t at = 0; at < characters.size(); at += 1 + random() % 4) query += characters[at];
    }
    expectScoresAsTheGeneralRules(query, candidate);
  }
}

}  // namespace
}  // namespace vorlix
