#pragma once

// Loose matching of a typed query against a title, on user-perceived
// characters compared by canonical equivalence. The two scores compare
// characters exactly (callers pass lower-cased text); the highlight ignores
// case itself. Stateless; callable from any thread.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::FuzzyMatch {

// 0.60 when the query spells, in order, the first characters of some of the
// candidate's words (split at white space, punctuation, ":", "/", "_" and
// "-"); none otherwise.
std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate);

// When the query's characters occur in the candidate in order: 0.25 plus
// 0.2 × query length ÷ candidate length, less 0.02 per character skipped
// between matches, kept within 0.05 to 0.5; none otherwise.
std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate);

// The character positions of the candidate to highlight: the first
// case-insensitive occurrence of the query, else the initials of
// space-separated words that spell it; none otherwise.
std::optional<std::vector<std::size_t>> matchedIndices(std::string_view query, std::string_view candidate);

// The two scores over text whose every element is a character of its own
// and its own key: ASCII without carriage returns (isOneCharacterPerByte of
// MatchCharacters), or the code points of codePointCharacters.
namespace byElement {
std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate);
std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate);
std::optional<double> wordInitialsScore(std::u32string_view query, std::u32string_view candidate);
std::optional<double> subsequenceScore(std::u32string_view query, std::u32string_view candidate);
}  // namespace byElement

// The same rules without the byte-wise road for ASCII and the code-point
// road, which must agree with them; the scores also over characters already keyed
// (MatchCharacters), for callers that score one text many times.
namespace general {
std::optional<double> wordInitialsScore(std::string_view query, std::string_view candidate);
std::optional<double> subsequenceScore(std::string_view query, std::string_view candidate);
std::optional<std::vector<std::size_t>> matchedIndices(std::string_view query, std::string_view candidate);
std::optional<double> wordInitialsScore(std::span<const std::string> queryKeys, std::string_view candidate);
std::optional<double> subsequenceScore(std::span<const std::string> queryKeys,
                                       std::span<const std::string> candidateKeys);
}  // namespace general

}  // namespace vorlix::FuzzyMatch
