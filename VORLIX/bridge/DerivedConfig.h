#pragma once

// The configuration values a surface view and its overlays use, read once
// when a configuration arrives.

#include <chrono>
#include <optional>
#include <string>

#include "bridge/Color.h"
#include "bridge/Config.h"

namespace vorlix {

struct DerivedConfig {
  // The defaults of a view without a configuration.
  DerivedConfig() = default;
  explicit DerivedConfig(const Config& config);

  // None: the platform's window background.
  std::optional<RgbColor> backgroundColor;
  double backgroundOpacity = 1.0;
  Config::BackgroundBlur backgroundBlur;
  bool macosWindowShadow = true;
  std::optional<std::string> windowTitleFontFamily;
  Config::Scrollbar scrollbar = Config::Scrollbar::system;
  Config::ResizeOverlay resizeOverlay = Config::ResizeOverlay::after_first;
  Config::ResizeOverlayPosition resizeOverlayPosition = Config::ResizeOverlayPosition::center;
  std::chrono::milliseconds resizeOverlayDuration{1000};

  friend bool operator==(const DerivedConfig&, const DerivedConfig&) = default;
};

}  // namespace vorlix
