#pragma once

// The configuration values a surface view and its overlays use, read once
// when a configuration arrives.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "bridge/Color.h"

namespace vorlix {

class Config;

struct BackgroundBlur {
  struct Disabled {
    friend bool operator==(const Disabled&, const Disabled&) = default;
  };
  struct Radius {
    int value = 0;
    friend bool operator==(const Radius&, const Radius&) = default;
  };

  std::variant<Disabled, Radius> value;

  friend bool operator==(const BackgroundBlur&, const BackgroundBlur&) = default;
};

enum class ScrollbarVisibility : std::uint8_t { system, never };

struct DerivedConfig {
  // The defaults of a view without a configuration.
  DerivedConfig() = default;
  explicit DerivedConfig(const Config& config);

  // None: the platform's window background.
  std::optional<RgbColor> backgroundColor;
  double backgroundOpacity = 1.0;
  BackgroundBlur backgroundBlur;
  bool macosWindowShadow = true;
  std::optional<std::string> windowTitleFontFamily;
  ScrollbarVisibility scrollbar = ScrollbarVisibility::system;

  friend bool operator==(const DerivedConfig&, const DerivedConfig&) = default;
};

}  // namespace vorlix
