/*
 * Scores how well a query fits a candidate, either as the initials of its words or as characters
 * scattered through it in order, and finds which characters to point out as matched. The scoring
 * functions try three forms of the text in turn: plain bytes, code points, then the keys of whole
 * characters, taking the first that represents both texts correctly. The helpers that turn counts
 * into scores are shared, so the same counts give the same score in each form.
 */
#include "terminal/palette/FuzzyMatch.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "base/TextCase.h"
#include "base/Utf8.h"
#include "base/UserCharacters.h"
#include "terminal/palette/MatchCharacters.h"

namespace vorlix::FuzzyMatch {

namespace {

constexpr double initialsBase = 0.45;
constexpr double initialsPerCharacter = 0.15;
constexpr double subsequenceBase = 0.25;
constexpr double subsequenceCoverage = 0.2;
constexpr double gapPenalty = 0.02;
constexpr double subsequenceCeiling = 0.5;
constexpr double subsequenceFloor = 0.05;

bool bothOneCharacterPerByte(std::string_view query, std::string_view candidate) {
  return isOneCharacterPerByte(query) && isOneCharacterPerByte(candidate);
}

// Only a complete match scores: two of three initials give nothing. With all matched the ratio is
// 1, so the result is 0.45 + 0.15 = 0.6.
std::optional<double> initialsScore(std::size_t matched, std::size_t queryLength) {
  if (matched == 0 || matched != queryLength) return std::nullopt;
  return initialsBase + initialsPerCharacter * static_cast<double>(matched) / static_cast<double>(queryLength);
}

// A query of 3 in a candidate of 10 with 4 skipped scores 0.25 + 0.06 - 0.08 = 0.23. Long gaps
// would push the value below zero; the floor keeps a real match at 0.05. The candidate length is a
// divisor, so callers turn away empty candidates first.
std::optional<double> clampedSubsequenceScore(std::size_t queryLength, std::size_t candidateLength,
                                              std::size_t skipped) {
  const double raw = subsequenceBase +
                     subsequenceCoverage * static_cast<double>(queryLength) / static_cast<double>(candidateLength) -
                     gapPenalty * static_cast<double>(skipped);
  return std::clamp(raw, subsequenceFloor, subsequenceCeiling);
}

// Changes A to Z only and does not depend on the locale.
char asciiLower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

// Calls `word(begin, end)` with the byte range of every non-empty word of
// `text` split at the code points `separates` accepts.
template <class Separates, class Word>
void forEachWord(std::string_view text, Separates separates, Word word) {
  // Byte offset where the current word began. Two separators in a row leave it equal to `at`,
  // which is how empty words are skipped.
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    if (separates(scalar.value)) {
      if (at > start) word(start, at);
      start = at + scalar.length;
    }
    at += scalar.length;
  }
  // The last word has no separator after it to close it.
  if (text.size() > start) word(start, text.size());
}

// Text whose every element is a character and a position: ASCII bytes, or
// code points that are characters of their own.

bool separatesWords(char byte, const std::array<bool, 128>& separators) {
  // The mask keeps the index inside the table's 128 entries, even where char is signed.
  return separators[static_cast<unsigned char>(byte) & 0x7F];
}
bool separatesWords(char32_t codePoint, const std::array<bool, 128>& separators) {
  // The table covers ASCII only; larger code points need the function.
  return codePoint < 0x80 ? separators[codePoint] : isInitialsSeparator(codePoint);
}

// Walks the candidate once, comparing the first character of each word with the next wanted one. A
// word that does not fit is passed over, so initials may skip words but must keep their order.
// Elements are compared as given, with no case folding.
template <class Char>
std::optional<double> characterWordInitials(std::basic_string_view<Char> query,
                                            std::basic_string_view<Char> candidate) {
  const std::array<bool, 128>& separators = asciiInitialsSeparators();
  std::size_t cursor = 0;
  bool wordStart = true;
  for (const Char character : candidate) {
    if (cursor == query.size()) break;
    if (separatesWords(character, separators)) {
      wordStart = true;
      continue;
    }
    if (wordStart && character == query[cursor]) ++cursor;
    // Cleared whether or not the character matched, so only the first one of a word counts.
    wordStart = false;
  }
  return initialsScore(cursor, query.size());
}

template <class Char>
std::optional<double> characterSubsequence(std::basic_string_view<Char> query,
                                           std::basic_string_view<Char> candidate) {
  std::size_t scan = 0;
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < query.size(); ++index) {
    const std::size_t found = candidate.find(query[index], scan);
    if (found == std::basic_string_view<Char>::npos) return std::nullopt;
    // What comes before the first matched character is not counted as a gap.
    if (index > 0) skipped += found - scan;
    scan = found + 1;
  }
  if (candidate.empty()) return std::nullopt;
  return clampedSubsequenceScore(query.size(), candidate.size(), skipped);
}

// Both texts as code points, when each is a character of its own.
struct CodePointPair {
  std::u32string query;
  std::u32string candidate;
};

std::optional<CodePointPair> codePointsOfBoth(std::string_view query, std::string_view candidate) {
  CodePointPair pair;
  // Both must convert: comparing code points on one side with whole characters on the other would
  // not work.
  if (!codePointCharacters(query, pair.query) || !codePointCharacters(candidate, pair.candidate)) return std::nullopt;
  return pair;
}

// Looks first for the query as one unbroken run, then as word initials, ignoring ASCII case. In
// "git status", "st" gives 4 and 5, while "gs" gives 0 and 4.
std::optional<std::vector<std::size_t>> asciiMatchedIndices(std::string_view query, std::string_view candidate) {
  // Without this an empty query would end in an empty list instead of no match.
  if (query.empty()) return std::nullopt;
  const auto equalIgnoringCase = [](char a, char b) { return asciiLower(a) == asciiLower(b); };
  const auto run = std::ranges::search(candidate, query, equalIgnoringCase);
  if (!run.empty()) {
    std::vector<std::size_t> positions(query.size());
    for (std::size_t index = 0; index < positions.size(); ++index) {
      positions[index] = static_cast<std::size_t>(run.begin() - candidate.begin()) + index;
    }
    return positions;
  }
  std::vector<std::size_t> positions;
  bool wordStart = true;
  for (std::size_t at = 0; at < candidate.size() && positions.size() < query.size(); ++at) {
    if (isAsciiWhiteSpace(candidate[at])) {
      wordStart = true;
      continue;
    }
    // The number of positions found so far is also the index of the next wanted character.
    if (wordStart && asciiLower(candidate[at]) == asciiLower(query[positions.size()])) positions.push_back(at);
    wordStart = false;
  }
  if (positions.size() != query.size()) return std::nullopt;
  return positions;
}

}  // namespace

namespace general {

std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate) {
  // The keys are a temporary that lives until the call returns, long enough for the span that
  // refers to them.
  return wordInitialsScore(matchCharacters(query).keys, candidate);
}

std::optional<double> wordInitialsScore(std::span<const std::string> wanted, std::string_view candidate) {
  std::size_t cursor = 0;
  forEachWord(candidate, isInitialsSeparator, [&](std::size_t begin, std::size_t end) {
    // forEachWord cannot be stopped early; this ignores the remaining words and keeps the index
    // below within range.
    if (cursor == wanted.size()) return;
    if (firstCharacterKey(candidate.substr(begin, end - begin)) == wanted[cursor]) ++cursor;
  });
  return initialsScore(cursor, wanted.size());
}

std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate) {
  return subsequenceScore(matchCharacters(query).keys, matchCharacters(candidate).keys);
}

// The same scan as characterSubsequence, over one key per character, so lengths and gaps count
// characters and not bytes.
std::optional<double> subsequenceScore(std::span<const std::string> wanted, std::span<const std::string> characters) {
  std::size_t scan = 0;
  std::size_t skipped = 0;
  for (std::size_t index = 0; index < wanted.size(); ++index) {
    const auto from = characters.begin() + static_cast<std::ptrdiff_t>(scan);
    const auto found = std::find(from, characters.end(), wanted[index]);
    if (found == characters.end()) return std::nullopt;
    const auto position = static_cast<std::size_t>(found - characters.begin());
    if (index > 0) skipped += position - scan;
    scan = position + 1;
  }
  if (characters.empty()) return std::nullopt;
  return clampedSubsequenceScore(wanted.size(), characters.size(), skipped);
}

std::optional<std::vector<std::size_t>> matchedIndices(std::string_view query, std::string_view candidate) {
  // The query, the candidate and the word starts below all pass the same flag, since keys are only
  // comparable when made the same way.
  const std::vector<std::string> wanted = matchCharacters(query, true).keys;
  if (wanted.empty()) return std::nullopt;
  const MatchCharacters characters = matchCharacters(candidate, true);
  if (const std::optional<std::size_t> start = findCharacters(characters.keys, wanted)) {
    std::vector<std::size_t> positions(wanted.size());
    for (std::size_t index = 0; index < positions.size(); ++index) positions[index] = *start + index;
    return positions;
  }
  // Words start at byte offsets; positions count characters, so map one to the other.
  std::vector<std::size_t> characterStarts;
  // Adding up the sizes gives correct offsets only while the shown pieces cover the candidate in
  // order and without gaps.
  std::size_t offset = 0;
  for (const std::string_view character : characters.shown) {
    characterStarts.push_back(offset);
    offset += character.size();
  }
  std::vector<std::size_t> positions;
  forEachWord(candidate, isWhiteSpace, [&](std::size_t begin, std::size_t end) {
    if (positions.size() == wanted.size()) return;
    if (firstCharacterKey(candidate.substr(begin, end - begin), true) != wanted[positions.size()]) return;
    // upper_bound finds the first character starting after `begin`; the one before it contains
    // `begin`. With starts 0, 1, 4 and a word at 4 this gives position 2. The first start is 0, so
    // there is always one to step back to.
    const auto containing = std::ranges::upper_bound(characterStarts, begin) - 1;
    positions.push_back(static_cast<std::size_t>(containing - characterStarts.begin()));
  });
  if (positions.size() != wanted.size()) return std::nullopt;
  return positions;
}

}  // namespace general

namespace byElement {

// These four overloads run the element scans directly and do not check that each element is a
// character; that is up to the caller.
std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate) {
  return characterWordInitials(query, candidate);
}
std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate) {
  return characterSubsequence(query, candidate);
}
std::optional<double> wordInitialsScore(std::u32string_view query, std::u32string_view candidate) {
  return characterWordInitials(query, candidate);
}
std::optional<double> subsequenceScore(std::u32string_view query, std::u32string_view candidate) {
  return characterSubsequence(query, candidate);
}

}  // namespace byElement

std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate) {
  if (bothOneCharacterPerByte(query, candidate)) return characterWordInitials(query, candidate);
  if (const std::optional<CodePointPair> both = codePointsOfBoth(query, candidate)) {
    // The type is spelled out because it cannot be deduced from a u32string.
    return characterWordInitials<char32_t>(both->query, both->candidate);
  }
  return general::wordInitialsScore(query, candidate);
}

std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate) {
  if (bothOneCharacterPerByte(query, candidate)) return characterSubsequence(query, candidate);
  if (const std::optional<CodePointPair> both = codePointsOfBoth(query, candidate)) {
    return characterSubsequence<char32_t>(both->query, both->candidate);
  }
  return general::subsequenceScore(query, candidate);
}

// Positions count characters. On the byte path a byte offset is the same number; other text goes
// straight to the general form, with no code point step.
std::optional<std::vector<std::size_t>> matchedIndices(std::string_view query, std::string_view candidate) {
  if (bothOneCharacterPerByte(query, candidate)) return asciiMatchedIndices(query, candidate);
  return general::matchedIndices(query, candidate);
}

}  // namespace vorlix::FuzzyMatch
