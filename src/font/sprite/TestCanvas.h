#pragma once

// For the sprite tests: metrics of a given cell, a routine drawn on a fresh
// canvas, and where its ink lies in cell coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/Allocator.h"
#include "font/Metrics.h"
#include "font/sprite/Canvas.h"
#include "font/sprite/Face.h"

namespace nimbrel::font::sprite::spritetest {

inline Metrics cellMetrics(std::uint32_t width, std::uint32_t height, std::uint32_t box_thickness = 1) {
  Metrics m;
  m.cell_width = width;
  m.cell_height = height;
  m.box_thickness = box_thickness;
  return m;
}

inline Canvas drawn(DrawFn draw, std::uint32_t codepoint, const Metrics& metrics, std::uint32_t width = 0) {
  if (width == 0) width = metrics.cell_width;
  Canvas canvas = Canvas::init(heapAllocator(), width, metrics.cell_height).value();
  EXPECT_TRUE(draw(codepoint, canvas, width, metrics.cell_height, metrics).has_value());
  return canvas;
}

// The coverage at cell coordinate (x, y); 0 off the canvas.
inline std::uint8_t at(const Canvas& canvas, std::int64_t x, std::int64_t y) {
  const std::int64_t sx = x + canvas.padding_x, sy = y + canvas.padding_y;
  if (sx < 0 || sy < 0 || sx >= canvas.width() || sy >= canvas.height()) return 0;
  return canvas.surface.bytes()[std::size_t(sy) * canvas.width() + std::size_t(sx)];
}

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The half-open runs of inked pixels along a row or a column, in cell
// coordinates, over the whole canvas.
inline Runs runs(const Canvas& canvas, bool along_row, std::int64_t fixed) {
  Runs result;
  const std::int64_t first = -std::int64_t(along_row ? canvas.padding_x : canvas.padding_y);
  const std::int64_t end = first + (along_row ? canvas.width() : canvas.height());
  for (std::int64_t i = first; i < end; ++i) {
    const bool ink = (along_row ? at(canvas, i, fixed) : at(canvas, fixed, i)) != 0;
    if (!ink) continue;
    if (!result.empty() && result.back().second == i) {
      ++result.back().second;
    } else {
      result.push_back({i, i + 1});
    }
  }
  return result;
}
inline Runs rowRuns(const Canvas& canvas, std::int64_t y) { return runs(canvas, true, y); }
inline Runs columnRuns(const Canvas& canvas, std::int64_t x) { return runs(canvas, false, x); }

}  // namespace nimbrel::font::sprite::spritetest

namespace nimbrel::font::sprite::spritetest {

// Fails unless exactly the pixels for which `ink` holds are opaque and the
// rest of the canvas, padding included, is blank.
template <class Ink>
void expectInk(const Canvas& canvas, Ink ink) {
  const std::int64_t x0 = -std::int64_t(canvas.padding_x), y0 = -std::int64_t(canvas.padding_y);
  for (std::int64_t y = y0; y < y0 + canvas.height(); ++y) {
    for (std::int64_t x = x0; x < x0 + canvas.width(); ++x) {
      ASSERT_EQ(at(canvas, x, y), ink(x, y) ? 255 : 0) << "at " << x << "," << y;
    }
  }
}

}  // namespace nimbrel::font::sprite::spritetest

namespace nimbrel::font::sprite::spritetest {

// What the sprite face's routine for `codepoint` draws on a glyph `span`
// cells wide.
inline Canvas drawnSprite(std::uint32_t codepoint, const Metrics& metrics, std::uint32_t span = 1) {
  const std::optional<DrawFunction> function = drawFunction(codepoint);
  const DrawFn draw = function ? routine(*function) : nullptr;
  EXPECT_NE(draw, nullptr) << std::hex << codepoint;
  if (draw == nullptr) return Canvas::init(heapAllocator(), 1, 1).value();
  return drawn(draw, codepoint, metrics, metrics.cell_width * span);
}

struct Rect {
  std::int64_t x0, y0, x1, y1;
  bool contains(std::int64_t x, std::int64_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Fails unless the pixels of the rectangles hold `alpha` and every other
// pixel of the canvas, padding included, is blank.
inline void expectRects(const Canvas& canvas, const std::vector<Rect>& rects, std::uint8_t alpha = 255) {
  const std::int64_t x0 = -std::int64_t(canvas.padding_x), y0 = -std::int64_t(canvas.padding_y);
  for (std::int64_t y = y0; y < y0 + canvas.height(); ++y) {
    for (std::int64_t x = x0; x < x0 + canvas.width(); ++x) {
      const bool inside = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains(x, y); });
      ASSERT_EQ(at(canvas, x, y), inside ? alpha : 0) << "at " << x << "," << y;
    }
  }
}

}  // namespace nimbrel::font::sprite::spritetest
