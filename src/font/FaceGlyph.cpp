// Rasterising a glyph into an atlas: the sprite face's through its own
// render step, a face's by measuring it, placing it in the cell and drawing
// its outline (or resampling its colour bitmap) into a bitmap the atlas
// then takes.

#include <cmath>
#include <cstring>

#include "font/CodepointResolver.h"
#include "font/sprite/Face.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope face_scope = "font_face";

// The placed glyph; y is its bottom above the cell's bottom.
struct Placement {
  double x, y, width, height;
};

Placement place(const platform::fonts::Rect& measured, const RenderOptions& options) {
  const Metrics& metrics = options.metrics;
  Placement placed{measured.x, measured.y + metrics.cell_baseline, measured.width, measured.height};
  const Constraint& constraint = options.constraint;
  if (constraint.doesAnything()) {
    const bool stretch = constraint.size == Constraint::Size::stretch;
    Constraint used = constraint;
    Metrics cell = metrics;
    if (stretch) {
      // Stretched glyphs fill the rounded cell, and never stop short of it.
      used.pad_top = std::max(0.0, used.pad_top);
      used.pad_left = std::max(0.0, used.pad_left);
      used.pad_right = std::max(0.0, used.pad_right);
      used.pad_bottom = std::max(0.0, used.pad_bottom);
      cell.face_width = metrics.cell_width;
      cell.face_height = metrics.cell_height;
      cell.face_y = 0;
    }
    const Constraint::Box box =
        used.constrain({placed.width, placed.height, placed.x, placed.y}, cell, options.constraint_width);
    placed = {box.x, box.y, box.width, box.height};
    if (stretch) return placed;
  }
  // Centred in the rounded cell; a face wider than it moves left by less
  // than a pixel, so that its glyphs still start in their own cell.
  double shift = (metrics.cell_width - metrics.face_width) / 2;
  if (shift < 0) shift -= std::trunc(shift);
  placed.x += shift;
  return placed;
}

// Bitmap glyphs keep their pixels whole.
void snap(Placement& placed, const Metrics& metrics) {
  const double right = metrics.cell_width - std::round(metrics.cell_width - placed.x - placed.width);
  const double top = metrics.cell_height - std::round(metrics.cell_height - placed.y - placed.height);
  placed.x = std::round(placed.x);
  placed.y = std::round(placed.y);
  placed.width = right - placed.x;
  placed.height = top - placed.y;
}

}  // namespace

Result<Glyph> CodepointResolver::renderGlyph(Allocator& allocator, Atlas& atlas, Index index, std::uint32_t glyph,
                                             const RenderOptions& options) noexcept {
  if (index.isSpecial()) {
    return sprite::renderGlyph(allocator, atlas, glyph, options.metrics, options.cell_width.value_or(1));
  }
  Face* face = TRY(collection_.getFace(index));
  if (glyph > 0xFFFF) return Glyph{};
  const auto id = std::uint16_t(glyph);

  platform::fonts::Rect measured = face->font.boundingRect({&id, 1});
  const bool color = face->drawsInColor(id);
  const bool bitmap = color && face->color->sbix;
  const double bold = bitmap ? 0 : face->synthetic_bold.value_or(0);
  measured = {measured.x - bold / 2, measured.y - bold / 2, measured.width + bold, measured.height + bold};
  if (measured.width < 0.25 || measured.height < 0.25) return Glyph{};

  Placement placed = place(measured, options);
  if (bitmap) snap(placed, options.metrics);
  const int margin = options.thicken && !bitmap ? 1 : 0;

  const std::size_t bytes_per_pixel = color ? 4 : 1;
  if (std::size_t(atlas.format()) != bytes_per_pixel) {
    log(Level::warning, face_scope, "font atlas color depth doesn't equal font color depth atlas={} glyph={}",
        std::size_t(atlas.format()), bytes_per_pixel);
    return fail(Error::InvalidAtlasFormat);
  }

  const double fx = placed.x - std::floor(placed.x);
  const double fy = placed.y - std::floor(placed.y);
  const double width = std::ceil(fx + placed.width) + 2 * margin;
  const double height = std::ceil(fy + placed.height) + 2 * margin;
  // A placement no atlas could hold would not fit in any.
  if (!(width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF)) return fail(Error::AtlasFull);
  const auto pixel_width = std::uint32_t(width);
  const auto pixel_height = std::uint32_t(height);

  std::span<std::uint8_t> pixels =
      TRY(allocator.allocArray<std::uint8_t>(std::size_t(pixel_width) * pixel_height * bytes_per_pixel));
  std::memset(pixels.data(), 0, pixels.size());
  const platform::fonts::GlyphDrawing drawing{
      .pixels = pixels,
      .width = pixel_width,
      .height = pixel_height,
      .color = color,
      .origin_x = measured.x,
      .origin_y = measured.y,
      .scale_x = placed.width / measured.width,
      .scale_y = placed.height / measured.height,
      .offset_x = fx + margin,
      .offset_y = fy + margin,
      .embolden = bold,
      .thicken = margin != 0 ? options.thicken_strength / 255.0 : 0,
  };
  const Result<void> drawn = face->font.draw(id, drawing);
  const Result<Atlas::Region> region =
      drawn ? atlas.reserve(allocator, pixel_width, pixel_height) : Result<Atlas::Region>(fail(drawn.error()));
  if (region) {
    const std::size_t row = std::size_t(pixel_width) * bytes_per_pixel;
    const std::size_t atlas_row = std::size_t(atlas.size()) * bytes_per_pixel;
    for (std::size_t y = 0; y < pixel_height; ++y) {
      std::memcpy(atlas.pixels().data() + (region->y + y) * atlas_row + std::size_t(region->x) * bytes_per_pixel,
                  pixels.data() + y * row, row);
    }
    atlas.markModified();
  }
  allocator.freeArray(pixels);
  if (!region) return fail(region.error());
  return Glyph{
      .width = pixel_width,
      .height = pixel_height,
      .offset_x = std::int32_t(std::floor(placed.x)) - margin,
      .offset_y = std::int32_t(std::floor(placed.y)) - margin + std::int32_t(pixel_height),
      .atlas_x = region->x,
      .atlas_y = region->y,
  };
}

}  // namespace nimbrel::font
