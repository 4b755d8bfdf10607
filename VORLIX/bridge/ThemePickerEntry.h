#pragma once

// One theme the theme menu offers, and the built-in ones it always offers.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bridge/RawValues.h"

namespace vorlix {

struct ThemePickerEntry {
  enum class Mode : std::uint8_t { light, dark };

  std::string_view displayName;
  // The name the core's configuration knows the theme by; the entry's identity.
  std::string_view themeName;
  Mode mode;

  static std::span<const ThemePickerEntry> lightThemes();
  static std::span<const ThemePickerEntry> darkThemes();

  // The built-in entry whose theme name is exactly `themeName`.
  static std::optional<ThemePickerEntry> entry(std::string_view themeName);

  bool operator==(const ThemePickerEntry&) const = default;
};

template <>
struct RawValues<ThemePickerEntry::Mode> {
  static constexpr std::array<std::string_view, 2> texts{"light", "dark"};
};

}  // namespace vorlix
