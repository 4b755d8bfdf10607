#pragma once

#include <string_view>

namespace nimbrel::config {

// `text` without the bytes of `set` at its start and its end.
constexpr std::string_view trimBytes(std::string_view text, std::string_view set) noexcept {
  const std::size_t first = text.find_first_not_of(set);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// `text` without the spaces and tabs at its start and its end.
constexpr std::string_view trimBlanks(std::string_view text) noexcept { return trimBytes(text, " \t"); }

// `text` without the white space (space, tab, line feed, vertical tab, form
// feed, carriage return) at its start and its end.
constexpr std::string_view trimWhiteSpace(std::string_view text) noexcept {
  return trimBytes(text, " \t\n\v\f\r");
}

}  // namespace nimbrel::config
