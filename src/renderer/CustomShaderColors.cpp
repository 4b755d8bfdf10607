/*
 * Turns the colours and cursor of a render snapshot, plus the configured colours, into the uniform
 * fields shaders read, leaving a field untouched when its source is absent so that it keeps the
 * value it had before the call.
 */
#include "renderer/CustomShaderColors.h"

#include "renderer/CursorChoice.h"

namespace nimbrel::renderer {

namespace {

shadertoy::Vec4 vec4Of(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f};
}

shadertoy::Vec4 vec4Of(terminal::Rgb color) noexcept { return vec4Of(color.r, color.g, color.b); }

void writeConfigured(shadertoy::Vec4& out, const std::optional<config::TerminalColor>& color) noexcept {
  // An unset colour, or one set to something other than a plain colour, leaves `out` as it was.
  if (!color) return;
  if (const auto* rgb = std::get_if<config::Color>(&color->value)) out = vec4Of(rgb->r, rgb->g, rgb->b);
}

}  // namespace

void writeCustomShaderColors(shadertoy::Globals& globals, const terminal::RenderSnapshot& snapshot,
                             const CustomShaderColorSettings& settings) noexcept {
  const auto& colors = snapshot.colors;
  for (std::size_t i = 0; i < colors.palette.size(); ++i) globals.iPalette[i] = vec4Of(colors.palette[i]);
  globals.iBackgroundColor = vec4Of(colors.background);
  globals.iForegroundColor = vec4Of(colors.foreground);
  if (colors.cursor) globals.iCursorColor = vec4Of(*colors.cursor);
  writeConfigured(globals.iCursorText, settings.cursor_text);
  writeConfigured(globals.iSelectionForegroundColor, settings.selection_foreground);
  writeConfigured(globals.iSelectionBackgroundColor, settings.selection_background);
  // Has to come before the next line replaces the style. The shift happens on each call, so a
  // second call with the same shape makes both fields equal.
  globals.iPreviousCursorStyle = globals.iCurrentCursorStyle;
  globals.iCurrentCursorStyle = std::int32_t(cursorStyleOf(snapshot.cursor.shape));
  globals.iCursorVisible = snapshot.cursor.visible ? 1 : 0;
}

}  // namespace nimbrel::renderer
