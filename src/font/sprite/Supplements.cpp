// Legacy computing glyphs that are box lines with a bar along a cell edge.

#include "font/sprite/Box.h"
#include "font/sprite/Routines.h"

namespace nimbrel::font::sprite {

namespace {

// The first and third arguments of Box::arms are the vertical arms, the second and fourth the
// horizontal ones.
constexpr std::uint8_t light_horizontal = Box::arms(Box::none, Box::light, Box::none, Box::light);
constexpr std::uint8_t light_vertical = Box::arms(Box::light, Box::none, Box::light, Box::none);

}  // namespace

Result<void> drawHorizontalWithVerticalStroke(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                              Metrics metrics) noexcept {
  Box::lines(metrics, canvas, Box::arms(Box::heavy, Box::light, Box::heavy, Box::light));
  return {};
}

Result<void> drawLineWithEdgeCorner(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                    std::uint32_t height, Metrics metrics) noexcept {
  // Signed 64-bit copies let w - t or h - t go negative instead of wrapping when the bar is
  // thicker than the cell.
  const std::int64_t w = width, h = height, t = metrics.box_thickness;
  switch (codepoint) {
    case 0x1CC1B:
      Box::lines(metrics, canvas, light_horizontal);
      canvas.fill(w - t, 0, w, h / 2);
      break;
    case 0x1CC1C:
      Box::lines(metrics, canvas, light_horizontal);
      // Upper and lower bars split at the same h / 2, so an odd height of 21 gives rows 0..10 and
      // 10..21.
      canvas.fill(w - t, h / 2, w, h);
      break;
    case 0x1CC1D:
      // The long line itself lies on the cell edge here, so Box::lines, which centres its lines,
      // is not used.
      canvas.fill(0, 0, w, t);
      canvas.fill(0, 0, t, h / 2);
      break;
    default:  // U+1CC1E
      canvas.fill(0, h - t, w, h);
      canvas.fill(0, h / 2, t, h);
      break;
  }
  return {};
}

Result<void> drawVerticalWithEdgeBar(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                     std::uint32_t height, Metrics metrics) noexcept {
  const std::int64_t w = width, h = height, t = metrics.box_thickness;
  Box::lines(metrics, canvas, light_vertical);
  const bool right = codepoint == 0x1CE16 || codepoint == 0x1CE17;
  const bool bottom = codepoint == 0x1CE17 || codepoint == 0x1CE19;
  // At w = 11 the left bar spans 0..5 and the right 5..11; both overlap the centred line at 4..6,
  // leaving no gap.
  canvas.fill(right ? w / 2 : 0, bottom ? h - t : 0, right ? w : w / 2, bottom ? h : t);
  return {};
}

}  // namespace nimbrel::font::sprite
