/*
 * Adds up display columns for UTF-8 text by one of three rules and clamps the total to 16 bits at
 * the very end. The unicode rule walks grapheme clusters and lets each one settle its width from
 * all that was collected in it. The wcwidth rule adds code points one by one, and the no_zwj rule
 * cuts the text at joiners and applies the cluster rule to each piece. All three rest on the same
 * width of a single code point, so a change there moves all of them.
 */
#include "tui/GraphemeWidth.h"

#include <algorithm>
#include <limits>

#include "terminal/unicode/Properties.h"
#include "tui/unicode/GraphemeIterator.h"
#include "tui/unicode/Utf8Decoder.h"

namespace nimbrel::tui {
namespace {

using terminal::unicode::EastAsianWidth;
using terminal::unicode::GeneralCategory;
using terminal::unicode::Properties;

constexpr char32_t text_presentation_selector = 0xFE0E;
constexpr char32_t emoji_presentation_selector = 0xFE0F;
constexpr std::string_view zero_width_joiner = "\xE2\x80\x8D";

bool isZeroWidthFormat(char32_t c) noexcept {
  switch (c) {
    case 0x00AD:
    case 0x034F:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
      return true;
    default:
      return false;
  }
}

bool isVariationSelector(char32_t c) noexcept {
  return (c >= 0x180B && c <= 0x180D) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isControlCode(char32_t c) noexcept { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool isRegionalIndicator(char32_t c) noexcept { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool isSkinTone(char32_t c) noexcept { return c >= 0x1F3FB && c <= 0x1F3FF; }

unsigned codepointWidth(char32_t c, Properties properties) noexcept {
  if (isControlCode(c) || isZeroWidthFormat(c) || isVariationSelector(c)) return 0;
  const GeneralCategory category = properties.generalCategory();
  if (category == GeneralCategory::Mn || category == GeneralCategory::Me) return 0;
  const EastAsianWidth east_asian = properties.eastAsianWidth();
  // Ambiguous width falls to 1, and so does a spacing mark, since only Mn and Me were turned away
  // above.
  return east_asian == EastAsianWidth::wide || east_asian == EastAsianWidth::fullwidth ? 2 : 1;
}

std::uint16_t saturated(unsigned long width) noexcept {
  return std::uint16_t(std::min<unsigned long>(width, std::numeric_limits<std::uint16_t>::max()));
}

unsigned long wcwidth(std::string_view text) noexcept {
  unicode::Utf8Decoder decoder(text);
  unsigned long width = 0;
  while (const std::optional<char32_t> c = decoder.next()) {
    // A skin tone counts 2 here whatever its properties say, so a thumbs up with a tone makes 2 +
    // 2 = 4, where the cluster rule gives 2.
    width += isSkinTone(*c) ? 2 : codepointWidth(*c, Properties::get(*c));
  }
  return width;
}

// What decides the width of one grapheme cluster.
struct ClusterWidth {
  bool text_presentation = false;
  bool emoji_presentation = false;
  unsigned regional_indicators = 0;
  unsigned widest = 0;

  void add(char32_t c) noexcept {
    if (c == text_presentation_selector) {
      text_presentation = true;
      return;
    }
    if (c == emoji_presentation_selector) {
      emoji_presentation = true;
      return;
    }
    const Properties properties = Properties::get(c);
    emoji_presentation = emoji_presentation || properties.emojiPresentation();
    regional_indicators += isRegionalIndicator(c);
    widest = std::max(widest, codepointWidth(c, properties));
  }

  unsigned columns() const noexcept {
    // The text selector wins over the emoji one but keeps the 2 columns of a wide character; a
    // mark of width 0 is raised to 1.
    if (text_presentation) return std::max(widest, 1u);
    if (emoji_presentation || regional_indicators == 2) return 2;
    return widest;
  }
};

unsigned long clusterWidths(std::string_view text) noexcept {
  unicode::GraphemeIterator clusters(text);
  unsigned long width = 0;
  ClusterWidth cluster;
  while (const std::optional<unicode::GraphemeIterator::Step> step = clusters.nextCodepoint()) {
    cluster.add(step->codepoint);
    // The sum is taken only at a boundary, so the iterator must report one after the last code
    // point or the last cluster would be lost.
    if (!step->boundary_after) continue;
    width += cluster.columns();
    cluster = {};
  }
  return width;
}

unsigned long piecewiseWidths(std::string_view text) noexcept {
  unsigned long width = 0;
  while (true) {
    const std::size_t joiner = text.find(zero_width_joiner);
    // Without a joiner, npos makes this the whole rest; a joiner at either end leaves an empty
    // piece that adds 0.
    width += clusterWidths(text.substr(0, joiner));
    if (joiner == std::string_view::npos) return width;
    text.remove_prefix(joiner + zero_width_joiner.size());
  }
}

}  // namespace

std::uint16_t gwidth(std::string_view text, WidthMethod method) noexcept {
  switch (method) {
    case WidthMethod::unicode:
      return saturated(clusterWidths(text));
    case WidthMethod::wcwidth:
      return saturated(wcwidth(text));
    case WidthMethod::no_zwj:
      return saturated(piecewiseWidths(text));
  }
  return 0;
}

}  // namespace nimbrel::tui
