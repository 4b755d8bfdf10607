#pragma once

#include <string_view>

namespace nimbrel::config {

// `text` without the spaces and tabs at its start and its end.
constexpr std::string_view trimBlanks(std::string_view text) noexcept {
  constexpr std::string_view blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace nimbrel::config
