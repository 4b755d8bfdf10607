#pragma once

// Sets of named on/off flags in one byte, read with one grammar: a boolean
// word sets every flag; otherwise comma-separated flag names, each turning
// its flag on, or off after "no-", applied left to right over the defaults
// ("no-bold", "output, no-keystroke").
//
// A set is defined by its flag names, bit 0 first, and the flags that are on
// by default:
//
//   struct ScrollToBottomFlags {
//     static constexpr std::array<std::string_view, 2> names = {"keystroke", "output"};
//     static constexpr std::array<std::string_view, 1> on_by_default = {"keystroke"};
//   };
//   using ScrollToBottom = FlagSet<ScrollToBottomFlags>;
//
// Code tests a flag as set.has(ScrollToBottom::flag("output")); a misspelt
// name fails the build.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

// The grammar itself: the flags that `text` turns on, starting from
// `defaults`. ValueRequired without a text; InvalidValue for an unknown or
// empty name.
[[nodiscard]] Result<std::uint8_t> parseFlags(std::span<const std::string_view> names, std::uint8_t defaults,
                                              std::optional<std::string_view> text) noexcept;

// Every flag in order, its name with "no-" before it when it is off, joined
// by ",": "bold,no-italic,bold-italic".
[[nodiscard]] Result<void> formatFlags(input::Writer& out, std::span<const std::string_view> names,
                                       std::uint8_t bits) noexcept;

template <class Definition>
class FlagSet {
 public:
  static constexpr std::span<const std::string_view> names = Definition::names;
  static_assert(Definition::names.size() <= 8);

  // The bit of the flag of that name.
  static consteval std::uint8_t flag(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return std::uint8_t(1u << i);
    }
    throw "no flag of that name";
  }

  static constexpr std::uint8_t defaults = []() consteval {
    std::uint8_t bits = 0;
    for (const std::string_view name : Definition::on_by_default) bits |= flag(name);
    return bits;
  }();

  std::uint8_t bits = defaults;

  constexpr bool has(std::uint8_t flag) const noexcept { return (bits & flag) != 0; }

  [[nodiscard]] static Result<FlagSet> parse(std::optional<std::string_view> text) noexcept {
    return FlagSet{TRY(parseFlags(names, defaults, text))};
  }

  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept { return formatFlags(out, names, bits); }

  friend constexpr bool operator==(FlagSet, FlagSet) = default;
};

}  // namespace nimbrel::config
