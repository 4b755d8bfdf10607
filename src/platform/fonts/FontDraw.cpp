// Drawing one glyph of a Font into a caller's bitmap.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/fonts/Font.h"
#include "platform/fonts/FontState.h"

namespace nimbrel::platform::fonts {

namespace {

FT_Pos to26Dot6(double pixels) { return FT_Pos(std::lround(pixels * 64)); }

// FreeType grows an outline up and to the right; this grows it by half the
// amount on every side.
void grow(FT_Outline& outline, double pixels) {
  if (pixels <= 0) return;
  const FT_Pos amount = to26Dot6(pixels);
  if (FT_Outline_Embolden(&outline, amount) == 0) FT_Outline_Translate(&outline, -amount / 2, -amount / 2);
}

// Coverage of the outline in the slot, placed as the drawing asks, into an
// 8-bit bitmap of the drawing's size.
Result<void> rasterise(FT_Library library, FT_Outline& outline, double font_scale, double shear,
                       const GlyphDrawing& drawing, std::span<std::uint8_t> coverage) {
  for (short i = 0; i < outline.n_points; ++i) {
    FT_Vector& point = outline.points[i];
    const double x = (double(point.x) + shear * double(point.y)) * font_scale;
    const double y = double(point.y) * font_scale;
    point = {to26Dot6(x), to26Dot6(y)};
  }
  grow(outline, drawing.embolden);
  for (short i = 0; i < outline.n_points; ++i) {
    FT_Vector& point = outline.points[i];
    const double x = (double(point.x) / 64 - drawing.origin_x) * drawing.scale_x + drawing.offset_x;
    const double y = (double(point.y) / 64 - drawing.origin_y) * drawing.scale_y + drawing.offset_y;
    point = {to26Dot6(x), to26Dot6(y)};
  }
  grow(outline, drawing.thicken);

  FT_Bitmap bitmap{};
  bitmap.rows = drawing.height;
  bitmap.width = drawing.width;
  bitmap.pitch = int(drawing.width);  // positive: the first row is the top
  bitmap.buffer = coverage.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) != 0) return fail(Error::OutOfMemory);
  return {};
}

// The share of [low, high) that lies in [cell, cell + 1).
double overlap(double low, double high, double cell) {
  return std::max(0.0, std::min(high, cell + 1) - std::max(low, cell));
}

// Area-averages the slot's strike bitmap onto the drawing: each bitmap pixel
// takes the mean of the strike pixels under it, outside the strike counting
// as transparent.
void resample(const FT_Bitmap& strike, double left, double top, double strike_scale, const GlyphDrawing& drawing) {
  const std::size_t bytes_per_pixel = drawing.color ? 4 : 1;
  // A strike pixel's side, and the source position of a bitmap position.
  const double source_x = 1 / (strike_scale * drawing.scale_x);
  const double source_y = 1 / (strike_scale * drawing.scale_y);
  const auto column = [&](double x) {
    return ((x - drawing.offset_x) / drawing.scale_x + drawing.origin_x - left) / strike_scale;
  };
  const auto row = [&](double y) {
    return (top - ((y - drawing.offset_y) / drawing.scale_y + drawing.origin_y)) / strike_scale;
  };
  for (std::uint32_t j = 0; j < drawing.height; ++j) {
    // Row j from the top spans y from height - j - 1 to height - j.
    const double row_low = row(double(drawing.height - j));
    const double row_high = row_low + source_y;
    for (std::uint32_t i = 0; i < drawing.width; ++i) {
      const double column_low = column(double(i));
      const double column_high = column_low + source_x;
      std::array<double, 4> sum{};
      const int first_row = std::max(0, int(std::floor(row_low)));
      const int last_row = std::min(int(strike.rows), int(std::ceil(row_high)));
      const int first_column = std::max(0, int(std::floor(column_low)));
      const int last_column = std::min(int(strike.width), int(std::ceil(column_high)));
      for (int r = first_row; r < last_row; ++r) {
        const double weight_y = overlap(row_low, row_high, r);
        const std::uint8_t* line = strike.buffer + std::ptrdiff_t(r) * strike.pitch;
        for (int c = first_column; c < last_column; ++c) {
          const double weight = weight_y * overlap(column_low, column_high, c);
          if (strike.pixel_mode == FT_PIXEL_MODE_BGRA) {
            for (std::size_t k = 0; k < 4; ++k) sum[k] += weight * line[c * 4 + k];
          } else {
            const double gray = strike.pixel_mode == FT_PIXEL_MODE_MONO ? ((line[c / 8] >> (7 - c % 8)) & 1) * 255.0
                                                                         : double(line[c]);
            sum = {weight * gray + sum[0], weight * gray + sum[1], weight * gray + sum[2], weight * gray + sum[3]};
          }
        }
      }
      std::uint8_t* out = drawing.pixels.data() + (std::size_t(j) * drawing.width + i) * bytes_per_pixel;
      const double area = source_x * source_y;
      const auto channel = [&](double value) { return std::uint8_t(std::clamp(std::lround(value / area), 0L, 255L)); };
      if (drawing.color) {
        for (std::size_t k = 0; k < 4; ++k) out[k] = channel(sum[k]);
      } else {
        out[0] = channel(sum[3]);
      }
    }
  }
}

}  // namespace

namespace {

bool loadOutline(FT_Face face, FT_UInt glyph) {
  return FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
         face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

// Paints premultiplied `color` over the bitmap where `coverage` says.
void paint(std::span<const std::uint8_t> coverage, FT_Color color, std::span<std::uint8_t> bgra) {
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    const unsigned alpha = coverage[i] * unsigned(color.alpha) / 255;
    if (alpha == 0) continue;
    std::uint8_t* out = &bgra[i * 4];
    const std::array<unsigned, 4> source = {color.blue * alpha / 255, color.green * alpha / 255,
                                            color.red * alpha / 255, alpha};
    for (std::size_t k = 0; k < 4; ++k) out[k] = std::uint8_t(source[k] + out[k] * (255 - alpha) / 255);
  }
}

}  // namespace

Result<void> Font::draw(std::uint16_t glyph, const GlyphDrawing& drawing) const noexcept {
  if (drawing.width == 0 || drawing.height == 0) return {};
  const std::lock_guard lock(state_->mutex);
  const FT_Face face = state_->face;
  const FT_Library library = state_->system->library();
  // Every way of drawing below loads into the slot or changes its outline.
  const bool measured = state_->holdsUnscaledOutline(glyph);
  state_->unscaled_outline.reset();
  if (FT_IS_SCALABLE(face) && !drawing.color) {
    if (!measured && !loadOutline(face, glyph)) return {};
    return rasterise(library, face->glyph->outline, state_->scale(), state_->shear, drawing, drawing.pixels);
  }
  if (FT_IS_SCALABLE(face)) {
    std::span<std::uint8_t> coverage =
        TRY(heapAllocator().allocArray<std::uint8_t>(std::size_t(drawing.width) * drawing.height));
    FT_Color* palette = nullptr;
    FT_Palette_Data palettes{};
    if (FT_Palette_Data_Get(face, &palettes) != 0 || FT_Palette_Select(face, 0, &palette) != 0) palette = nullptr;
    FT_LayerIterator layers{};
    FT_UInt layer = 0;
    FT_UInt color_index = 0;
    // A glyph without layers is one white layer of its own outline.
    bool more = FT_Get_Color_Glyph_Layer(face, glyph, &layer, &color_index, &layers);
    if (!more) {
      layer = glyph;
      color_index = 0xFFFF;
    }
    Result<void> drawn;
    do {
      std::memset(coverage.data(), 0, coverage.size());
      if (loadOutline(face, layer)) {
        drawn = rasterise(library, face->glyph->outline, state_->scale(), state_->shear, drawing, coverage);
        if (!drawn) break;
        // 0xFFFF is the text's colour; an index past the palette has none.
        const bool text_color = palette == nullptr || color_index >= palettes.num_palette_entries;
        paint(coverage, text_color ? FT_Color{255, 255, 255, 255} : palette[color_index], drawing.pixels);
      }
    } while (more && (more = FT_Get_Color_Glyph_Layer(face, glyph, &layer, &color_index, &layers)));
    heapAllocator().freeArray(coverage);
    return drawn;
  }
  if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return {};
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.buffer == nullptr) return {};
  // The strike's pixels in the font's: its top-left corner and its scale.
  const double scale = state_->strike_scale;
  resample(slot->bitmap, slot->bitmap_left * scale, slot->bitmap_top * scale, scale, drawing);
  return {};
}

}  // namespace nimbrel::platform::fonts
