/*
 * Checks the capacity that exactRowCapacity computes for a range of rows, both against figures
 * worked out by hand and by use. Each table case fills a roomy page, estimates some of its rows,
 * then copies those rows into a page built with just that capacity and compares the cells. A
 * second test fills pages until the counts no longer fit the capacity's 16-bit fields.
 */
#include <gtest/gtest.h>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

Style rgbStyle(std::uint32_t n) {
  Style style;
  // The low 24 bits of n spread over the three channels, so different n below 2^24 give different
  // styles: 256 becomes {0, 1, 0}.
  style.fg_color = Style::Color::fromRgb({std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16)});
  return style;
}

// The rows fit a page of exactly the estimated capacity.
void expectRowsFit(const TestPage& p, std::size_t first, std::size_t end, const PageCapacity& capacity) {
  TestPage exact(capacity);
  for (std::size_t y = first; y < end; ++y) {
    // Row y of the source lands in row y - first, because the exact page has only end - first
    // rows. A failed assertion returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(exact.page.cloneRowFrom(p.page, exact.row(y - first), p.page.getRow(y), 0, capacity.cols)) << y;
    ASSERT_EQ(exact.read(y - first, 0, capacity.cols), p.read(y, 0, capacity.cols)) << y;
  }
  EXPECT_EQ(exact.check(), std::nullopt);
}

TEST(PageCapacityEstimate, ExactRowCapacity) {
  constexpr std::uint16_t cols = 20;
  struct Case {
    const char* what;
    void (*fill)(TestPage&);
    std::size_t first;
    std::size_t end;
    PageCapacity expected;
  };
  const Case cases[] = {
      {"plain rows need no tables", [](TestPage&) {}, 0, 4, {.cols = cols, .rows = 4}},
      {"two styles: ceil(3 / 0.8125) entries",
       [](TestPage& p) {
         // Six cells over rows 1 and 2 share two styles, so ids are counted once each: (3 * 16 +
         // 12) / 13 = 4.
         for (std::size_t x = 0; x < 6; ++x) ASSERT_TRUE(p.setStyle(1 + x % 2, x, rgbStyle(x % 2 + 1)));
       },
       0, 4, {.cols = cols, .rows = 4, .styles = 4}},
      // The URI and the id take a string chunk each.
      {"17 cells of one link: one entry per 16 cells",
       [](TestPage& p) {
         // The 17 cells need two entries for the map, but one id besides id 0 needs (2 * 16 + 12)
         // / 13 = 3 in the set, and the larger count wins.
         for (std::size_t x = 0; x < 17; ++x) ASSERT_TRUE(p.setLink(2, x, {"https://example.com/", "doc"}));
       },
       0, 4, {.cols = cols, .rows = 4, .hyperlink_bytes = 3 * 48, .string_bytes = 64}},
      {"an implicit id has no string",
       [](TestPage& p) { ASSERT_TRUE(p.setLink(0, 0, {"https://example.com/", std::nullopt, 5})); },
       0, 1, {.cols = cols, .rows = 1, .hyperlink_bytes = 3 * 48, .string_bytes = 32}},
      // Runs of 1, 2, 4, ... chunks: nine code points take four.
      {"graphemes in runs of whole chunks",
       [](TestPage& p) {
         ASSERT_TRUE(p.write(0, 0, U"e\u0301"));
         ASSERT_TRUE(p.write(3, 5, U"a\u0301\u0302\u0303\u0304\u0305"));
         ASSERT_TRUE(p.write(2, 1, U"o\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309"));
       },
       0, 4, {.cols = cols, .rows = 4, .grapheme_bytes = 16 + 32 + 64}},
      {"only the rows asked for",
       [](TestPage& p) {
         // Rows 0 and 3 hold a style and a link that must not count; row 1's grapheme and row 2's
         // style must.
         ASSERT_TRUE(p.setStyle(0, 0, rgbStyle(1)));
         ASSERT_TRUE(p.write(1, 0, U"e\u0301"));
         ASSERT_TRUE(p.setStyle(2, 0, rgbStyle(2)));
         ASSERT_TRUE(p.setLink(3, 0, {"https://example.com/", "doc"}));
       },
       1, 3, {.cols = cols, .rows = 2, .styles = 3, .grapheme_bytes = 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every table here is larger than any case expects, so an estimate that merely repeated the
    // source page's capacity would fail.
    TestPage p({.cols = cols,
                .rows = 4,
                .styles = 16,
                .hyperlink_bytes = 4 * 48,
                .grapheme_bytes = 16 * 16,
                .string_bytes = 8 * 32});
    c.fill(p);
    const PageCapacity capacity = p.page.exactRowCapacity(c.first, c.end);
    EXPECT_EQ(capacity, c.expected) << fmt::format("{}", capacity);
    expectRowsFit(p, c.first, c.end, capacity);
  }
}

// Counts past a field's range give the field's maximum, which lays out the
// largest tables a page has: 53247 style ids, a hyperlink map of 32768 cells.
TEST(PageCapacityEstimate, SaturatesAtTheLargestTables) {
  {
    TestPage p({.cols = 256, .rows = 208, .styles = 65535});
    // Id 0 is never used, so one less than the cap can be live. Filling 53247 of the 53248 cells
    // asks for 53248 * 16 / 13 = 65536 entries, one past the field's range.
    const std::uint32_t styles = p.page.styles.layout().cap - 1;
    ASSERT_EQ(styles, 53247u);
    for (std::uint32_t i = 0; i < styles; ++i) ASSERT_TRUE(p.setStyle(i / 256, i % 256, rgbStyle(i + 1))) << i;
    const PageCapacity capacity = p.page.exactRowCapacity(0, 208);
    EXPECT_EQ(capacity.styles, 65535);
    EXPECT_EQ(PageLayout::of(capacity).styles_layout.cap, styles + 1);
  }
  {
    // One link in all 22016 cells keeps the id count at one, so the map decides: 22016 / 16 = 1376
    // entries of 48 bytes are 66048, past 65535. With 85 rows it would be 65280, which still fits.
    TestPage p({.cols = 256, .rows = 86, .hyperlink_bytes = 65535, .string_bytes = 64});
    for (std::size_t y = 0; y < 86; ++y) {
      for (std::size_t x = 0; x < 256; ++x) ASSERT_TRUE(p.setLink(y, x, {"https://example.com/", std::nullopt, 1}));
    }
    const PageCapacity capacity = p.page.exactRowCapacity(0, 86);
    EXPECT_EQ(capacity.hyperlink_bytes, 65535);
    expectRowsFit(p, 0, 86, capacity);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
