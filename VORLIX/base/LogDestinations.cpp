/*
 * Turns an optional setting text into two flags. The whole value is first compared with the
 * boolean words; otherwise it is split at commas, and each token sets one flag of a result that
 * starts from the defaults.
 */
#include "base/LogDestinations.h"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

constexpr std::array<std::string_view, 4> true_words = {"1", "t", "T", "true"};
constexpr std::array<std::string_view, 4> false_words = {"0", "f", "F", "false"};

std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const auto first = text.find_first_not_of(blanks);
  // For a token of blanks only, `substr` at npos would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// False when the token names no destination.
bool applyToken(std::string_view token, LogDestinations& destinations) {
  token = trimBlanks(token);
  const bool on = !token.starts_with("no-");
  // Blanks are not trimmed again, so "no- stderr" is unknown.
  if (!on) token.remove_prefix(3);
  if (token == "stderr") {
    destinations.standardError = on;
  } else if (token == "macos") {
    destinations.journal = on;
  } else {
    return false;
  }
  return true;
}

}  // namespace

LogDestinations parseLogDestinations(std::optional<std::string_view> value) {
  if (!value) return {};
  if (std::ranges::find(true_words, *value) != true_words.end()) return {.standardError = true, .journal = true};
  if (std::ranges::find(false_words, *value) != false_words.end()) return {.standardError = false, .journal = false};

  LogDestinations parsed;
  std::string_view rest = *value;
  for (;;) {
    const auto comma = rest.find(',');
    // At the last token `comma` is npos and `substr` takes all that is left. "stderr," ends in an
    // empty token, which discards the flag already set.
    if (!applyToken(rest.substr(0, comma), parsed)) return {};
    if (comma == std::string_view::npos) return parsed;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace vorlix
