/*
 * Checks the palette's scoring and list order against numbers worked out by hand and against a
 * plain restatement of the general rules. The first tests score single fields and a random
 * catalogue; the later ones go through filteredOptions, rankedOptions and emptyQueryOptions for
 * boosts, colours, dynamic options and recents, and end with the selection. Inputs are built in
 * place, and fields left out keep their defaults, the named colours among them.
 */
#include "terminal/palette/PaletteRanking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "terminal/palette/FuzzyMatch.h"
#include "terminal/palette/MatchCharacters.h"

namespace vorlix {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A fixed time, so that a lastUsed equal to it means used this very moment and the boosts do not
// depend on the real clock.
const Date now = Date::fromSecondsSinceReferenceDate(800'000'000);

// Only the title is required; without a command id an option can have neither a usage boost nor a
// place among the recents.
CommandOption option(std::string title, std::optional<std::string> commandID = std::nullopt,
                     std::optional<std::string> subtitle = std::nullopt, std::optional<Rgba> color = std::nullopt) {
  return CommandOption({.commandID = std::move(commandID),
                        .title = std::move(title),
                        .subtitle = std::move(subtitle),
                        .leadingColor = color});
}

std::vector<std::string> titles(const std::vector<CommandOption>& options) {
  std::vector<std::string> shown;
  for (const CommandOption& each : options) shown.push_back(each.title());
  return shown;
}

// An option that is not listed reads as 0, which cannot be mistaken for a listed one, since
// rankedOptions drops matches of 0.
double scoreOf(const PaletteRankingInput& input, std::string_view title) {
  for (const RankedOption& ranked : rankedOptions(input)) {
    if (ranked.option.title() == title) return ranked.score;
  }
  return 0;
}

TEST(PaletteFieldScore, GradesEqualitySubstringsInitialsAndGaps) {
  // "new" covers 3 of the 10 characters of "new window" and starts it: 0.6 + 0.075 + 0.15 = 0.825.
  // "opens" lands on the ceiling exactly: 0.6 + 0.25 * 4 / 5 + 0.15 = 0.95. In the decomposed
  // "grün" the ü is the third of four characters, not of five code points, hence 0.25 / 4. The
  // last row spells the same three characters in opposite forms and counts as equal.
  const struct {
    std::string query;
    std::string field;
    double score;
  } cases[] = {
      {"new", "new", 1.0},
      {"new", "new window", 0.825},
      {"new", "renew", 0.75},
      {"open", "opener", 0.6 + 0.25 * 4 / 6 + 0.15},
      // A prefix covering 80 % or more of the field is capped.
      {"open", "opens", 0.95},
      {"nw", "new window", 0.60},
      {"nw", "new-window", 0.60},
      // Greedy: n, the w of "new", then d, five characters skipped.
      {"nwd", "new window", 0.25 + 0.2 * 3 / 10 - 0.02 * 5},
      {"xyz", "new window", 0},
      {"new", "", 0},
      {"\u00fc", "gru\u0308n", 0.6 + 0.25 / 4},
      {"e\u0301t\u00e9", "\u00e9te\u0301", 1.0},
  };
  for (const auto& row : cases) {
    // The tolerance only absorbs rounding, as the expected sums may be added in another order than
    // the code adds them.
    EXPECT_THAT(paletteFieldScore(row.query, row.field), DoubleNear(row.score, 1e-12))
        << "'" << row.query << "' against '" << row.field << "'";
  }
  // The exact value is 0.91666..., checked here as the rounded figure.
  EXPECT_THAT(paletteFieldScore("open", "opener"), DoubleNear(0.917, 0.0005));
}

// The field score as the rules give it over ICU's characters and keys,
// without the roads for ASCII and for code points that are characters.
double generalFieldScore(std::string_view query, std::string_view field) {
  if (field.empty()) return 0;
  const std::vector<std::string> wanted = matchCharacters(query).keys;
  const std::vector<std::string> characters = matchCharacters(field).keys;
  if (characters == wanted) return 1.0;
  if (const std::optional<std::size_t> found = findCharacters(characters, wanted)) {
    return std::min(0.6 + 0.25 * static_cast<double>(wanted.size()) / static_cast<double>(characters.size()) +
                        (*found == 0 ? 0.15 : 0),
                    0.95);
  }
  if (const std::optional<double> score = FuzzyMatch::general::wordInitialsScore(wanted, field)) return *score;
  return FuzzyMatch::general::subsequenceScore(wanted, characters).value_or(0);
}

// Random lowered titles and queries cut from them, ASCII and not, some of
// whose characters join or change under NFC: every score as the general
// rules give it, and the ranking their stable order.
TEST(PaletteRanking, RanksRandomCataloguesAsTheGeneralRulesScoreThem) {
  // The fixed seed makes the generator draw the same numbers on every run.
  std::mt19937 random(20261230);
  // Mixes pieces for all three ways of scoring: plain ASCII, single code points such as ü, and an
  // e with a combining accent, which equals the composed é also in the list.
  const std::vector<std::string> pieces = {"new", "win", "dow", "tab", " ", "-", ":", "\u00fc", "\u00e9", "\u65e5",
                                           "e\u0301", "\u00e6r\u00f8", "\U0001F600", "\r", "n", "w", "12"};
  // Joins one to `most` pieces, each drawn independently, so repeats occur.
  const auto text = [&](std::size_t most) {
    std::string made;
    for (std::size_t count = 1 + random() % most; count > 0; --count) made += pieces[random() % pieces.size()];
    return made;
  };
  std::vector<CommandOption> catalogue;
  for (int index = 0; index < 400; ++index) {
    // Every fifth option has a subtitle, 80 of the 400, so the better of two fields is tested too.
    catalogue.push_back(index % 5 == 0 ? option(text(6), std::nullopt, text(4)) : option(text(8)));
  }
  for (int round = 0; round < 60; ++round) {
    const std::string& source = catalogue[random() % catalogue.size()].loweredTitle();
    // These views point into `source`, which has to stay alive while the query is put together.
    const std::vector<std::string_view> characters = matchCharacters(source).shown;
    std::string query;
    // Starts at one of the first three characters and moves on by one to three, so the query is
    // made of whole characters in the title's order: some neighbours, some with gaps.
    for (std::size_t at = random() % 3; at < characters.size(); at += 1 + random() % 3) query += characters[at];
    // As the ranking trims it.
    query.erase(0, query.find_first_not_of(" \r"));
    // With nothing but blanks the string is already empty; find_last_not_of then gives npos, which
    // wraps to 0 when one is added, and erasing from 0 is allowed.
    query.erase(query.find_last_not_of(" \r") + 1);
    // A blank query has no ranking to compare, and a start beyond a short title gives one too.
    if (query.empty()) continue;
    std::vector<std::pair<std::string, double>> expected;
    for (const CommandOption& each : catalogue) {
      const double score = std::max(generalFieldScore(query, each.loweredTitle()),
                                    generalFieldScore(query, each.loweredSubtitle()));
      // Compared without a tolerance: every way of scoring must do the same arithmetic, or the
      // last bit could reorder options that ought to tie. ASSERT ends the test at the first
      // difference.
      ASSERT_EQ(paletteFieldScore(query, each.loweredTitle()), generalFieldScore(query, each.loweredTitle()))
          << "'" << query << "' against '" << each.loweredTitle() << "'";
      if (score > 0) expected.emplace_back(each.title(), score);
    }
    // Stable like the ranking's own sort, since ties are common among such short titles and would
    // otherwise come out in any order.
    std::ranges::stable_sort(expected, std::ranges::greater{}, &std::pair<std::string, double>::second);
    std::vector<std::pair<std::string, double>> ranked;
    // No usage, activity words or colours, so the scores are the bare field matches.
    for (const RankedOption& each : rankedOptions({.options = catalogue, .rawQuery = query, .colors = {}, .now = now})) {
      ranked.emplace_back(each.option.title(), each.score);
    }
    EXPECT_EQ(ranked, expected) << "'" << query << "'";
  }
}

TEST(PaletteRanking, BestFirstWithEqualScoresInCatalogueOrderAndMismatchesLeftOut) {
  // For "new" the fields give New 1.0 before its usage boost, zzz 0.825 through its subtitle and
  // Renew 0.75; the other three do not match.
  const std::vector<CommandOption> options{option("Alpha one"), option("Renew"), option("Alpha two"),
                                           option("zzz", std::nullopt, "New Window"), option("Nothing"),
                                           option("New", "tab:new")};
  const CommandUsageStats usage{{"tab:new", {.count = 8, .lastUsed = now.secondsSinceReferenceDate()}}};
  EXPECT_THAT(titles(filteredOptions({.options = options, .rawQuery = "  NEW ", .usage = &usage, .now = now})),
              ElementsAre("New", "zzz", "Renew"));
  EXPECT_THAT(titles(filteredOptions({.options = options, .rawQuery = "alpha"})),
              ElementsAre("Alpha one", "Alpha two"));
  // Both alpha titles have the same length and so the same score; turning the catalogue round must
  // turn them round too.
  const std::vector<CommandOption> reversed(options.rbegin(), options.rend());
  EXPECT_THAT(titles(filteredOptions({.options = reversed, .rawQuery = "alpha"})),
              ElementsAre("Alpha two", "Alpha one"));
  // The subtitle's match counts as much as a title's.
  EXPECT_DOUBLE_EQ(scoreOf({.options = options, .rawQuery = "new"}, "zzz"), 0.825);
}

TEST(PaletteRanking, AddsTheUsageAndActivityBoostsToAMatchOnly) {
  const std::vector<CommandOption> options{option("New", "tab:new"), option("Git Log", "git:log", "show history"),
                                           option("Close", "tab:close")};
  // Close has far more runs than New, yet its title does not match "new", so its usage must not
  // bring it in.
  const CommandUsageStats usage{{"tab:new", {.count = 8, .lastUsed = now.secondsSinceReferenceDate()}},
                                {"tab:close", {.count = 100, .lastUsed = now.secondsSinceReferenceDate()}}};
  const PaletteRankingInput input{.options = options, .rawQuery = "new", .usage = &usage, .now = now};
  // Equality gives 1.0 and the usage boost of eight runs just now adds 0.15.
  EXPECT_DOUBLE_EQ(scoreOf(input, "New"), 1.15);
  PaletteRankingInput active = input;
  active.activityWords = {"new"};
  // The activity boost comes on top of the usage boost: 1.15 + 0.12.
  EXPECT_DOUBLE_EQ(scoreOf(active, "New"), 1.27);
  // However often it ran, an option that does not match is not listed.
  EXPECT_THAT(titles(filteredOptions(input)), ElementsAre("New"));
  // An activity word in the subtitle counts; no word in either field gives nothing.
  const PaletteRankingInput history{.options = options, .rawQuery = "log", .activityWords = {"history"}};
  // "log" is 3 of the 7 characters of "git log" and not at its start, so there is no prefix bonus;
  // "history" stands only in the subtitle.
  EXPECT_DOUBLE_EQ(scoreOf(history, "Git Log"), 0.6 + 0.25 * 3 / 7 + 0.12);
  const PaletteRankingInput elsewhere{.options = options, .rawQuery = "log", .activityWords = {"npm"}};
  EXPECT_DOUBLE_EQ(scoreOf(elsewhere, "Git Log"), 0.6 + 0.25 * 3 / 7);
}

TEST(PaletteRanking, AColourNameInTheQueryMatchesOptionsByTheirColour) {
  // None of the titles matches "red" as text, not even as a subsequence, so what is listed comes
  // from the colours alone.
  const std::vector<CommandOption> options{option("Tab one", std::nullopt, std::nullopt, Rgba{1, 0.5, 0}),
                                           option("Tab two", std::nullopt, std::nullopt, Rgba{1, 0, 0}),
                                           option("Tab three", std::nullopt, std::nullopt, Rgba{0, 0, 1}),
                                           option("Tab four")};
  const PaletteRankingInput input{.options = options, .rawQuery = "Red"};
  EXPECT_THAT(titles(filteredOptions(input)), ElementsAre("Tab two", "Tab one"));
  EXPECT_DOUBLE_EQ(scoreOf(input, "Tab two"), 1.0);
  // Orange differs from red by 0.5 in green: the distance is sqrt(4 * 0.25) = 1, and 1 - 1 / 1.5 =
  // 1/3. Blue lies beyond the reach and is left out.
  EXPECT_THAT(scoreOf(input, "Tab one"), DoubleNear(1.0 / 3, 1e-12));
  // Without a colour list, names are only text.
  EXPECT_THAT(filteredOptions({.options = options, .rawQuery = "red", .colors = {}}), ::testing::IsEmpty());
}

TEST(PaletteRanking, DynamicOptionsComeFirstUnrankedAndAreNotAskedForABlankQuery) {
  const std::vector<CommandOption> options{option("other"), option("run make")};
  std::vector<std::string> asked;
  // Records each query it is asked for, which shows both the trimming and that a blank query does
  // not call it.
  const auto dynamic = [&asked](std::string_view query) {
    asked.emplace_back(query);
    return std::vector<CommandOption>{option("Run: " + std::string(query))};
  };
  // "other" does not match and is dropped, while the dynamic option is shown without being scored.
  EXPECT_THAT(titles(filteredOptions({.options = options, .dynamicOptions = dynamic, .rawQuery = " run make\n"})),
              ElementsAre("Run: run make", "run make"));
  EXPECT_THAT(asked, ElementsAre("run make"));
  EXPECT_THAT(titles(filteredOptions({.options = options, .dynamicOptions = dynamic, .rawQuery = " \t\n "})),
              ElementsAre("other", "run make"));
  // Still the single entry from before: the blank query went to the catalogue without asking.
  EXPECT_THAT(asked, ElementsAre("run make"));
}

TEST(PaletteRanking, AnEmptyQueryPutsTheRecentsThatHaveAnOptionFirst) {
  const std::vector<CommandOption> options{option("A", "a"), option("B", "b"), option("B again", "b"),
                                           option("C", "c"), option("Plain")};
  // x, y and z have no option but still use up places among the five, which is why b falls out and
  // keeps its catalogue place.
  const CommandUsageStats usage{{"a", {.count = 1, .lastUsed = 5}},  {"b", {.count = 1, .lastUsed = 1}},
                                {"c", {.count = 1, .lastUsed = 7}},  {"x", {.count = 1, .lastUsed = 6}},
                                {"y", {.count = 1, .lastUsed = 4}},  {"z", {.count = 1, .lastUsed = 3}}};
  // The two options of command b show that only the first moves to the front, while "B again"
  // stays with the rest. A list naming only "gone" leaves the catalogue unchanged.
  const struct {
    std::optional<std::vector<std::string>> recents;
    const CommandUsageStats* usage;
    std::vector<std::string> shown;
  } cases[] = {
      // The usage's five most recent: c, x, a, y, z; b is the sixth.
      {std::nullopt, &usage, {"C", "A", "B", "B again", "Plain"}},
      {std::nullopt, nullptr, {"A", "B", "B again", "C", "Plain"}},
      // Given, even empty, the recents win over the usage.
      {std::vector<std::string>{}, &usage, {"A", "B", "B again", "C", "Plain"}},
      {std::vector<std::string>{"b", "gone", "a"}, &usage, {"B", "A", "B again", "C", "Plain"}},
      {std::vector<std::string>{"gone"}, &usage, {"A", "B", "B again", "C", "Plain"}},
      // A command named twice is listed once.
      {std::vector<std::string>{"c", "c"}, nullptr, {"C", "A", "B", "B again", "Plain"}},
  };
  for (const auto& row : cases) {
    const PaletteRankingInput input{.options = options, .recentCommandIDs = row.recents, .usage = row.usage};
    EXPECT_THAT(titles(emptyQueryOptions(input)), ElementsAreArray(row.shown));
    // The raw query is empty by default, so filteredOptions must take the same path and give the
    // same list.
    EXPECT_THAT(titles(filteredOptions(input)), ElementsAreArray(row.shown));
  }
}

TEST(PaletteRanking, SelectsTheOptionAtTheSelectionOrTheLast) {
  const std::vector<CommandOption> shown{option("A"), option("B"), option("C")};
  // Gives "none" for no selection, so that every outcome compares as a plain string.
  const auto selected = [&shown](std::optional<std::size_t> index, std::span<const CommandOption> list) {
    const std::optional<CommandOption> picked = selectedOption({.selectedIndex = index}, list);
    return picked ? picked->title() : std::string("none");
  };
  EXPECT_EQ(selected(1, shown), "B");
  EXPECT_EQ(selected(3, shown), "C");
  // Any index past the end falls back to the last option, however far off it is.
  EXPECT_EQ(selected(99, shown), "C");
  EXPECT_EQ(selected(std::nullopt, shown), "none");
  // An empty list gives nothing, even for index 0.
  EXPECT_EQ(selected(0, {}), "none");
  EXPECT_EQ(*selectedOption({.selectedIndex = 0}, shown), shown[0]);
}

}  // namespace
}  // namespace vorlix
