#include <gtest/gtest.h>

#include <bit>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

std::uint64_t freeStringChunks(const Page& page) {
  std::uint64_t count = 0;
  for (std::uint64_t word : page.string_alloc.bitmap(page.memory.data())) count += std::popcount(word);
  return count;
}

const TestLink example{"https://example.com/", "a"};
const TestLink other{"https://example.org/", std::nullopt, 7};

// Strings go into string memory and come back whenever the set lets go of
// them; the integrity check counts every chunk against its owner.
TEST(PageHyperlinks, StringsComeBackToStringMemory) {
  TestPage p({.cols = 8, .rows = 1, .hyperlink_bytes = 4 * 48, .string_bytes = 4 * 32});
  const std::byte* base = p.page.memory.data();

  const auto first = p.addLink(example);
  ASSERT_TRUE(first);
  EXPECT_EQ(freeStringChunks(p.page), 2u);  // URI and id, a chunk each
  // An equal entry shares the id; the second copy's strings go back.
  const auto again = p.addLink(example);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *first);
  EXPECT_EQ(p.page.hyperlink_set.refCount(base, *first), 2);
  EXPECT_EQ(freeStringChunks(p.page), 2u);

  // A dead entry keeps its strings until its id is trimmed for a new entry.
  p.page.hyperlink_set.release(p.page.memory.data(), *first);
  p.page.hyperlink_set.release(p.page.memory.data(), *first);
  EXPECT_EQ(freeStringChunks(p.page), 2u);
  const auto replaced = p.addLink(other);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(*replaced, *first);
  EXPECT_EQ(freeStringChunks(p.page), 3u);
  // The reference addLink took is held here, as the cursor would hold it.
  const HeldReference held[] = {{*replaced, 1}};
  EXPECT_EQ(p.check({.styles = {}, .hyperlinks = held}), std::nullopt);
}

TEST(PageHyperlinks, CopyFailsWholeWithoutRoom) {
  TestPage p({.cols = 8, .rows = 1, .hyperlink_bytes = 4 * 48, .string_bytes = 32});
  // The URI fits, its id does not: nothing is kept.
  EXPECT_EQ(p.addLink(example).error(), Error::StringAllocOutOfMemory);
  EXPECT_EQ(freeStringChunks(p.page), 1u);
  ASSERT_TRUE(p.addLink(other));
  EXPECT_EQ(freeStringChunks(p.page), 0u);
  // Empty strings take no memory.
  ASSERT_TRUE(p.addLink({"", ""}));
}

TEST(PageHyperlinks, RelinkingACellReleasesItsOldLink) {
  TestPage p({.cols = 8, .rows = 1, .hyperlink_bytes = 4 * 48, .string_bytes = 8 * 32});
  ASSERT_TRUE(p.setLink(0, 2, example));
  ASSERT_TRUE(p.setLink(0, 2, example));
  ASSERT_EQ(p.check(), std::nullopt);
  ASSERT_TRUE(p.setLink(0, 2, other));
  EXPECT_EQ(p.read(0, 2).link, other);
  EXPECT_EQ(p.page.hyperlink_set.count(), 1u);
  EXPECT_TRUE(p.row(0).link());
  ASSERT_EQ(p.check(), std::nullopt);

  p.page.clearHyperlink(p.cell(0, 2));
  EXPECT_EQ(p.read(0, 2).link, std::nullopt);
  EXPECT_FALSE(p.cell(0, 2).hyperlink());
  EXPECT_EQ(p.page.hyperlink_set.count(), 0u);
  EXPECT_EQ(p.check(), std::nullopt);
}

// Three entries give a map of 64 cells: a 65th cell cannot be linked, while
// cells already in the map can be relinked.
TEST(PageHyperlinks, FullMapRefusesNewCells) {
  TestPage p({.cols = 70, .rows = 1, .hyperlink_bytes = 3 * 48, .string_bytes = 8 * 32});
  for (std::size_t x = 0; x < 64; ++x) ASSERT_TRUE(p.setLink(0, x, example));
  EXPECT_EQ(p.setLink(0, 64, example).error(), Error::HyperlinkMapOutOfMemory);
  EXPECT_EQ(p.read(0, 64).link, std::nullopt);
  ASSERT_TRUE(p.setLink(0, 10, other));
  EXPECT_EQ(p.read(0, 10).link, other);
  EXPECT_EQ(p.check(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal
