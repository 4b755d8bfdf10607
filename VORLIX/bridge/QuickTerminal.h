#pragma once

// Where the quick terminal appears, on which screen, what it does when the
// desktop changes, and how large it is.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <optional>
#include <variant>

#include "bridge/RawValues.h"

namespace vorlix {

enum class QuickTerminalPosition : std::uint8_t { top, bottom, left, right, center };

enum class QuickTerminalScreen : std::uint8_t { main, mouse, menuBar };

enum class QuickTerminalSpaceBehavior : std::uint8_t { remain, move };

struct QuickTerminalSize {
  struct Percentage {
    float value = 0;
    friend bool operator==(const Percentage&, const Percentage&) = default;
  };
  struct Pixels {
    std::uint32_t value = 0;
    friend bool operator==(const Pixels&, const Pixels&) = default;
  };
  using Size = std::variant<Percentage, Pixels>;

  std::optional<Size> primary;
  std::optional<Size> secondary;

  // A part whose tag is neither a percentage nor pixels gives none.
  static QuickTerminalSize fromConfig(const nimbrel_config_quick_terminal_size_s& size);

  friend bool operator==(const QuickTerminalSize&, const QuickTerminalSize&) = default;
};

template <>
struct RawValues<QuickTerminalPosition> {
  static constexpr std::array<std::string_view, 5> texts{"top", "bottom", "left", "right", "center"};
};
template <>
struct RawValues<QuickTerminalScreen> {
  static constexpr std::array<std::string_view, 3> texts{"main", "mouse", "macos-menu-bar"};
};
template <>
struct RawValues<QuickTerminalSpaceBehavior> {
  static constexpr std::array<std::string_view, 2> texts{"remain", "move"};
};

}  // namespace vorlix
