// Face::getMetrics: a face's measurements from its tables, falling back to
// what the font itself reports where a table is missing or unreadable.

#include "font/FaceMetrics.h"

#include <array>
#include <string_view>

#include "base/NumberText.h"
#include "font/Face.h"
#include "font/opentype/Head.h"
#include "font/opentype/Hhea.h"
#include "font/opentype/OS2.h"
#include "font/opentype/Post.h"
#include "font/opentype/Tag.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope scope = "font_face";

// The table parsed, or nothing when the font has none or it does not parse,
// which is logged.
template <class Table>
std::optional<Table> readTable(const platform::fonts::Font& font, std::uint32_t tag, std::string_view name) {
  const auto copy = font.copyTable(tag, heapAllocator());
  // A failed copy and an absent table both end here, without a log line; only a table that does
  // not parse is logged.
  if (!copy || !*copy) return std::nullopt;
  auto table = Table::init((*copy)->bytes());
  if (!table) {
    log(Level::warning, scope, "error parsing {} table: {}", name, table.error());
    return std::nullopt;
  }
  // The copied bytes are released on return, so a Table has to hold values, not pointers into
  // them.
  return *table;
}

// Bitmap-only fonts may carry 'bhed' in place of 'head', with the same layout. A failure is logged
// as "head" either way.
std::optional<opentype::Head> readHead(const platform::fonts::Font& font) {
  const bool has_head = font.tableLength(opentype::tag("head")).has_value();
  return readTable<opentype::Head>(font, has_head ? opentype::tag("head") : opentype::tag("bhed"), "head");
}

// In pixels. Descent is negative below the baseline, so sources that count it downwards are
// negated.
struct Line {
  double ascent, descent, line_gap;
};

// Picks one source for all three numbers, so that an ascent is not paired with another table's
// descent. Without 'hhea' the font's own numbers are used, even if 'OS/2' is there.
Line lineOf(const platform::fonts::Font& font, const std::optional<opentype::Hhea>& hhea,
            const std::optional<opentype::OS2>& os2, double px) {
  if (!hhea) return {font.ascent(), -font.descent(), font.leading()};
  const Line by_hhea{hhea->ascender * px, hhea->descender * px, hhea->lineGap * px};
  if (!os2) return by_hhea;
  const Line by_typo{os2->sTypoAscender * px, os2->sTypoDescender * px, os2->sTypoLineGap * px};
  // The font asks for its typographic numbers with this flag, which wins even over a filled
  // 'hhea'. Otherwise 'hhea' counts unless its ascender and descender are both 0, then the
  // typographic pair under the same test, and last the Windows pair, which has no line gap.
  if (os2->fsSelection & opentype::OS2::use_typo_metrics) return by_typo;
  if (hhea->ascender != 0 || hhea->descender != 0) return by_hhea;
  if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) return by_typo;
  return {os2->usWinAscent * px, -(os2->usWinDescent * px), 0};
}

// A number as the shortest decimal text that reads back the same.
class ShortestText {
 public:
  // text_ views bytes_ of the same object, so a copy would still look into the original's buffer.
  // The temporaries in getMetrics last until their log call is done. When writing fails the text
  // is empty.
  explicit ShortestText(double value) noexcept {
    input::SpanWriter out(bytes_);
    if (input::writeShortestFloat(out, value)) text_ = out.written();
  }
  std::string_view view() const noexcept { return text_; }

 private:
  std::array<char, 400> bytes_;  // the longest double without exponent
  std::string_view text_;
};

}  // namespace

FaceMetrics Face::getMetrics() const noexcept {
  const std::optional<opentype::Head> head = readHead(font);
  const std::optional<opentype::Post> post = readTable<opentype::Post>(font, opentype::tag("post"), "post");
  const std::optional<opentype::OS2> os2 = readTable<opentype::OS2>(font, opentype::tag("OS/2"), "OS/2");
  const std::optional<opentype::Hhea> hhea = readTable<opentype::Hhea>(font, opentype::tag("hhea"), "hhea");

  // A units per em of 0 would make every measure infinite.
  const double units_per_em = head && head->unitsPerEm != 0 ? head->unitsPerEm : font.unitsPerEm();
  FaceMetrics metrics{.px_per_em = font.size()};
  // Turns font units into pixels: at 12 pixels and 1000 units per em it is 0.012, so an ascender
  // of 800 gives 9.6. If the font reports 0 units as well, table measures become 0 instead of
  // infinite.
  const double px = units_per_em == 0 ? 0 : metrics.px_per_em / units_per_em;

  const Line line = lineOf(font, hhea, os2, px);
  metrics.ascent = line.ascent;
  metrics.descent = line.descent;
  metrics.line_gap = line.line_gap;

  // A thickness of 0 counts as not given, but a position beside it is still used if it is not 0.
  // With both 0 neither field is set. At 0.012 pixels a unit, position -100 and thickness 50 give
  // -1.2 and 0.6.
  if (post && post->underlineThickness != 0) {
    metrics.underline_position = post->underlinePosition * px;
    metrics.underline_thickness = post->underlineThickness * px;
  } else if (post && post->underlinePosition != 0) {
    metrics.underline_position = post->underlinePosition * px;
  }

  // A position of 0 is believed when a size comes with it. A size of 0 is not, and leaves the
  // thickness unset.
  if (os2 && (os2->yStrikeoutSize != 0 || os2->yStrikeoutPosition != 0)) {
    metrics.strikethrough_position = os2->yStrikeoutPosition * px;
    if (os2->yStrikeoutSize != 0) metrics.strikethrough_thickness = os2->yStrikeoutSize * px;
  }

  // Asks whether the table has the field, not whether it is 0; older 'OS/2' versions end before
  // it.
  metrics.cap_height = os2 && os2->sCapHeight ? *os2->sCapHeight * px : font.capHeight();
  metrics.ex_height = os2 && os2->sxHeight ? *os2->sxHeight * px : font.xHeight();

  // Missing characters count with glyph 0.
  std::array<std::uint16_t, 0x7F - 0x20> ascii{};
  // 0x7F - 0x20 is 95 entries, U+0020 to U+007E, which leaves out the delete character.
  for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = glyphIndex(std::uint32_t(0x20 + i)).value_or(0);
  for (const std::uint16_t glyph : ascii) {
    const double advance = font.advance(glyph);
    // The widest advance sets the cell width, so one wide character widens the cell for all.
    if (advance > metrics.cell_width) metrics.cell_width = advance;  // not a number never is
  }
  metrics.ascii_height = font.boundingRect(ascii).height;

  // One ideograph stands for the rest; a font without it leaves ic_width unset.
  if (const std::optional<std::uint16_t> water = glyphIndex(0x6C34)) {
    const double advance = font.advance(*water);
    const double width = font.boundingRect({&*water, 1}).width;
    // Ink 13 wide on an advance of 12 would spill out of its space, so that advance is not used as
    // a measure; ink 11 wide keeps the 12.
    if (width > advance) {
      std::array<char, 1024> name_buffer;
      // Needed only for the message, so a name that cannot be read does not fail the measuring.
      const Result<std::string_view> name = familyName(name_buffer);
      log(Level::warning, scope,
          "(getMetrics) Width of glyph '水' for font \"{}\" is greater than its advance ({} > {}), discarding "
          "ic_width metric.",
          name ? *name : std::string_view("<Error getting font name>"), ShortestText(width).view(),
          ShortestText(advance).view());
    } else {
      metrics.ic_width = advance;
    }
  }
  return metrics;
}

}  // namespace nimbrel::font
