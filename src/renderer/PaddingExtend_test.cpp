/*
 * Feeds rowNeverExtendBg rows built from short sketches and checks its answer, first through a
 * table with a single reason for refusal in each refused row, then by probing the edges of the
 * powerline ranges one code point at a time.
 */
#include "renderer/PaddingExtend.h"

#include <gtest/gtest.h>

#include <vector>

namespace nimbrel::renderer {
namespace {

using terminal::Cell;
using terminal::Rgb;
using terminal::Row;
using terminal::Style;

// Passed as the default background, so a cell in this colour counts as uncoloured, while `red`
// differs from it.
constexpr Rgb background{1, 2, 3};
constexpr Rgb red{200, 0, 0};

// One cell: 'a' or a powerline glyph with a style background (none: the
// default style), or a background-colour cell.
struct CellSketch {
  enum class What : std::uint8_t { text, powerline, color_cell } what = What::text;
  // Must be set for a color_cell, since the test reads it there without a check.
  std::optional<Rgb> bg;
};
using What = CellSketch::What;

struct Case {
  // Becomes the end of the test's name, so it must be unique and keep to letters, digits and
  // underscores.
  const char* name;
  std::vector<CellSketch> cells;
  Row::SemanticPrompt prompt;
  // The result expected from rowNeverExtendBg.
  bool never;
};

const Case cases[] = {
    {"AllColoured", {{What::text, red}, {What::color_cell, red}, {What::text, red}}, Row::SemanticPrompt::none,
     false},
    {"PromptRow", {{What::text, red}}, Row::SemanticPrompt::prompt, true},
    {"PromptContinuation", {{What::text, red}}, Row::SemanticPrompt::prompt_continuation, true},
    {"ADefaultStyledCell", {{What::text, red}, {What::text, {}}}, Row::SemanticPrompt::none, true},
    {"AStyleOnTheDefaultBackground", {{What::text, red}, {What::text, background}}, Row::SemanticPrompt::none,
     true},
    {"AColourCellOnTheDefaultBackground", {{What::color_cell, background}}, Row::SemanticPrompt::none, true},
    {"APowerlineGlyph", {{What::text, red}, {What::powerline, red}}, Row::SemanticPrompt::none, true},
    {"NoCells", {}, Row::SemanticPrompt::none, false},
};

class NeverExtend : public ::testing::TestWithParam<Case> {};

TEST_P(NeverExtend, AsExpected) {
  const Case& c = GetParam();
  std::vector<Cell> cells;
  std::vector<Style> styles;
  // Builds the two vectors in step, one style per cell, as the function indexes both with the same
  // `x`.
  for (const CellSketch& sketch : c.cells) {
    Cell cell;
    Style style;
    if (sketch.what == What::color_cell) {
      cell.setContentTag(Cell::ContentTag::bg_color_rgb);
      cell.setColorRgb(*sketch.bg);
      style.bg_color = Style::Color::fromRgb(*sketch.bg);
    } else {
      cell.setCodepoint(sketch.what == What::powerline ? 0xE0B0 : U'a');
      if (sketch.bg) style.bg_color = Style::Color::fromRgb(*sketch.bg);
    }
    cells.push_back(cell);
    styles.push_back(style);
  }
  Row row;
  row.setSemanticPrompt(c.prompt);
  // No palette entry is needed, because the sketches give their colours as RGB.
  EXPECT_EQ(rowNeverExtendBg(row, cells, styles, {}, background), c.never);
}

INSTANTIATE_TEST_SUITE_P(Table, NeverExtend, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The powerline separators' block has gaps: U+E0C9, U+E0CB and U+E0D3 are
// not separators, nor is anything past U+E0D4.
TEST(NeverExtend, PowerlineBoundaries) {
  // The one cell has a red background and the row no prompt marking, so a true result can come
  // only from the glyph.
  const auto never = [](char32_t codepoint) {
    Cell cell;
    cell.setCodepoint(codepoint);
    Style style;
    style.bg_color = Style::Color::fromRgb(red);
    return rowNeverExtendBg(Row{}, std::span(&cell, 1), std::span(&style, 1), {}, background);
  };
  // Each range is probed at both ends and just outside them.
  const struct {
    char32_t codepoint;
    bool powerline;
  } edges[] = {{0xE0AF, false}, {0xE0B0, true},  {0xE0C8, true},  {0xE0C9, false}, {0xE0CA, true},
               {0xE0CB, false}, {0xE0CC, true},  {0xE0D2, true},  {0xE0D3, false}, {0xE0D4, true},
               {0xE0D5, false}};
  for (const auto& edge : edges) EXPECT_EQ(never(edge.codepoint), edge.powerline) << std::hex << std::uint32_t(edge.codepoint);
}

}  // namespace
}  // namespace nimbrel::renderer
