/*
 * Sets up and tears down the renderer and holds the small steps that turn decorations and text
 * runs into something drawable. A decoration goes from its kind to a sprite, is rendered through
 * the font grid and ends as a coloured record in the contents. A text run is looked up in the
 * shape cache and shaped on a miss.
 */
#include "renderer/generic/Renderer.h"

#include <utility>

#include "platform/log/Log.h"
#include "renderer/GlyphRecord.h"

namespace nimbrel::renderer::generic {
namespace {

using font::sprite::Sprite;
using Underline = terminal::Style::Underline;

Sprite underlineSprite(Underline kind) {
  switch (kind) {
    case Underline::double_:
      return Sprite::underline_double;
    case Underline::curly:
      return Sprite::underline_curly;
    case Underline::dotted:
      return Sprite::underline_dotted;
    case Underline::dashed:
      return Sprite::underline_dashed;
    case Underline::none:
    case Underline::single:
      break;
  }
  // Reached for none as well as single, so a caller that wants no underline must not ask for one.
  return Sprite::underline;
}

}  // namespace

Renderer::Renderer(Allocator& allocator, font::SharedGrid& grid, font::Shaper&& shaper,
                   const DerivedConfig& config) noexcept
    : allocator_(allocator),
      grid_(&grid),
      shaper_(std::move(shaper)),
      shape_cache_(allocator),
      contents_(allocator),
      snapshot_(allocator),
      config_(config),
      images_(allocator) {
  // Both follow the configuration, so they run once the initialisers have stored config_.
  writeBackgroundImageRecord();
  applyConfigUniforms();
}

Renderer::~Renderer() {
  glyph_cells_.release(allocator_);
  bg_runs_.release(allocator_);
}

Result<void> Renderer::addUnderline(std::uint16_t x, std::uint16_t y, Underline kind,
                                    std::array<std::uint8_t, 3> color, std::uint8_t alpha) noexcept {
  return addSprite(x, y, underlineSprite(kind), color, alpha);
}

Result<void> Renderer::addSprite(std::uint16_t x, std::uint16_t y, Sprite sprite, std::array<std::uint8_t, 3> color,
                                 std::uint8_t alpha) noexcept {
  // A failed render returns here, before anything is added to the row.
  const font::CachedGlyph rendered = TRY(renderSprite(*grid_, allocator_, sprite, 1));
  return contents_.addText(y, glyphRecord(rendered.glyph, x, y, {color[0], color[1], color[2], alpha}));
}

Result<std::span<const font::shape::Cell>> Renderer::shapedCells(const font::shape::TextRun& run) noexcept {
  // The hash is the whole key, so anything else that shaping depends on must clear the cache when
  // it changes, as changeFontGrid and changeConfig do.
  if (const auto cached = shape_cache_.get(run.hash)) return *cached;
  const std::span<const font::shape::Cell> shaped = TRY(shaper_.shape(run));
  // Without a copy in the cache the run is still drawn, and shaped again
  // next time.
  if (auto kept = shape_cache_.put(run.hash, shaped); !kept) {
    log(Level::warning, "generic_renderer", "error caching font shaping results err={}", kept.error());
  }
  return shaped;
}

GlyphSettings Renderer::glyphSettings() const noexcept {
  return {.metrics = grid_->metrics(), .thicken = config_.font_thicken,
          .thicken_strength = config_.font_thicken_strength};
}

}  // namespace nimbrel::renderer::generic
