/*
 * Turns a configuration record into the settings the renderer keeps. Many values are copied as
 * they stand, others are reduced to what drawing asks for, such as one flag out of a set or an
 * opacity as a byte. Paths, font features and shader files become strings of the result's own, so
 * it can outlive the record; a changed record needs a new call.
 */
#include "renderer/generic/DerivedConfig.h"

#include "renderer/CellColors.h"

namespace nimbrel::renderer::generic {
namespace {

// Keeps the configured order, duplicates and each file's kind. No paths give an empty list.
std::vector<DerivedConfig::CustomShaderFile> customShaderFiles(std::span<const config::Path> paths) {
  std::vector<DerivedConfig::CustomShaderFile> files;
  files.reserve(paths.size());
  for (const config::Path& path : paths) files.push_back({.path = std::string(path.path), .kind = path.kind});
  return files;
}

}  // namespace

// The string and list copies allocate. Because of noexcept, running out of memory in them ends the
// program and never reaches the caller.
DerivedConfig DerivedConfig::from(const config::Config& config) noexcept {
  // Designated initialisers must follow the order in which the members are declared, and a member
  // left out keeps its default. Either macOS glass kind sets `background_glass`, and a missing
  // background image stays nullopt instead of becoming an empty path.
  return {
      .cell_colors =
          {
              .selection_background = config.selection_background,
              .selection_foreground = config.selection_foreground,
              .search_background = config.search_background,
              .search_foreground = config.search_foreground,
              .search_selected_background = config.search_selected_background,
              .search_selected_foreground = config.search_selected_foreground,
              .bold = boldColorOf(config.bold_color),
              .faint_alpha = opacityByte(config.faint_opacity),
              .background_opacity = config.background_opacity,
              .background_opacity_cells = config.background_opacity_cells,
          },
      .cursor =
          {
              .color = config.cursor_color,
              .text = config.cursor_text,
              .opacity = config.cursor_opacity,
              .bold_color = config.bold_color,
          },
      .window_padding_color = config.window_padding_color,
      .shaping_break_cursor = config.font_shaping_break.has(config::FontShapingBreak::flag("cursor")),
      .background_glass = config.background_blur.kind == config::BackgroundBlur::Kind::macos_glass_regular ||
                          config.background_blur.kind == config::BackgroundBlur::Kind::macos_glass_clear,
      .scroll_to_bottom_on_output = config.scroll_to_bottom.has(config::ScrollToBottom::flag("output")),
      .font_thicken = config.font_thicken,
      .font_thicken_strength = config.font_thicken_strength,
      .background_image = config.background_image ? std::optional<std::string>(config.background_image->path)
                                                  : std::nullopt,
      .background_image_settings =
          {
              .opacity = config.background_image_opacity,
              .position = config.background_image_position,
              .fit = config.background_image_fit,
              .repeat = config.background_image_repeat,
          },
      .font_features = {config.font_feature.list.items().begin(), config.font_feature.list.items().end()},
      .min_contrast = static_cast<float>(config.minimum_contrast),
      .display_p3 = config.window_colorspace == config::WindowColorspace::display_p3,
      .alpha_blending = config.alpha_blending,
      .custom_shaders = customShaderFiles(config.custom_shader.paths()),
  };
}

}  // namespace nimbrel::renderer::generic
