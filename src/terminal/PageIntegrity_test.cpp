/*
 * Tests the integrity check by breaking one thing at a time in a small valid page. Each case
 * starts from a fresh page with the same contents, confirms that it passes, applies its corruption
 * and looks for the expected words in the report. A separate test covers references that are held
 * outside the cells. The ids, chunk counts and positions in the expected texts follow from what
 * fill writes and from the capacity, so changing either means changing the reports.
 */
#include "terminal/PageIntegrity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

Style boldStyle() {
  Style style;
  style.flags.set(Style::Flag::bold, true);
  return style;
}

// Row 0: a styled grapheme, a link, a wide character; row 1 plain.
void fill(TestPage& p) {
  // The combining accent is an extra code point, so this cell gets a grapheme map entry of length
  // 1, stored in one chunk.
  ASSERT_TRUE(p.write(0, 0, U"e\u0301"));
  ASSERT_TRUE(p.setStyle(0, 0, boldStyle()));
  ASSERT_TRUE(p.write(0, 1, U"l"));
  // The URI and the id take a string chunk each, 2 of the 4.
  ASSERT_TRUE(p.setLink(0, 1, {"https://example.com/", "a"}));
  ASSERT_TRUE(p.write(0, 2, U"\u4E2D", Cell::Wide::wide));
  ASSERT_TRUE(p.write(0, 3, U"", Cell::Wide::spacer_tail));
  ASSERT_TRUE(p.write(1, 0, U"x"));
}

// The reports depend on these sizes: 8 grapheme chunks of 16 bytes and 4 string chunks of 32.
constexpr PageCapacity capacity = {
    .cols = 6, .rows = 2, .styles = 16, .hyperlink_bytes = 4 * 48, .grapheme_bytes = 8 * 16, .string_bytes = 4 * 32};

TEST(PageIntegrity, ReportsEachBrokenInvariant) {
  struct Case {
    const char* what;
    void (*corrupt)(TestPage&);
    const char* report;
  };
  // A corruption may break several invariants, and the report names whichever is checked first.
  // Dropping the link's reference, for example, is reported by the cell walk, before the hyperlink
  // set is looked at.
  const Case cases[] = {
      {"a reference no cell holds", [](TestPage& p) { p.page.styles.use(p.page.memory.data(), 1); },
       "style set: id 1 has 2 references, 1 expected"},
      {"a link reference gone",
       [](TestPage& p) { p.page.hyperlink_set.release(p.page.memory.data(), *p.page.lookupHyperlink(p.cell(0, 1))); },
       "cells: row 0 column 1: uses dead hyperlink id 1"},
      {"a cell using a dead style", [](TestPage& p) { p.cell(1, 0).setStyleId(5); },
       "cells: row 1 column 0: uses dead style id 5"},
      {"a grapheme cell without its entry",
       [](TestPage& p) { p.cell(1, 0).setContentTag(Cell::ContentTag::codepoint_grapheme); },
       "row 1 column 0: grapheme cell without a grapheme map entry"},
      {"an entry without its cell", [](TestPage& p) { p.cell(0, 0).setContentTag(Cell::ContentTag::codepoint); },
       "cells: 0 grapheme cells but 1 grapheme map entries"},
      {"a linked cell without its entry", [](TestPage& p) { p.cell(1, 0).setHyperlink(true); },
       "row 1 column 0: linked cell without a hyperlink map entry"},
      {"a styled cell in an unflagged row", [](TestPage& p) { p.row(0).setStyled(false); },
       "row 0 column 0: styled cell in a row without the styled flag"},
      {"an unflagged placeholder", [](TestPage& p) { p.cell(1, 0).setCodepoint(Page::kitty_placeholder); },
       "without the kitty_placeholder flag"},
      {"a wide cell without its tail", [](TestPage& p) { p.cell(0, 3).setWide(Cell::Wide::narrow); },
       "row 0 column 2: wide cell without its spacer tail"},
      {"a tail without its wide cell", [](TestPage& p) { p.cell(1, 1).setWide(Cell::Wide::spacer_tail); },
       "row 1 column 1: spacer tail without its wide cell"},
      {"unused cell bits", [](TestPage& p) { p.cell(1, 4).word = std::uint64_t{1} << 50; }, "unused bits set"},
      {"two rows on one row of cells", [](TestPage& p) { p.row(1).setCells(p.row(0).cells()); },
       "row words: row 1 shares its cells with another row"},
      {"more rows in use than the page has", [](TestPage& p) { p.page.size.rows = 3; }, "size: 3 rows in use of 2"},
      {"a lost grapheme chunk", [](TestPage& p) { (void)p.page.grapheme_alloc.alloc(p.page.memory.data(), 16); },
       "grapheme memory: 1 chunks owned and 6 free of 8: some are lost"},
      {"a lost string chunk", [](TestPage& p) { (void)p.page.copyString(std::array<std::uint8_t, 1>{'s'}); },
       "string memory: 2 chunks owned and 1 free of 4: some are lost"},
      {"a chunk owned and free",
       [](TestPage& p) {
         const GraphemeSlice& slice = *p.page.grapheme_map.get(p.page.memory.data(), p.page.offsetOf(p.cell(0, 0)));
         // 4 bytes are one code point, which still stands for the whole of chunk 0, so the chunk
         // becomes free while the slice keeps pointing at it.
         p.page.grapheme_alloc.free(p.page.memory.data(), slice.offset, 4);
       },
       "grapheme memory: chunk 0 is owned but free"},
      {"a grapheme past the cap",
       [](TestPage& p) {
         // Only the length is changed, to 257, one more than allowed; the check has to stop at the
         // length before it works out a run.
         p.page.grapheme_map.get(p.page.memory.data(), p.page.offsetOf(p.cell(0, 0)))->len =
             Page::max_grapheme_codepoints + 1;
       },
       "grapheme memory: a grapheme of 257 code points, more than 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPage p(capacity);
    fill(p);
    // The page must pass before it is damaged, otherwise the report below could come from the
    // setup.
    ASSERT_EQ(p.check(), std::nullopt);
    c.corrupt(p);
    EXPECT_THAT(p.check(), testing::Optional(testing::HasSubstr(c.report)));
  }
}

// One cell uses style 1 and one uses link 1. The extra uses raise the counts to 3 and 2, which
// balance only when the held references, 2 and 1, are passed along.
TEST(PageIntegrity, CountsHeldReferences) {
  TestPage p(capacity);
  fill(p);
  std::byte* base = p.page.memory.data();
  p.page.styles.use(base, 1);
  p.page.styles.use(base, 1);
  p.page.hyperlink_set.use(base, 1);
  const HeldReference styles[] = {{1, 2}};
  const HeldReference hyperlinks[] = {{1, 1}};
  EXPECT_EQ(p.check({.styles = styles, .hyperlinks = hyperlinks}), std::nullopt);
  // Without the held link the set has 2 references where 1 is expected, while the styles still
  // balance.
  EXPECT_THAT(p.check({.styles = styles, .hyperlinks = {}}), testing::Optional(testing::HasSubstr("hyperlink set")));
}

}  // namespace
}  // namespace nimbrel::terminal
