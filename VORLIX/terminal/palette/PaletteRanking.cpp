/*
 * Turns the typed text into the palette's list. filteredOptions sends a blank query to
 * emptyQueryOptions; otherwise it puts the dynamic options ahead of what rankedOptions returns.
 * There each option takes the best of its title, subtitle and colour matches, and only a match
 * above zero receives boosts. Fields are scored as bytes, as code points or as general character
 * keys, whichever is the simplest form that fits both sides, and the three ways have to agree.
 */
#include "terminal/palette/PaletteRanking.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/AsciiText.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "terminal/palette/FuzzyMatch.h"
#include "terminal/palette/MatchCharacters.h"

namespace vorlix {

namespace {

// A prefix could reach 0.6 + 0.25 + 0.15 = 1.0, so the ceiling keeps every partial match below the
// 1.0 of equality. The boosts are added later and may lift a final score above 1.
constexpr double substringBase = 0.6;
constexpr double substringCoverage = 0.25;
constexpr double prefixBonus = 0.15;
constexpr double substringCeiling = 0.95;
constexpr double activityBoost = 0.12;
constexpr double colorReach = 1.5;
constexpr std::size_t usageRecentsLimit = 5;

// "new" inside "renew" gives 0.6 + 0.25 * 3 / 5 = 0.75. The field length must not be zero;
// fieldScore turns empty fields away first.
double substringScore(std::size_t queryLength, std::size_t fieldLength, bool atStart) {
  const double score = substringBase + substringCoverage * static_cast<double>(queryLength) /
                                           static_cast<double>(fieldLength) + (atStart ? prefixBonus : 0);
  return std::min(score, substringCeiling);
}

// The lower-cased query, keyed once for every field it is scored against.
struct PreparedQuery {
  // Holds a view of the text, so the string behind it must outlive this object.
  explicit PreparedQuery(std::string_view text)
      : text(text),
        oneCharacterPerByte(isOneCharacterPerByte(text)),
        hasCodePointCharacters(codePointCharacters(text, codePoints)),
        keys(matchCharacters(text).keys) {}

  std::string_view text;
  bool oneCharacterPerByte;
  // Must stay declared before hasCodePointCharacters, whose initializer fills it: members are
  // initialized in declaration order.
  std::u32string codePoints;
  bool hasCodePointCharacters;
  std::vector<std::string> keys;
};

// The rules over a field and a query whose every element is a character.
template <class Char>
double characterFieldScore(std::basic_string_view<Char> query, std::basic_string_view<Char> field) {
  // Equality goes first because find would also hit at 0 and the ceiling would hold the score at
  // 0.95.
  if (field == query) return 1.0;
  const std::size_t found = field.find(query);
  if (found != std::basic_string_view<Char>::npos) return substringScore(query.size(), field.size(), found == 0);
  // Initials that spell the query are an in-order subsequence too: without
  // one, the initials walk can be skipped.
  const std::optional<double> subsequence = FuzzyMatch::byElement::subsequenceScore(query, field);
  if (!subsequence) return 0;
  // Initials win over the subsequence score when both exist: "nw" against "new window" scores as
  // initials.
  return FuzzyMatch::byElement::wordInitialsScore(query, field).value_or(*subsequence);
}

double fieldScore(const PreparedQuery& query, std::string_view field) {
  if (field.empty()) return 0;
  // Both sides must qualify, since lengths and positions are counted in bytes here.
  if (query.oneCharacterPerByte && isOneCharacterPerByte(field)) return characterFieldScore(query.text, field);
  // Kept from field to field: most fields that get here are of this kind.
  thread_local std::u32string fieldCodePoints;
  if (query.hasCodePointCharacters && codePointCharacters(field, fieldCodePoints)) {
    return characterFieldScore(std::u32string_view(query.codePoints), std::u32string_view(fieldCodePoints));
  }
  // Comparing keys lets one character written in two ways match, such as a composed é and an e
  // with a combining accent.
  const std::vector<std::string> characters = matchCharacters(field).keys;
  if (characters == query.keys) return 1.0;
  if (const std::optional<std::size_t> found = findCharacters(characters, query.keys)) {
    return substringScore(query.keys.size(), characters.size(), *found == 0);
  }
  if (const std::optional<double> score = FuzzyMatch::general::wordInitialsScore(query.keys, field)) return *score;
  return FuzzyMatch::general::subsequenceScore(query.keys, characters).value_or(0);
}

// Similarity weighted by how the eye tells the channels apart; 0 beyond reach.
double colorSimilarity(const Rgba& a, const Rgba& b) {
  const double red = a.red - b.red;
  const double green = a.green - b.green;
  const double blue = a.blue - b.blue;
  // Pure red against pure blue is sqrt(2 + 3), about 2.24, and so beyond the reach of 1.5.
  const double distance = std::sqrt(2 * red * red + 4 * green * green + 3 * blue * blue);
  return distance < colorReach ? 1 - distance / colorReach : 0;
}

// A name counts anywhere in the query, inside a longer word too: "shared" names red. Only the
// names are lower-cased here, so the query must arrive lower-cased.
std::vector<Rgba> colorsNamedIn(std::string_view query, std::span<const NamedColor> colors) {
  std::vector<Rgba> named;
  for (const NamedColor& color : colors) {
    if (query.find(asciiLowercased(color.name)) != std::string_view::npos) named.push_back(color.color);
  }
  return named;
}

// One hit is enough and further ones add nothing, as the caller adds a fixed boost. Words match
// inside longer ones: "pr" fits "approve".
bool fitsActivity(const CommandOption& option, const std::vector<std::string>& words) {
  return std::ranges::any_of(words, [&option](const std::string& word) {
    return option.loweredTitle().find(word) != std::string::npos ||
           (!option.loweredSubtitle().empty() && option.loweredSubtitle().find(word) != std::string::npos);
  });
}

// Takes the maximum, not a sum, so matching in both title and subtitle earns no more than the
// better of the two.
double matchScore(const CommandOption& option, const PreparedQuery& query, const std::vector<Rgba>& queryColors) {
  double match = std::max(fieldScore(query, option.loweredTitle()), fieldScore(query, option.loweredSubtitle()));
  if (option.leadingColor()) {
    for (const Rgba& color : queryColors) match = std::max(match, colorSimilarity(*option.leadingColor(), color));
  }
  return match;
}

}  // namespace

double paletteFieldScore(std::string_view loweredQuery, std::string_view loweredField) {
  return fieldScore(PreparedQuery(loweredQuery), loweredField);
}

std::vector<RankedOption> rankedOptions(const PaletteRankingInput& input) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(input.rawQuery);
  if (!trimmed) return {};
  // The prepared query views this string, so it has to live until the loop is done.
  const std::string lowered = lowercased(*trimmed);
  const PreparedQuery query(lowered);
  const std::vector<Rgba> queryColors = colorsNamedIn(lowered, input.colors);
  std::vector<RankedOption> ranked;
  for (const CommandOption& option : input.options) {
    const double match = matchScore(option, query, queryColors);
    // Skipped before the boosts, or a command run often would be listed for a query it does not
    // match.
    if (match <= 0) continue;
    const double usage = input.usage != nullptr ? commandUsageBoost(*input.usage, option.commandID(), input.now) : 0;
    const double activity = fitsActivity(option, input.activityWords) ? activityBoost : 0;
    ranked.push_back({option, match + (usage + activity)});
  }
  // Stable, so that equal scores keep the catalogue's order.
  std::ranges::stable_sort(ranked, std::ranges::greater{}, &RankedOption::score);
  return ranked;
}

std::vector<CommandOption> filteredOptions(const PaletteRankingInput& input) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(input.rawQuery);
  if (!trimmed) return emptyQueryOptions(input);
  std::vector<CommandOption> shown;
  // Gets the trimmed text with its case kept; only the ranking lower-cases it.
  if (input.dynamicOptions) shown = input.dynamicOptions(*trimmed);
  std::vector<RankedOption> ranked = rankedOptions(input);
  shown.reserve(shown.size() + ranked.size());
  for (RankedOption& entry : ranked) shown.push_back(std::move(entry.option));
  return shown;
}

std::vector<CommandOption> emptyQueryOptions(const PaletteRankingInput& input) {
  // byCommand points into this copy, so it must not change while the recents are looked up.
  const std::vector<CommandOption> catalogue(input.options.begin(), input.options.end());
  std::vector<std::string> recents;
  // A given list wins even when empty, which then leaves the catalogue's order as it is.
  if (input.recentCommandIDs) {
    recents = *input.recentCommandIDs;
  } else if (input.usage != nullptr) {
    recents = mostRecentCommandIDs(*input.usage, usageRecentsLimit);
  }
  if (recents.empty()) return catalogue;
  // The first option of a command stands for it.
  std::unordered_map<std::string_view, const CommandOption*> byCommand;
  for (const CommandOption& option : catalogue) {
    if (option.commandID()) byCommand.try_emplace(*option.commandID(), &option);
  }
  std::vector<CommandOption> shown;
  // Holds whole options, not command ids: a second option of the same command with another title
  // stays in the rest of the list.
  std::unordered_set<CommandOption> front;
  for (const std::string& commandID : recents) {
    const auto found = byCommand.find(commandID);
    if (found == byCommand.end()) continue;
    // A command named twice among the recents is listed once.
    if (front.insert(*found->second).second) shown.push_back(*found->second);
  }
  // None of the recents has an option any more.
  if (shown.empty()) return catalogue;
  for (const CommandOption& option : catalogue) {
    if (!front.contains(option)) shown.push_back(option);
  }
  return shown;
}

std::optional<CommandOption> selectedOption(const PaletteRankingInput& input, std::span<const CommandOption> shown) {
  if (!input.selectedIndex || shown.empty()) return std::nullopt;
  // The empty check above must come first: size() - 1 of an empty span would wrap to the largest
  // size_t.
  return shown[std::min(*input.selectedIndex, shown.size() - 1)];
}

}  // namespace vorlix
