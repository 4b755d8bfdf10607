#include <gtest/gtest.h>

#include <vector>

#include "renderer/ConfiguredLinks.h"
#include "terminal/TestRandomChange.h"

namespace nimbrel::renderer {
namespace {

using CellPoint = ViewportText::CellPoint;

// "a", a wide character, "e" with a combining acute accent and a blank on
// row 0; "x" soft-wrapped onward from row 1 to row 2.
TEST(ViewportText, MapsEveryByteToItsCell) {
  terminal::ChangingTerminal terminal(5, 3);
  terminal.feed("a\xe4\xb8\xad" "e\xcc\x81\r\nxxxxxyy");
  terminal::RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*terminal.terminal));
  ViewportText text(heapAllocator());
  ASSERT_TRUE(text.build(snapshot));

  EXPECT_EQ(text.text(), "a\xe4\xb8\xad" "e\xcc\x81 \nxxxxxyy   \n");
  const std::vector<CellPoint> expected = {
      {0, 0}, {1, 0}, {1, 0}, {1, 0}, {3, 0}, {3, 0}, {3, 0}, {4, 0}, {4, 0},  // row 0 and its end
      {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},                                // wrapped: no end
      {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 2},                        // row 2 and its end
  };
  EXPECT_EQ(std::vector<CellPoint>(text.cells().begin(), text.cells().end()), expected);
}

// A pattern that can match nothing moves on instead of searching the same
// place forever, and its empty matches mark no cell.
TEST(ConfiguredLinks, EmptyMatchesEndAndMarkNothing) {
  terminal::ChangingTerminal terminal(6, 2);
  terminal.feed("ab\xc3\xa9z");
  terminal::RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(*terminal.terminal));
  ViewportText text(heapAllocator());
  ASSERT_TRUE(text.build(snapshot));
  std::vector<ConfiguredLink> links;
  links.push_back({*oni::Regex::compile("z*"), LinkHighlightKind::always, 0});
  LinkCellSet cells(heapAllocator());
  ASSERT_TRUE(matchLinks(links, text, {}, cells));
  EXPECT_TRUE(cells.contains(3, 0));
  EXPECT_FALSE(cells.contains(0, 0));
  EXPECT_FALSE(cells.contains(2, 0));
}

}  // namespace
}  // namespace nimbrel::renderer
