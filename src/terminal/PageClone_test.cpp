#include <gtest/gtest.h>

#include <memory>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

Style paletteStyle(std::uint8_t index) {
  Style style;
  style.fg_color = Style::Color::fromPalette(index);
  return style;
}

const TestLink explicit_link{"https://example.com/", "doc"};
const TestLink implicit_link{"https://example.org/a/rather/long/uri/of/two/chunks", std::nullopt, 42};

// A row using every kind of managed memory, with a wide character. Its
// graphemes take runs of one, two and four chunks.
void fillRow(TestPage& p, std::size_t y) {
  ASSERT_TRUE(p.write(y, 0, U"e\u0301"));
  ASSERT_TRUE(p.setStyle(y, 0, paletteStyle(1)));
  ASSERT_TRUE(p.setLink(y, 0, explicit_link));
  ASSERT_TRUE(p.write(y, 1, U"\u4E2D", Cell::Wide::wide));
  ASSERT_TRUE(p.write(y, 2, U"", Cell::Wide::spacer_tail));
  ASSERT_TRUE(p.setStyle(y, 1, paletteStyle(2)));
  ASSERT_TRUE(p.setStyle(y, 2, paletteStyle(2)));
  ASSERT_TRUE(p.write(y, 3, U"k"));
  ASSERT_TRUE(p.setLink(y, 3, implicit_link));
  ASSERT_TRUE(p.write(y, 4, U"\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"));
  ASSERT_TRUE(p.write(y, 5, std::u32string(1, Page::kitty_placeholder)));
  ASSERT_TRUE(p.write(y, 6, U"z\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309"));
}

constexpr PageCapacity source_capacity = {
    .cols = 8, .rows = 2, .styles = 16, .hyperlink_bytes = 4 * 48, .grapheme_bytes = 16 * 16, .string_bytes = 8 * 32};

TEST(PageClone, CopiesContentAcrossCapacities) {
  TestPage source(source_capacity);
  fillRow(source, 0);
  TestPage destination(
      {.cols = 8, .rows = 4, .styles = 64, .hyperlink_bytes = 10 * 48, .grapheme_bytes = 64 * 16, .string_bytes = 64 * 32});
  // The destination's ids 1 and 2 already hold other values.
  ASSERT_TRUE(destination.setStyle(1, 0, paletteStyle(9)));
  ASSERT_TRUE(destination.setStyle(1, 1, paletteStyle(10)));
  ASSERT_TRUE(destination.setLink(1, 0, {"https://elsewhere.example/", "x"}));

  for (std::size_t y : {2, 3}) {
    ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(y), source.row(0), 0, 8));
    EXPECT_EQ(destination.read(y, 0, 8), source.read(0, 0, 8)) << y;
    EXPECT_TRUE(destination.row(y).kittyPlaceholder());
    ASSERT_EQ(destination.check(), std::nullopt);
  }
  // The second copy shares the entries the first one added.
  EXPECT_EQ(destination.page.styles.count(), 4u);
  EXPECT_EQ(destination.page.hyperlink_set.count(), 3u);
  EXPECT_EQ(source.check(), std::nullopt);

  // Within one page, cells only take more references.
  ASSERT_TRUE(source.page.cloneRowFrom(source.page, source.row(1), source.row(0), 0, 8));
  EXPECT_EQ(source.read(1, 0, 8), source.read(0, 0, 8));
  EXPECT_EQ(source.page.styles.count(), 2u);
  EXPECT_EQ(source.check(), std::nullopt);
}

// Plain cells need no table at all.
TEST(PageClone, PlainRowNeedsNoTables) {
  TestPage source(source_capacity);
  for (std::size_t x = 0; x < 8; ++x) ASSERT_TRUE(source.write(0, x, std::u32string(1, U'a' + x)));
  TestPage destination({.cols = 8, .rows = 1});
  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 0, 8));
  EXPECT_EQ(destination.read(0, 0, 8), source.read(0, 0, 8));
  EXPECT_EQ(destination.check(), std::nullopt);
}

// A source id the destination has free (dead, below its next id) is kept; an
// equal living style under the same id is shared.
TEST(PageClone, KeepsStyleIds) {
  TestPage source(source_capacity);
  ASSERT_TRUE(source.setStyle(1, 0, paletteStyle(1)));
  ASSERT_TRUE(source.setStyle(0, 0, paletteStyle(2)));  // id 2
  TestPage destination(source_capacity);
  ASSERT_TRUE(destination.setStyle(1, 0, paletteStyle(7)));
  ASSERT_TRUE(destination.setStyle(1, 1, paletteStyle(8)));
  ASSERT_TRUE(destination.setStyle(1, 2, paletteStyle(9)));
  destination.page.clearCells(destination.row(1), 1, 1);  // id 2 dies

  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 0, 8));
  EXPECT_EQ(destination.cell(0, 0).styleId(), 2);
  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(1), source.row(0), 0, 1));
  EXPECT_EQ(destination.cell(1, 0).styleId(), 2);
  EXPECT_EQ(destination.page.styles.refCount(destination.page.memory.data(), 2), 2);
  EXPECT_EQ(destination.check(), std::nullopt);
}

// A whole page copied into a larger one keeps every style id, dead ids
// included as free ones, and rows keep their cells even when their order was
// changed.
TEST(PageClone, WholePageKeepsStyleIdsAndContent) {
  TestPage source({.cols = 8, .rows = 4, .styles = 16, .hyperlink_bytes = 4 * 48, .grapheme_bytes = 32 * 16,
                   .string_bytes = 8 * 32});
  fillRow(source, 3);
  fillRow(source, 2);
  ASSERT_TRUE(source.setStyle(1, 0, paletteStyle(3)));
  ASSERT_TRUE(source.setStyle(1, 1, paletteStyle(4)));
  ASSERT_TRUE(source.setStyle(1, 2, paletteStyle(5)));
  source.page.clearCells(source.row(1), 1, 1);  // the style of palette index 4 dies
  std::swap(source.row(0), source.row(3));
  source.page.size.rows = 3;  // row 3 is empty and out of use
  ASSERT_EQ(source.check(), std::nullopt);

  TestPage destination({.cols = 8, .rows = 4, .styles = 32, .hyperlink_bytes = 4 * 48, .grapheme_bytes = 64 * 16,
                        .string_bytes = 8 * 32});
  ASSERT_TRUE(destination.page.cloneFrom(source.page));
  EXPECT_EQ(destination.page.size.rows, 3);
  for (std::size_t y = 0; y < 4; ++y) {
    EXPECT_EQ(destination.read(y, 0, 8), source.read(y, 0, 8));
    for (std::size_t x = 0; x < 8; ++x) EXPECT_EQ(destination.cell(y, x).styleId(), source.cell(y, x).styleId());
  }
  EXPECT_EQ(destination.page.styles.count(), 4u);
  EXPECT_EQ(destination.check(), std::nullopt);
}

TEST(PageClone, RowFlagsOfPartialAndFullCopies) {
  TestPage source(source_capacity);
  source.row(0).setWrap(true);
  source.row(0).setCont(true);
  source.row(0).setSemanticPrompt(Row::SemanticPrompt::prompt_continuation);
  TestPage destination(source_capacity);
  destination.row(0).setDirty(true);
  const std::uint32_t cells = destination.row(0).cells();

  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 2, 5));
  EXPECT_FALSE(destination.row(0).wrap());
  EXPECT_FALSE(destination.row(0).cont());
  EXPECT_EQ(destination.row(0).semanticPrompt(), Row::SemanticPrompt::prompt_continuation);
  EXPECT_TRUE(destination.row(0).dirty());

  // A placeholder outside a partial copy keeps its row's hint.
  ASSERT_TRUE(destination.write(0, 7, std::u32string(1, Page::kitty_placeholder)));
  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 2, 5));
  EXPECT_TRUE(destination.row(0).kittyPlaceholder());
  EXPECT_EQ(destination.check(), std::nullopt);

  // A full-width copy takes the source's flags; the placeholder hint stays.
  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 0, 8));
  constexpr std::uint64_t own_bits = Row::CellsBits::mask | Row::KittyPlaceholderBits::mask;
  EXPECT_EQ(destination.row(0).word & ~own_bits, source.row(0).word & ~own_bits);
  EXPECT_TRUE(destination.row(0).kittyPlaceholder());
  EXPECT_EQ(destination.row(0).cells(), cells);
}

// Cells past a failed copy keep their content, so the destination's
// placeholder hint must survive even a full-width copy.
TEST(PageClone, FailedCopyKeepsPlaceholderHint) {
  TestPage source(source_capacity);
  ASSERT_TRUE(source.setStyle(0, 0, paletteStyle(1)));
  TestPage destination({.cols = 8, .rows = 1});
  ASSERT_TRUE(destination.write(0, 6, std::u32string(1, Page::kitty_placeholder)));
  EXPECT_EQ(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 0, 8).error(),
            Error::StyleSetOutOfMemory);
  EXPECT_TRUE(destination.row(0).kittyPlaceholder());
  EXPECT_EQ(destination.check(), std::nullopt);
}

// A row that is now wider no longer ends in a spacer head.
TEST(PageClone, WiderDestinationDropsSpacerHead) {
  TestPage source({.cols = 10, .rows = 1});
  ASSERT_TRUE(source.write(0, 8, U"x"));
  ASSERT_TRUE(source.write(0, 9, U"", Cell::Wide::spacer_head));
  TestPage destination({.cols = 20, .rows = 1});
  ASSERT_TRUE(destination.page.cloneRowFrom(source.page, destination.row(0), source.row(0), 0, 20));
  EXPECT_EQ(destination.cell(0, 9).wide(), Cell::Wide::narrow);
  EXPECT_EQ(destination.read(0, 8).text, U"x");
}

// Within a page a copy takes a reference per linked cell; when the map runs
// full, the reference taken for the cell that did not fit goes back.
TEST(PageClone, SamePageCopyIntoAFullMap) {
  TestPage p({.cols = 40, .rows = 2, .hyperlink_bytes = 3 * 48, .string_bytes = 4 * 32});
  for (std::size_t x = 0; x < 40; ++x) ASSERT_TRUE(p.setLink(0, x, explicit_link));
  EXPECT_EQ(p.page.cloneRowFrom(p.page, p.row(1), p.row(0), 0, 40).error(), Error::HyperlinkMapOutOfMemory);
  EXPECT_EQ(p.read(1, 23).link, explicit_link);
  EXPECT_EQ(p.read(1, 24).link, std::nullopt);
  EXPECT_EQ(p.check(), std::nullopt);
}

// The destination rebuilt with another capacity, every row copied over, as
// growing a page does.
std::unique_ptr<TestPage> rebuilt(const TestPage& old, const PageCapacity& capacity) {
  auto page = std::make_unique<TestPage>(capacity);
  for (std::size_t y = 0; y < old.page.size.rows; ++y) {
    EXPECT_TRUE(page->page.cloneRowFrom(old.page, page->row(y), old.page.getRow(y), 0, capacity.cols)) << y;
  }
  return page;
}

PageCapacity errorCaseCapacity(PageCapacity changes) {
  return {.cols = 80,
          .rows = 2,
          .styles = changes.styles,
          .hyperlink_bytes = changes.hyperlink_bytes,
          .grapheme_bytes = changes.grapheme_bytes,
          .string_bytes = changes.string_bytes};
}

constexpr PageCapacity roomy = {.styles = 16, .hyperlink_bytes = 8 * 48, .grapheme_bytes = 16 * 16, .string_bytes = 16 * 32};

// Each error names the table that is full. Both pages stay consistent, and
// after growing that one table (or rebuilding the page for a rehash) the
// same copy succeeds. GraphemeMapOutOfMemory cannot be made on a consistent
// page: the map has a slot for every chunk and each entry holds a chunk, so
// grapheme memory runs out first.
TEST(PageClone, ErrorsNameTheTableToGrow) {
  struct Case {
    const char* what;
    Error error;
    PageCapacity small;
    PageCapacity grown;
    void (*fill_source)(TestPage&);
    void (*fill_destination)(TestPage&);
  };
  const auto styled = [](TestPage& p) { ASSERT_TRUE(p.setStyle(0, 3, paletteStyle(1))); };
  const auto linked = [](TestPage& p) { ASSERT_TRUE(p.setLink(0, 3, explicit_link)); };
  const auto grapheme = [](TestPage& p) { ASSERT_TRUE(p.write(0, 3, U"e\u0301")); };
  const auto nothing = [](TestPage&) {};
  // Style id 2 on row 0, over id 1 on row 1.
  const auto second_style = [](TestPage& p) {
    ASSERT_TRUE(p.setStyle(1, 0, paletteStyle(1)));
    ASSERT_TRUE(p.setStyle(0, 3, paletteStyle(2)));
  };
  // Ids 1 and 2 of a three-item set handed out, id 1 dead: no id is free, and
  // too few are living to grow.
  const auto styles_need_rehash = [](TestPage& p) {
    ASSERT_TRUE(p.setStyle(1, 0, paletteStyle(7)));
    ASSERT_TRUE(p.setStyle(1, 1, paletteStyle(8)));
    p.page.clearCells(p.row(1), 0, 1);
  };
  const auto second_link = [](TestPage& p) {
    ASSERT_TRUE(p.setLink(1, 0, implicit_link));
    ASSERT_TRUE(p.setLink(0, 3, explicit_link));
  };
  const auto links_need_rehash = [](TestPage& p) {
    ASSERT_TRUE(p.setLink(1, 0, {"https://one.example/", "1"}));
    ASSERT_TRUE(p.setLink(1, 1, {"https://two.example/", "2"}));
    p.page.clearCells(p.row(1), 0, 1);
  };
  // 70 linked cells, more than a map of 64.
  const auto many_links = [](TestPage& p) {
    for (std::size_t x = 0; x < 70; ++x) ASSERT_TRUE(p.setLink(0, x, explicit_link));
  };
  PageCapacity few_styles = roomy;
  few_styles.styles = 4;  // items 1 and 2
  PageCapacity few_links = roomy;
  few_links.hyperlink_bytes = 3 * 48;  // items 1 and 2, a map of 64
  const auto with = [](PageCapacity capacity, auto PageCapacity::*field, auto value) {
    capacity.*field = value;
    return capacity;
  };

  const Case cases[] = {
      {"style set full", Error::StyleSetOutOfMemory, with(roomy, &PageCapacity::styles, std::uint16_t(0)), roomy,
       styled, nothing},
      {"style set needs rehash", Error::StyleSetNeedsRehash, few_styles, few_styles, second_style,
       styles_need_rehash},
      {"string memory full", Error::StringAllocOutOfMemory, with(roomy, &PageCapacity::string_bytes, 32u), roomy,
       linked, nothing},
      {"hyperlink set full", Error::HyperlinkSetOutOfMemory,
       with(roomy, &PageCapacity::hyperlink_bytes, std::uint16_t(48)), roomy, linked, nothing},
      {"hyperlink set needs rehash", Error::HyperlinkSetNeedsRehash, few_links, few_links, second_link,
       links_need_rehash},
      {"hyperlink map full", Error::HyperlinkMapOutOfMemory, few_links, roomy, many_links, nothing},
      {"grapheme memory full", Error::GraphemeAllocOutOfMemory, with(roomy, &PageCapacity::grapheme_bytes, 0u),
       roomy, grapheme, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPage source(errorCaseCapacity(roomy));
    c.fill_source(source);
    auto destination = std::make_unique<TestPage>(errorCaseCapacity(c.small));
    c.fill_destination(*destination);

    const auto failed = destination->page.cloneRowFrom(source.page, destination->row(0), source.row(0), 0, 80);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), c.error);
    EXPECT_EQ(destination->check(), std::nullopt);
    EXPECT_EQ(source.check(), std::nullopt);

    destination = rebuilt(*destination, errorCaseCapacity(c.grown));
    ASSERT_TRUE(destination->page.cloneRowFrom(source.page, destination->row(0), source.row(0), 0, 80));
    EXPECT_EQ(destination->read(0, 0, 80), source.read(0, 0, 80));
    EXPECT_EQ(destination->check(), std::nullopt);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
