/*
 * Picks the drawing routine for a box-drawing code point. Dashes are recognised first and
 * described by dashOf, then the corners and diagonals are picked out one by one, and whatever is
 * left is looked up in arm_table and drawn by Box::lines. The table is built at compile time from
 * the letters. Sizes come from the metrics, as the width and height arguments are ignored.
 */
#include <array>
#include <string_view>

#include "font/sprite/Box.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

// The arms of each line glyph, up, right, down, left: . none, l light,
// h heavy, d double. Blank entries are the dashed lines, the rounded
// corners and the diagonals.
constexpr std::string_view arm_letters =
    ".l.l.h.hl.l.h.h.                                .ll..hl..lh..hh."
    "..ll..lh..hl..hhll..lh..hl..hh..l..ll..hh..lh..hlll.lhl.hll.llh."
    "hlh.hhl.lhh.hhh.l.lll.lhh.lll.hlh.hlh.lhl.hhh.hh.lll.llh.hll.hlh"
    ".lhl.lhh.hhl.hhhll.lll.hlh.llh.hhl.lhl.hhh.lhh.hlllllllhlhlllhlh"
    "hlllllhlhlhlhllhhhllllhhlhhlhhlhlhhhhlhhhhhlhhhh                "
    ".d.dd.d..dl..ld..dd...ld..dl..ddld..dl..dd..l..dd..ld..dldl.dld."
    "ddd.l.ldd.dld.dd.dld.ldl.dddld.ddl.ldd.dldlddldldddd            "
    "                ...ll....l....l....hh....h....h..h.ll.h..l.hh.l.";

// Dots and blanks both end up as none through the default.
constexpr Box::Style styleOf(char letter) {
  switch (letter) {
    case 'l':
      return Box::light;
    case 'h':
      return Box::heavy;
    case 'd':
      return Box::double_;
    default:
      return Box::none;
  }
}

// Entry i belongs to U+2500 + i. U+250C is entry 12, spelled ".ll.", so right and down are light
// and the byte is 1 << 2 | 1 << 4 = 0x14.
constexpr auto arm_table = [] {
  std::array<std::uint8_t, 128> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view a = arm_letters.substr(i * 4, 4);
    table[i] = Box::arms(styleOf(a[0]), styleOf(a[1]), styleOf(a[2]), styleOf(a[3]));
  }
  return table;
}();
// A dropped or extra letter would shift the glyphs after it; the length check stops the build
// instead.
static_assert(arm_letters.size() == 128 * 4);

struct Dash {
  bool vertical;
  std::uint8_t count;
  bool heavy;
  enum Gap : std::uint8_t { preferred, thickness, double_thickness } gap;
};

// The default stands for U+254F alone, so callers must check isDash first.
constexpr Dash dashOf(std::uint32_t codepoint) {
  switch (codepoint) {
    case 0x2504: return {false, 3, false, Dash::preferred};
    case 0x2505: return {false, 3, true, Dash::preferred};
    case 0x2506: return {true, 3, false, Dash::preferred};
    case 0x2507: return {true, 3, true, Dash::preferred};
    case 0x2508: return {false, 4, false, Dash::preferred};
    case 0x2509: return {false, 4, true, Dash::preferred};
    case 0x250A: return {true, 4, false, Dash::preferred};
    case 0x250B: return {true, 4, true, Dash::preferred};
    case 0x254C: return {false, 2, false, Dash::thickness};
    case 0x254D: return {false, 2, true, Dash::double_thickness};
    case 0x254E: return {true, 2, false, Dash::double_thickness};
    default: return {true, 2, true, Dash::double_thickness};  // U+254F
  }
}

bool isDash(std::uint32_t c) { return (c >= 0x2504 && c <= 0x250B) || (c >= 0x254C && c <= 0x254F); }

}  // namespace

Result<void> Box::draw(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                       Metrics metrics) noexcept {
  const std::uint32_t t = metrics.box_thickness;
  // This has to come before the table lookup: the dashes' entries there are blank and would draw
  // nothing.
  if (isDash(codepoint)) {
    const Dash dash = dashOf(codepoint);
    const std::uint32_t thickness = dash.heavy ? addSat(t, t) : t;
    // The preferred gap is at least 4 pixels and grows with lines thicker than that. It is an
    // upper bound, since the dash routines shrink it in small cells.
    const std::uint32_t gap = dash.gap == Dash::preferred ? (t > 4 ? t : 4)
                              : dash.gap == Dash::thickness ? t
                                                            : addSat(t, t);
    if (dash.vertical) {
      Box::dashVertical(metrics, canvas, dash.count, thickness, gap);
    } else {
      Box::dashHorizontal(metrics, canvas, dash.count, thickness, gap);
    }
    return {};
  }
  switch (codepoint) {
    case 0x256D: return Box::arc(metrics, canvas, Box::Corner::down_right);
    case 0x256E: return Box::arc(metrics, canvas, Box::Corner::down_left);
    case 0x256F: return Box::arc(metrics, canvas, Box::Corner::up_left);
    case 0x2570: return Box::arc(metrics, canvas, Box::Corner::up_right);
    case 0x2571: Box::diagonalUp(metrics, canvas); return {};
    case 0x2572: Box::diagonalDown(metrics, canvas); return {};
    case 0x2573:
      Box::diagonalUp(metrics, canvas);
      Box::diagonalDown(metrics, canvas);
      return {};
    default:
      // The mask keeps the index inside the 128 entries whatever the code point. U+253C gives
      // index 60, four light arms.
      Box::lines(metrics, canvas, arm_table[(codepoint - 0x2500) & 0x7F]);
      return {};
  }
}

}  // namespace nimbrel::font::sprite
