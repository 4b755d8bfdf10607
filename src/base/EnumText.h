#pragma once

// The one text form of an enumeration value in log lines: a dot and the
// value's name (".selection"), or "@enumFromInt(N)" for a value with no name.
//
//   log(Level::error, "surface", "clipboard={}", enumText(clipboard));

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "base/NamedEnum.h"

namespace nimbrel {

// `name` is empty for a value without a name.
struct EnumText {
  std::string_view name;
  long long value;
};

// `value` named by a table indexed by value, whose empty entries are holes.
template <std::size_t count>
constexpr EnumText enumText(const std::array<std::string_view, count>& names, unsigned value) {
  return {value < count ? names[value] : std::string_view(), value};
}

template <input::NamedEnum E>
constexpr EnumText enumText(E value) {
  const auto number = std::to_underlying(value);
  const bool named = std::in_range<std::size_t>(number) && std::size_t(number) < input::enum_count<E>;
  return {named ? input::enumName(value) : std::string_view(), static_cast<long long>(number)};
}

}  // namespace nimbrel

template <>
struct fmt::formatter<nimbrel::EnumText> {
  constexpr fmt::format_parse_context::iterator parse(fmt::format_parse_context& context) const {
    return context.begin();
  }
  fmt::format_context::iterator format(nimbrel::EnumText value, fmt::format_context& context) const;
};
