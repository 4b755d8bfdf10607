#pragma once

// The renderer's own copy of the settings it reads while drawing, taken
// from a configuration record once, so that a frame never reads the record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "renderer/BackgroundImage.h"
#include "renderer/CellStyle.h"
#include "renderer/CursorCell.h"

namespace nimbrel::renderer::generic {

struct DerivedConfig {
  CellColorSettings cell_colors;
  // Its focus is the renderer's, set at each frame.
  CursorSettings cursor;
  config::WindowPaddingColor window_padding_color = config::WindowPaddingColor::background;
  // The cursor's cell is shaped alone.
  bool shaping_break_cursor = true;
  // The window draws a blur of its own behind a fully clear background.
  bool background_glass = false;
  // New output scrolls the viewport back to the active area.
  bool scroll_to_bottom_on_output = false;
  bool font_thicken = false;
  std::uint8_t font_thicken_strength = 255;
  // The background image file, absolute; its own copy, since the
  // configuration record it came from may go first.
  std::optional<std::string> background_image;
  BackgroundImageSettings background_image_settings;
  // The shaper's font features, as written.
  std::vector<std::string> font_features;
  float min_contrast = 1;
  bool display_p3 = false;
  // Also selects the targets' pixel format.
  config::AlphaBlending alpha_blending = config::AlphaBlending::native;
  struct CustomShaderFile {
    std::string path;
    config::Path::Kind kind = config::Path::Kind::required;
    bool operator==(const CustomShaderFile&) const = default;
  };
  std::vector<CustomShaderFile> custom_shaders;

  static DerivedConfig from(const config::Config& config) noexcept;
};

}  // namespace nimbrel::renderer::generic
