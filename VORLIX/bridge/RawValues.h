#pragma once

// Enumerations named by fixed texts, as the configuration and the core spell
// them. An enumeration takes part by specialising RawValues with its texts
// in case order:
//
//   template <> struct RawValues<Scrollbar> {
//     static constexpr std::array<std::string_view, 2> texts{"system", "never"};
//   };

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vorlix {

template <class Enumeration>
struct RawValues;

template <class Enumeration>
constexpr std::string_view rawValue(Enumeration value) {
  return RawValues<Enumeration>::texts[static_cast<std::size_t>(value)];
}

// The case whose text is `text` exactly, case included; nothing for any other.
template <class Enumeration>
constexpr std::optional<Enumeration> fromRawValue(std::string_view text) {
  constexpr auto& texts = RawValues<Enumeration>::texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return static_cast<Enumeration>(i);
  }
  return std::nullopt;
}

}  // namespace vorlix
