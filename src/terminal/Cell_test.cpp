/*
 * Pins down how a cell packs its content tag, codepoint or colour, style and flags into one 64-bit
 * word. One test builds a typical cell and compares the whole word, another drives each listed
 * field through a table of setter and getter pairs, and the last checks when a cell counts as
 * having text. The layout is written out here as literal bit positions, so moving a field in the
 * cell means changing these numbers too.
 */
#include "terminal/Cell.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nimbrel::terminal {
namespace {

// Mask with bits first to last set, both ends included: bits(2, 9) shifts all ones right by 56 to
// get 0xFF, then left by 2 to get 0x3FC. Needs first <= last <= 63, which keeps both shifts below
// 64.
constexpr std::uint64_t bits(unsigned first, unsigned last) {
  return (~std::uint64_t{0} >> (63 - (last - first))) << first;
}

TEST(Cell, SmileyWithStyleFiveWideAndProtected) {
  Cell cell;
  cell.setCodepoint(U'\U0001F600');
  cell.setStyleId(5);
  cell.setWide(Cell::Wide::wide);
  cell.setProtected(true);
  // The codepoint tag adds no term because its value is 0 in bits 0-1.
  EXPECT_EQ(cell.word, (std::uint64_t{0x1F600} << 2) | (std::uint64_t{5} << 26) | (std::uint64_t{1} << 42) |
                           (std::uint64_t{1} << 44));
  EXPECT_EQ(cell.contentTag(), Cell::ContentTag::codepoint);
  EXPECT_EQ(cell.codepoint(), U'\U0001F600');
  EXPECT_EQ(cell.styleId(), 5);
  EXPECT_EQ(cell.wide(), Cell::Wide::wide);
  EXPECT_TRUE(cell.isProtected());
  EXPECT_FALSE(cell.hyperlink());
  EXPECT_TRUE(cell.hasText());
}

// Each field owns exactly its bits: writing all ones sets only them, writing
// zero into a full word clears only them.
TEST(Cell, EveryFieldSitsAtItsBits) {
  struct Field {
    std::string_view name;
    unsigned first;
    unsigned last;
    void (*write)(Cell&, std::uint64_t);
    std::uint64_t (*read)(const Cell&);
  };
  // Ranges overlap on purpose: codepoint, palette and the colour channels share bits 2-25, and the
  // tag tells which reading applies. A channel is written by reading the whole colour back first,
  // so the other two keep their bits.
  const Field fields[] = {
      {"content_tag", 0, 1, [](Cell& c, std::uint64_t v) { c.setContentTag(Cell::ContentTag(v)); },
       [](const Cell& c) { return std::uint64_t(c.contentTag()); }},
      {"codepoint", 2, 22, [](Cell& c, std::uint64_t v) { c.setCodepoint(char32_t(v)); },
       [](const Cell& c) { return std::uint64_t(c.codepoint()); }},
      {"palette", 2, 9, [](Cell& c, std::uint64_t v) { c.setColorPalette(std::uint8_t(v)); },
       [](const Cell& c) { return std::uint64_t(c.colorPalette()); }},
      {"red", 2, 9, [](Cell& c, std::uint64_t v) { Rgb rgb = c.colorRgb(); rgb.r = std::uint8_t(v); c.setColorRgb(rgb); },
       [](const Cell& c) { return std::uint64_t(c.colorRgb().r); }},
      {"green", 10, 17, [](Cell& c, std::uint64_t v) { Rgb rgb = c.colorRgb(); rgb.g = std::uint8_t(v); c.setColorRgb(rgb); },
       [](const Cell& c) { return std::uint64_t(c.colorRgb().g); }},
      {"blue", 18, 25, [](Cell& c, std::uint64_t v) { Rgb rgb = c.colorRgb(); rgb.b = std::uint8_t(v); c.setColorRgb(rgb); },
       [](const Cell& c) { return std::uint64_t(c.colorRgb().b); }},
      {"style_id", 26, 41, [](Cell& c, std::uint64_t v) { c.setStyleId(std::uint16_t(v)); },
       [](const Cell& c) { return std::uint64_t(c.styleId()); }},
      {"wide", 42, 43, [](Cell& c, std::uint64_t v) { c.setWide(Cell::Wide(v)); },
       [](const Cell& c) { return std::uint64_t(c.wide()); }},
      {"protected", 44, 44, [](Cell& c, std::uint64_t v) { c.setProtected(v != 0); },
       [](const Cell& c) { return std::uint64_t(c.isProtected()); }},
      {"hyperlink", 45, 45, [](Cell& c, std::uint64_t v) { c.setHyperlink(v != 0); },
       [](const Cell& c) { return std::uint64_t(c.hyperlink()); }},
      {"semantic_content", 46, 47, [](Cell& c, std::uint64_t v) { c.setSemanticContent(std::uint8_t(v)); },
       [](const Cell& c) { return std::uint64_t(c.semanticContent()); }},
  };
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    const std::uint64_t mask = bits(field.first, field.last);
    // The field's largest value before it is shifted into place, such as 0xFFFF for style_id.
    const std::uint64_t all_ones = mask >> field.first;
    Cell cell;
    field.write(cell, all_ones);
    EXPECT_EQ(cell.word, mask);
    EXPECT_EQ(field.read(cell), all_ones);
    // Starting from a full word catches a setter that only ORs its value in and never clears the
    // old bits.
    Cell full{~std::uint64_t{0}};
    field.write(full, 0);
    EXPECT_EQ(full.word, ~mask);
  }
}

TEST(Cell, HasTextOnlyForACodepointTagWithACodepoint) {
  struct Case {
    Cell::ContentTag tag;
    char32_t codepoint;
    bool has_text;
  };
  const Case cases[] = {
      {Cell::ContentTag::codepoint, 0, false},
      {Cell::ContentTag::codepoint, U'a', true},
      {Cell::ContentTag::codepoint_grapheme, U'e', true},
      {Cell::ContentTag::bg_color_palette, U'a', false},  // the bits are a palette index then
      {Cell::ContentTag::bg_color_rgb, U'a', false},
  };
  for (const Case& c : cases) {
    Cell cell;
    // The codepoint is stored under the colour tags too, so only the tag can make those cases
    // false.
    cell.setContentTag(c.tag);
    cell.setCodepoint(c.codepoint);
    EXPECT_EQ(cell.hasText(), c.has_text) << int(c.tag) << " " << std::uint32_t(c.codepoint);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
