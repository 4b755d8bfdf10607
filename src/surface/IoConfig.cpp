/*
 * Translates a configuration into the settings the io thread keeps for itself. Colours, cursor and
 * limits are copied by value; the enquiry response is text, so it gets an arena that the result
 * owns and can outlive the configuration.
 */
#include "surface/IoConfig.h"

#include <variant>

#include "config/Config.h"

namespace nimbrel::surface {

namespace {

terminal::Rgb rgbOf(const config::Color& color) noexcept { return {color.r, color.g, color.b}; }

// A hollow block is a block to the terminal; only drawing tells them apart.
terminal::CursorShape shapeOf(config::CursorStyle style) noexcept {
  switch (style) {
    case config::CursorStyle::bar:
      return terminal::CursorShape::bar;
    case config::CursorStyle::underline:
      return terminal::CursorShape::underline;
    case config::CursorStyle::block:
    case config::CursorStyle::block_hollow:
      return terminal::CursorShape::block;
  }
  // Reached only by a value outside the enumeration.
  return terminal::CursorShape::block;
}

}  // namespace

Result<termio::DerivedConfig> ioConfigOf(Allocator& allocator, const config::Config& config) noexcept {
  termio::DerivedConfig derived;
  for (std::size_t i = 0; i < derived.palette.size(); ++i) derived.palette[i] = rgbOf(config.palette.colors[i]);
  derived.foreground = rgbOf(config.foreground);
  derived.background = rgbOf(config.background);
  if (config.cursor_color) {
    // A cursor colour that follows the cell has no fixed value to hand over, so cursor_color stays
    // unset.
    if (const auto* fixed = std::get_if<config::Color>(&config.cursor_color->value)) derived.cursor_color = rgbOf(*fixed);
  }
  derived.cursor_style = shapeOf(config.cursor_style);
  derived.cursor_blink = config.cursor_style_blink;
  if (!config.enquiry_response.empty()) {
    // The arena is stored in the result before the copy is made, so a failed copy releases it on
    // return. An empty response needs no arena.
    derived.arena = {TRY(allocator.create<config::Arena>(allocator)), {&allocator}};
    derived.enquiry_response = TRY(config::copyText(*derived.arena, config.enquiry_response));
  }
  derived.osc_color_report_format = config.osc_color_report_format;
  derived.clipboard_write = config.clipboard_write;
  derived.image_storage_limit = config.image_storage_limit;
  derived.color_scheme = config._conditional_state.theme;
  return derived;
}

}  // namespace nimbrel::surface
