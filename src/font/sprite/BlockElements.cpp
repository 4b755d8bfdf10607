// Block elements, one-eighth blocks and bars, partial blocks and shades:
// hard-edged whole-pixel rectangles of the cell.

#include <cmath>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

// Halves round away from zero, so 2.5 becomes 3.
std::int64_t rounded(double v) { return std::int64_t(std::round(v)); }

// Quadrant bits of U+2596 to U+259F: upper left, upper right, lower left,
// lower right.
constexpr std::uint8_t quadrants[10] = {0b0100, 0b1000, 0b0001, 0b1101, 0b1001,
                                        0b0111, 0b1011, 0b0010, 0b0110, 0b1110};

// The low digit of `bit` picks the column and the next one the row: bit 2 is the left half of the
// lower row.
void quadrant(Canvas& canvas, const Metrics& metrics, std::uint32_t bit) {
  using namespace fraction;
  const bool right = bit & 1, lower = bit & 2;
  canvas.fractionRect(metrics, right ? half : zero, right ? whole : half, lower ? half : zero, lower ? whole : half);
}

}  // namespace

// The branches go up through the code points, and each relies on the earlier ones having taken the
// lower codes. The fills take left, top, right and bottom, with y growing downwards and the last
// two exclusive.
Result<void> drawBlockElement(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                              Metrics metrics) noexcept {
  const std::int64_t w = metrics.cell_width, h = metrics.cell_height;
  const double wd = w, hd = h;
  if (codepoint == 0x2580) {
    canvas.fill(0, 0, w, rounded(hd / 2));
  } else if (codepoint <= 0x2587) {
    // The bar grows from the bottom edge: U+2581 in a 20-pixel cell is 2.5 rows, rounded to 3, and
    // fills rows 17 to 19.
    canvas.fill(0, h - rounded(hd * (codepoint - 0x2580) / 8), w, h);
  } else if (codepoint == 0x2588) {
    canvas.fill(0, 0, w, h);
  } else if (codepoint <= 0x258F) {
    // The codes run from wide to narrow: U+2589 is seven eighths and U+258F one.
    canvas.fill(0, 0, rounded(wd * (0x2590 - codepoint) / 8), h);
  } else if (codepoint == 0x2590) {
    // Subtracting the rounded half from the right edge makes both halves equally wide. At width 7
    // each is 4 pixels and they share column 3.
    canvas.fill(w - rounded(wd / 2), 0, w, h);
  } else if (codepoint <= 0x2593) {
    // The three shades have alpha 64, 128 and 192.
    canvas.fill(0, 0, w, h, std::uint8_t(64 * (codepoint - 0x2590)));
  } else if (codepoint == 0x2594) {
    canvas.fill(0, 0, w, rounded(hd / 8));
  } else if (codepoint == 0x2595) {
    canvas.fill(w - rounded(wd / 8), 0, w, h);
  } else {
    // U+259A has index 4 and bits 0b1001, which draw the upper left and lower right quadrants.
    const std::uint8_t bits = quadrants[codepoint - 0x2596];
    for (std::uint32_t bit = 0; bit < 4; ++bit) {
      if (bits >> bit & 1) quadrant(canvas, metrics, bit);
    }
  }
  return {};
}

Result<void> drawVerticalEighth(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                Metrics metrics) noexcept {
  // U+1FB70 gives k = 1, the second eighth from the left. Taking both edges from the same table
  // lets neighbouring bars use the same boundary code.
  const std::uint32_t k = codepoint - 0x1FB6F;
  canvas.fractionRect(metrics, fraction::eighths[k], fraction::eighths[k + 1], fraction::zero, fraction::whole);
  return {};
}

Result<void> drawHorizontalEighth(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                  Metrics metrics) noexcept {
  // U+1FB76 gives k = 1, the second eighth from the top.
  const std::uint32_t k = codepoint - 0x1FB75;
  canvas.fractionRect(metrics, fraction::zero, fraction::whole, fraction::eighths[k], fraction::eighths[k + 1]);
  return {};
}

Result<void> drawEighthsAndShades(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width,
                                  std::uint32_t height, Metrics metrics) noexcept {
  const std::int64_t w = metrics.cell_width, h = metrics.cell_height;
  const double wd = w, hd = h;
  const std::int64_t e = rounded(wd / 8), f = rounded(hd / 8);
  const std::int64_t half_w = rounded(wd / 2), half_h = rounded(hd / 2);
  // Eighths of the height or width: 1/4, 3/8, 5/8, 3/4, 7/8.
  constexpr std::uint32_t parts[5] = {2, 3, 5, 6, 7};
  switch (codepoint) {
    case 0x1FB7C:
      canvas.fill(0, 0, e, h);
      canvas.fill(0, h - f, w, h);
      break;
    case 0x1FB7D:
      canvas.fill(0, 0, e, h);
      canvas.fill(0, 0, w, f);
      break;
    case 0x1FB7E:
      canvas.fill(w - e, 0, w, h);
      canvas.fill(0, 0, w, f);
      break;
    case 0x1FB7F:
      canvas.fill(w - e, 0, w, h);
      canvas.fill(0, h - f, w, h);
      break;
    case 0x1FB80:
      canvas.fill(0, 0, w, f);
      canvas.fill(0, h - f, w, h);
      break;
    case 0x1FB81:
      // These count from zero, so they are the first, third, fifth and eighth bands. In a 20-pixel
      // cell they start at rows 0, 5, 10 and 17.
      for (const std::uint32_t k : {0, 2, 4, 7}) {
        canvas.fractionRect(metrics, fraction::zero, fraction::whole, fraction::eighths[k], fraction::eighths[k + 1]);
      }
      break;
    case 0x1FB82:
    case 0x1FB83:
    case 0x1FB84:
    case 0x1FB85:
    case 0x1FB86:
      // U+1FB86 takes the last part, 7: 17.5 rows of 20, rounded to 18.
      canvas.fill(0, 0, w, rounded(hd * parts[codepoint - 0x1FB82] / 8));
      break;
    case 0x1FB87:
    case 0x1FB88:
    case 0x1FB89:
    case 0x1FB8A:
    case 0x1FB8B:
      canvas.fill(w - rounded(wd * parts[codepoint - 0x1FB87] / 8), 0, w, h);
      break;
    case 0x1FB8C:
      canvas.fill(0, 0, half_w, h, 128);
      break;
    case 0x1FB8D:
      canvas.fill(w - half_w, 0, w, h, 128);
      break;
    case 0x1FB8E:
      canvas.fill(0, 0, w, half_h, 128);
      break;
    case 0x1FB8F:
      canvas.fill(0, h - half_h, w, h, 128);
      break;
    case 0x1FB90:
      canvas.fill(0, 0, w, h, 128);
      break;
    case 0x1FB91:
      canvas.fill(0, 0, w, h, 128);
      // The opaque half has to come after the shade, because a later fill replaces the pixels
      // under it.
      canvas.fill(0, 0, w, half_h);
      break;
    case 0x1FB92:
      canvas.fill(0, 0, w, h, 128);
      canvas.fill(0, h - half_h, w, h);
      break;
    case 0x1FB93:
      break;
    case 0x1FB94:
      canvas.fill(0, 0, w, h, 128);
      canvas.fill(w - half_w, 0, w, h);
      break;
    case 0x1FB95:
    case 0x1FB96:
      // U+1FB95 passes parity 0 and U+1FB96 parity 1, the inverse board.
      drawCheckerBoard(metrics, canvas, codepoint - 0x1FB95);
      break;
    default: {  // U+1FB97, over the whole glyph
      // The glyph's own size is used here instead of the cell's, so a glyph two 10-pixel cells
      // wide gets bars 20 pixels long. At height 20 they fill rows 5 to 9 and 15 to 19.
      const std::int64_t gw = width, gh = height;
      canvas.fill(0, gh / 4, gw, gh / 2);
      canvas.fill(0, 3 * gh / 4, gw, gh);
      break;
    }
  }
  return {};
}

}  // namespace nimbrel::font::sprite
