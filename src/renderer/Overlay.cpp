/*
 * Paints tinted rectangles onto a pixel canvas the size of the terminal grid. drawOverlayFeatures
 * picks the drawing functions for each feature; these scan the snapshot's rows, join neighbouring
 * cells or rows of the same sort into runs, and hand each run to Overlay::mark. That turns cell
 * counts into pixels and paints a fill, then a stronger outline on top. Marks pile up on the
 * canvas until clear() is called.
 */
#include "renderer/Overlay.h"

#include <algorithm>
#include <limits>

#include "font/sprite/raster/Context.h"
#include "platform/log/Log.h"

namespace nimbrel::renderer {

namespace {

using Color = std::array<std::uint8_t, 3>;

constexpr std::uint8_t fill_alpha = 96;
constexpr std::uint8_t outline_alpha = 200;
constexpr Color hyperlink_color{180, 180, 255};
constexpr Color prompt_color{255, 200, 64};
constexpr Color content_color{64, 200, 255};
// The widest a prompt bar gets, in pixels.
constexpr std::uint32_t prompt_bar_width = 5;

// Multiplies the colour by its alpha, rounding down, and packs alpha in the top byte and red in
// the lowest. Colour {180, 180, 255} at alpha 96 gives 67, 67 and 96, so the word is 0x60604343.
raster::Pixel premultiplied(Color color, std::uint8_t alpha) noexcept {
  const auto channel = [alpha](std::uint8_t value) { return std::uint32_t(value) * alpha / 255; };
  return {std::uint32_t(alpha) << 24 | channel(color[2]) << 16 | channel(color[1]) << 8 | channel(color[0]),
          raster::PixelFormat::abgr};
}

// Checks before narrowing, so 2147483647 passes and 2147483648 is Overflow instead of a negative
// coordinate.
Result<std::int32_t> pixels31(std::uint64_t value) noexcept {
  if (value > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return fail(Error::Overflow);
  return std::int32_t(value);
}

struct Rect {
  double left, top, right, bottom;
};

Result<void> addRect(raster::Context& context, Rect rect) noexcept {
  TRY(context.moveTo(rect.left, rect.top));
  TRY(context.path.lineTo(context.allocator, rect.right, rect.top));
  TRY(context.path.lineTo(context.allocator, rect.right, rect.bottom));
  TRY(context.path.lineTo(context.allocator, rect.left, rect.bottom));
  return context.path.close(context.allocator);
}

// The rectangles go into one path and are filled together, which is what lets the even-odd rule
// cut one out of another.
Result<void> paint(raster::Surface& surface, Allocator& allocator, std::span<const Rect> rects, raster::Pixel pixel,
                   raster::FillRule rule) noexcept {
  raster::Context context(allocator, surface);
  context.setSource(pixel);
  context.fill_rule = rule;
  for (const Rect& rect : rects) TRY(addRect(context, rect));
  return context.fill();
}

bool isPromptStart(terminal::Row row) noexcept {
  const auto marking = std::uint8_t(row.semanticPrompt());
  return marking == 1 || marking == 3;
}

// A run is judged by the cells' hyperlink flag alone, so two different links side by side share
// one border.
void drawHyperlinks(Overlay& overlay, const terminal::RenderSnapshot& snapshot) noexcept {
  const auto rows = snapshot.rowList();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (!rows[y].raw.link()) continue;
    const auto cells = rows[y].cells.items();
    for (std::size_t x = 0; x < cells.size();) {
      if (!cells[x].hyperlink()) {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < cells.size() && cells[end].hyperlink()) ++end;
      if (auto drawn = overlay.mark(std::uint32_t(x), std::uint32_t(y), std::uint32_t(end - x), 1, hyperlink_color);
          !drawn) {
        log(Level::warning, defaultScope, "Error drawing hyperlink border: {}", drawn.error());
      }
      x = end;
    }
  }
}

void drawPromptBars(Overlay& overlay, const terminal::RenderSnapshot& snapshot) noexcept {
  const auto rows = snapshot.rowList();
  // A cell 8 pixels wide gets a bar of 5, one 3 pixels wide a bar of 3.
  const std::uint32_t bar_width = std::min(overlay.cellSize().width, prompt_bar_width);
  for (std::size_t y = 0; y < rows.size();) {
    if (!isPromptStart(rows[y].raw)) {
      ++y;
      continue;
    }
    // Continuation rows lengthen the bar: a start at row 4 followed by two of them gives end 7 and
    // a bar 3 rows tall.
    std::size_t end = y + 1;
    while (end < rows.size() && rows[end].raw.semanticPrompt() == terminal::Row::SemanticPrompt::prompt_continuation) {
      ++end;
    }
    if (auto drawn = overlay.mark(0, std::uint32_t(y), 1, std::uint32_t(end - y), prompt_color, bar_width); !drawn) {
      log(Level::warning, "renderer_overlay", "Error drawing semantic prompt bar: {}", drawn.error());
    }
    y = end;
  }
}

void drawSemanticContent(Overlay& overlay, const terminal::RenderSnapshot& snapshot) noexcept {
  const auto rows = snapshot.rowList();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const auto cells = rows[y].cells.items();
    for (std::size_t x = 0; x < cells.size();) {
      const std::uint8_t kind = cells[x].semanticContent();
      // Starting past `x` keeps the scan moving over runs of kind 0 too, which are skipped without
      // a mark.
      std::size_t end = x + 1;
      while (end < cells.size() && cells[end].semanticContent() == kind) ++end;
      if (kind != 0) {
        const Color color = kind == 2 ? prompt_color : content_color;
        if (auto drawn = overlay.mark(std::uint32_t(x), std::uint32_t(y), std::uint32_t(end - x), 1, color);
            !drawn) {
          log(Level::warning, "renderer_overlay", "Error drawing semantic content highlight: {}", drawn.error());
        }
      }
      x = end;
    }
  }
}

}  // namespace

Result<Overlay> Overlay::init(Allocator& allocator, std::uint64_t width, std::uint64_t height,
                              CellSize cell) noexcept {
  const auto limit = std::uint64_t(std::numeric_limits<std::int32_t>::max());
  // Bounds both sizes before the casts to int32 below.
  if (width == 0 || height == 0 || width > limit || height > limit) return fail(Error::InvalidDimensions);
  raster::Surface surface =
      TRY(raster::Surface::init(allocator, raster::PixelFormat::abgr, std::int32_t(width), std::int32_t(height)));
  return Overlay(std::move(surface), allocator, cell);
}

// The cell size has to match as well, because mark() scales by the one the overlay was made with.
bool Overlay::fits(std::uint64_t width, std::uint64_t height, CellSize cell) const noexcept {
  return width == this->width() && height == this->height() && cell == cell_;
}

// Zero in the four bytes is a fully transparent pixel.
void Overlay::clear() noexcept { std::ranges::fill(surface_.bytes(), std::uint8_t{0}); }

// With cells of 8 by 10, mark(1, 1, 2, 1) gives left 8, top 10, width 16 and height 10, hence
// right 24 and bottom 20, both exclusive.
Result<void> Overlay::mark(std::uint32_t x, std::uint32_t y, std::uint32_t columns, std::uint32_t rows, Color color,
                           std::optional<std::uint32_t> width_limit) noexcept {
  const std::int32_t left = TRY(pixels31(std::uint64_t(x) * cell_.width));
  const std::int32_t top = TRY(pixels31(std::uint64_t(y) * cell_.height));
  std::uint64_t wide = std::uint64_t(columns) * cell_.width;
  if (width_limit) wide = std::min<std::uint64_t>(wide, *width_limit);
  const std::int32_t width = TRY(pixels31(wide));
  const std::int32_t height = TRY(pixels31(std::uint64_t(rows) * cell_.height));
  // Each term fits 31 bits but their sum may not; a double holds it exactly.
  const double right = double(left) + width;
  const double bottom = double(top) + height;
  const Rect outer{double(left), double(top), right, bottom};
  const Rect fill[] = {outer};
  TRY(paint(surface_, allocator_, fill, premultiplied(color, fill_alpha), raster::FillRule::non_zero));
  // The outline is the rectangle less its inside one pixel in: each of its
  // pixels is painted once, corners included.
  const Rect inner{left + 1.0, top + 1.0, std::max(left + 1.0, right - 1), std::max(top + 1.0, bottom - 1)};
  // For a rectangle 1 or 2 pixels wide or tall, the max() calls leave the inside empty instead of
  // turned over, so the outline covers it whole.
  const Rect outline[] = {outer, inner};
  return paint(surface_, allocator_, outline, premultiplied(color, outline_alpha), raster::FillRule::even_odd);
}

void drawOverlayFeatures(Overlay& overlay, std::span<const OverlayFeature> features,
                         const terminal::RenderSnapshot& snapshot) noexcept {
  for (const OverlayFeature feature : features) {
    switch (feature) {
      case OverlayFeature::hyperlinks:
        drawHyperlinks(overlay, snapshot);
        break;
      case OverlayFeature::semantic_prompts:
        // The bars go first, so the content tint lies over them where both reach column 0.
        drawPromptBars(overlay, snapshot);
        drawSemanticContent(overlay, snapshot);
        break;
    }
  }
}

}  // namespace nimbrel::renderer
