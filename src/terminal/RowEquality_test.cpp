// Rows compared by what they show, against reading every cell back through
// its page's tables: random rows in two pages whose tables hand out their
// ids in different orders, most pairs made alike and then changed in one
// place.

#include "terminal/RowEquality.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

constexpr std::uint16_t cols = 6;

const std::array<Style, 3> styles = [] {
  std::array<Style, 3> all{};
  all[1].fg_color = Style::Color::fromPalette(1);
  all[2].fg_color = Style::Color::fromRgb({1, 2, 3});
  all[2].flags.set(Style::Flag::bold, true);
  return all;
}();
const std::array<std::optional<TestLink>, 3> links = {std::nullopt, TestLink{"https://a", "1", 0},
                                                      TestLink{"https://b", std::nullopt, 7}};
// Neighbours differ in one thing: the code point, or the extra ones only.
const std::array<std::u32string, 5> texts = {U"", U"a", U"e", U"e\u0301", U"e\u0300"};

struct CellRecipe {
  std::size_t text = 0;
  std::size_t style = 0;
  std::size_t link = 0;
  bool protected_ = false;
  std::uint8_t semantic = 0;
};

struct RowRecipe {
  std::array<CellRecipe, cols> cells;
  bool wrap = false;
  bool cont = false;
  Row::SemanticPrompt prompt = Row::SemanticPrompt::none;
};

// Half the rows hold plain cells only: no extra code points, no links.
RowRecipe randomRow(std::mt19937& random) {
  RowRecipe row;
  const bool plain = random() % 2 == 0;
  for (CellRecipe& cell : row.cells) {
    cell = {random() % (plain ? 3 : texts.size()), random() % styles.size(), plain ? 0 : random() % links.size(),
            random() % 4 == 0, std::uint8_t(random() % 3)};
  }
  row.wrap = random() % 2 == 0;
  row.cont = random() % 2 == 0;
  row.prompt = Row::SemanticPrompt(random() % 3);
  return row;
}

// The recipe changed in one place, or left as it is.
RowRecipe changed(RowRecipe row, std::mt19937& random) {
  CellRecipe& cell = row.cells[random() % cols];
  switch (random() % 9) {
    case 0: cell.text = (cell.text + 1) % texts.size(); break;  // may leave a plain row
    case 1: cell.style = (cell.style + 1) % styles.size(); break;
    case 2: cell.link = (cell.link + 1) % links.size(); break;
    case 3: cell.protected_ = !cell.protected_; break;
    case 4: cell.semantic = std::uint8_t((cell.semantic + 1) % 3); break;
    case 5: row.wrap = !row.wrap; break;
    case 6: row.cont = !row.cont; break;
    default: break;
  }
  return row;
}

void write(TestPage& page, std::uint16_t y, const RowRecipe& recipe) {
  for (std::uint16_t x = 0; x < cols; ++x) {
    const CellRecipe& cell = recipe.cells[x];
    ASSERT_TRUE(page.write(y, x, texts[cell.text]));
    ASSERT_TRUE(page.setStyle(y, x, styles[cell.style]));
    if (links[cell.link]) {
      ASSERT_TRUE(page.setLink(y, x, *links[cell.link]));
    }
    page.cell(y, x).setProtected(cell.protected_);
    page.cell(y, x).setSemanticContent(cell.semantic);
  }
  page.row(y).setWrap(recipe.wrap);
  page.row(y).setCont(recipe.cont);
  page.row(y).setSemanticPrompt(recipe.prompt);
}

// What the row shows, read cell by cell.
struct Shown {
  std::vector<CellContent> cells;
  std::vector<std::pair<bool, std::uint8_t>> marks;  // protected, semantic content
  bool wrap;
  bool cont;
  Row::SemanticPrompt prompt;
  bool operator==(const Shown&) const = default;
};

Shown shown(const TestPage& page, std::uint16_t y) {
  Shown result{page.read(y, 0, cols), {}, page.page.getRow(y).wrap(), page.page.getRow(y).cont(),
               page.page.getRow(y).semanticPrompt()};
  for (std::uint16_t x = 0; x < cols; ++x) {
    result.marks.emplace_back(page.cell(y, x).isProtected(), page.cell(y, x).semanticContent());
  }
  return result;
}

constexpr PageCapacity capacity = {.cols = cols, .rows = 2, .styles = 16, .hyperlink_bytes = 480,
                                   .grapheme_bytes = 256, .string_bytes = 512};

// The styles and links registered first, in order or in reverse, so that
// two pages give them different ids.
void registerTables(TestPage& page, bool reversed) {
  for (std::size_t i = 1; i < styles.size(); ++i) {
    const Style& style = styles[reversed ? styles.size() - i : i];
    ASSERT_TRUE(page.page.styles.add(page.page.memory.data(), StyleSetContext{}, style));
  }
  for (std::size_t i = 1; i < links.size(); ++i) ASSERT_TRUE(page.addLink(*links[reversed ? links.size() - i : i]));
}

TEST(RowEquality, SaysWhatReadingEveryCellSays) {
  std::mt19937 random(5);
  int alike = 0;
  for (int round = 0; round < 2000; ++round) {
    TestPage first(capacity);
    TestPage second(capacity);
    registerTables(first, false);
    registerTables(second, true);
    const RowRecipe recipe = randomRow(random);
    write(first, 0, recipe);
    // The other row lies in the same page or in the other one.
    const bool same_page = round % 2 == 0;
    TestPage& other = same_page ? first : second;
    const std::uint16_t other_y = same_page ? 1 : 0;
    write(other, other_y, changed(recipe, random));

    const bool expected = shown(first, 0) == shown(other, other_y);
    alike += expected;
    ASSERT_EQ(showsSameRow(first.page, first.page.getRow(0), other.page, other.page.getRow(other_y)), expected)
        << "round " << round;
    ASSERT_EQ(showsSameRow(other.page, other.page.getRow(other_y), first.page, first.page.getRow(0)), expected);
  }
  // Both answers came up often.
  EXPECT_GT(alike, 200);
  EXPECT_LT(alike, 1800);
}

// Hint flags and dirt say nothing of what a row shows.
TEST(RowEquality, IgnoresHintsAndDirt) {
  TestPage page({.cols = cols, .rows = 2, .styles = 16});
  ASSERT_TRUE(page.write(0, 0, U"a"));
  ASSERT_TRUE(page.write(1, 0, U"a"));
  page.row(1).setStyled(true);
  page.row(1).setKittyPlaceholder(true);
  page.row(1).setDirty(true);
  EXPECT_TRUE(showsSameRow(page.page, page.row(0), page.page, page.row(1)));
}

}  // namespace
}  // namespace nimbrel::terminal
