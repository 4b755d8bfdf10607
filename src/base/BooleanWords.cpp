/*
 * Looks a word up in two fixed lists and fails when neither has it; whole views are compared, so
 * case, blanks and length all count.
 */
#include "base/BooleanWords.h"

#include <algorithm>
#include <array>

namespace nimbrel {

namespace {

constexpr std::array<std::string_view, 4> true_words = {"1", "t", "T", "true"};
constexpr std::array<std::string_view, 4> false_words = {"0", "f", "F", "false"};

}  // namespace

Result<bool> parseBooleanWord(std::string_view word) noexcept {
  if (std::ranges::find(true_words, word) != true_words.end()) return true;
  if (std::ranges::find(false_words, word) != false_words.end()) return false;
  return fail(Error::InvalidValue);
}

}  // namespace nimbrel
