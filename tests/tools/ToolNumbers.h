#pragma once

// Numbers on the tools' command lines: the whole text must be the number.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace nimbrel::tools {

// An integer in `base`, or a decimal real.
template <class T>
std::optional<T> parseNumber(std::string_view text, int base = 10) {
  T value{};
  const char* const end = text.data() + text.size();
  std::from_chars_result read;
  if constexpr (std::is_floating_point_v<T>) {
    read = std::from_chars(text.data(), end, value);
  } else {
    read = std::from_chars(text.data(), end, value, base);
  }
  if (read.ec != std::errc{} || read.ptr != end) return std::nullopt;
  return value;
}

// A count or a size: above zero.
template <class T>
std::optional<T> parsePositive(std::string_view text) {
  const std::optional<T> value = parseNumber<T>(text);
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

}  // namespace nimbrel::tools
