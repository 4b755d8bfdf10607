/*
 * Rates how well one installed face fits a request. The face's weight and slant are gathered from
 * its traits, then its head and OS/2 tables, then its variation axes, and are compared with what
 * the request wants; the style name is measured against a list of expected words. The outcome is
 * packed into one integer so that ranking needs a single comparison. The catalog overload fetches
 * the facts and leaves the rating to the other.
 */
#include "font/discovery/Score.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "font/opentype/BigEndian.h"
#include "font/opentype/OS2.h"
#include "font/opentype/Tag.h"
#include "platform/log/Log.h"

namespace nimbrel::font::discovery {

namespace {

constexpr Scope scope = "discovery";

// The face's own idea of its weight and slant.
struct Shape {
  bool bold;
  bool italic;
};

// Tables only add to the shape: a flag the traits or another table has set is never cleared here.
// A table that cannot be parsed is logged and skipped, so the face is still scored.
void addTables(Shape& shape, const platform::fonts::FontFacts& facts) {
  if (facts.head) {
    // macStyle: bit 0 bold, bit 1 italic.
    if (facts.head->length < 54) {
      log(Level::warning, scope, "error parsing head table: {}", Error::EndOfStream);
    } else {
      const std::uint16_t mac_style = opentype::readU16(facts.head->bytes(), 44);
      shape.bold |= (mac_style & 1) != 0;
      shape.italic |= (mac_style & 2) != 0;
    }
  }
  if (facts.os2) {
    // fsSelection: bit 5 bold, bit 0 italic.
    if (const auto os2 = opentype::OS2::init(facts.os2->bytes())) {
      shape.bold |= (os2->fsSelection & (1 << 5)) != 0;
      shape.italic |= (os2->fsSelection & 1) != 0;
    } else {
      log(Level::warning, scope, "error parsing OS/2 table: {}", os2.error());
    }
  }
}

// Axes are told by their tags: their names are for people, and localised
// ("Weight"), so they cannot be matched.
void addAxes(Shape& shape, std::span<const platform::fonts::FontFacts::Axis> axes) {
  // "ital" outranks "slnt" in either order: coming later it overwrites the slant's verdict, coming
  // first it locks it out.
  bool italic_locked = false;
  for (const platform::fonts::FontFacts::Axis& axis : axes) {
    if (axis.tag == opentype::tag("wght")) {
      // Axes assign instead of adding, so they have the last word: a "wght" of 700 makes the face
      // bold, and 400 clears a bold flag from the tables.
      shape.bold = axis.value > 600;
    } else if (axis.tag == opentype::tag("ital")) {
      shape.italic = axis.value > 0.5;
      italic_locked = true;
    } else if (axis.tag == opentype::tag("slnt") && !italic_locked) {
      shape.italic = axis.value <= -5;
    }
  }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

bool containsIgnoringCase(std::string_view text, std::string_view word) {
  return !std::ranges::search(text, word, [](char x, char y) { return lower(x) == lower(y); }).empty() ||
         word.empty();
}

// What the style name should say, best first.
struct ExpectedWords {
  std::array<std::string_view, 4> words;
  std::size_t count;

  std::span<const std::string_view> items() const { return {words.data(), count}; }
};

// The first word is also the one the whole style name is compared with for style_exact; the others
// only add to the closeness.
ExpectedWords expectedWords(const Descriptor& descriptor) {
  if (descriptor.style) return {{*descriptor.style}, 1};
  if (descriptor.bold && descriptor.italic) return {{"bold italic", "bold", "italic", "oblique"}, 4};
  if (descriptor.bold) return {{"bold", "upright"}, 2};
  if (descriptor.italic) return {{"italic", "regular", "oblique"}, 3};
  return {{"regular", "upright"}, 2};
}

}  // namespace

std::uint32_t Score::packed() const noexcept {
  // Each field sits above all the less important ones, so a higher field outweighs everything
  // below it. Closeness fills bits 16 to 23 and the glyph count bits 0 to 15.
  return std::uint32_t(has_codepoint) << 28 | std::uint32_t(monospace) << 27 | std::uint32_t(style_exact) << 26 |
         std::uint32_t(italic_match) << 25 | std::uint32_t(bold_match) << 24 | std::uint32_t(style_closeness) << 16 |
         glyph_count;
}

Score score(const Descriptor& descriptor, const platform::fonts::FontFacts& facts, bool has_codepoint) noexcept {
  Shape shape{.bold = facts.traits.bold, .italic = facts.traits.italic};
  addTables(shape, facts);
  // Has to come after the tables, since the axes overwrite what those found.
  addAxes(shape, facts.axes.items());

  const std::string_view style = facts.style();
  const ExpectedWords expected = expectedWords(descriptor);
  std::size_t left = style.size();
  for (const std::string_view word : expected.items()) {
    // Takes off the length of each expected word found, stopping at 0 because the count is
    // unsigned. For a plain request "Regular" leaves 0 and gets closeness 255; "Semibold" contains
    // no expected word, leaves 8 and gets 247.
    if (containsIgnoringCase(style, word)) left -= std::min(left, word.size());
  }
  // Code point 0 means none was asked for, so it earns no credit. The glyph count is capped before
  // narrowing: 70000 becomes 65535, where a bare cast would give 4464.
  return {
      .has_codepoint = descriptor.codepoint != 0 && has_codepoint,
      .monospace = facts.traits.monospace,
      .style_exact = equalIgnoringCase(style, expected.words[0]),
      .italic_match = shape.italic == descriptor.italic,
      .bold_match = shape.bold == descriptor.bold,
      .style_closeness = std::uint8_t(255 - left),
      .glyph_count = std::uint16_t(std::min<std::uint32_t>(facts.glyph_count, 0xFFFF)),
  };
}

Score score(platform::fonts::FontCatalog& catalog, const Descriptor& descriptor,
            const platform::fonts::FontPattern& pattern) noexcept {
  const auto facts = catalog.facts().get(pattern);
  // A face whose facts cannot be read gets a default score and stays in the list, so one bad font
  // does not fail the whole search.
  if (!facts) return {};
  return score(descriptor, **facts, descriptor.codepoint != 0 && pattern.hasCodepoint(descriptor.codepoint));
}

}  // namespace nimbrel::font::discovery
