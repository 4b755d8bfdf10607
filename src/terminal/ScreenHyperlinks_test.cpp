/*
 * Checks how a screen's cursor takes on, carries and drops a hyperlink, and how the cells it
 * writes keep that link. Started links are read back through the cursor's id from the hyperlink
 * set of the page under it, so the assertions see what the page stores and not the cursor's own
 * record. Page changes, failing allocations and full tables are then forced, the last with more
 * string bytes, links or linked cells than a standard page takes. Every test closes with an intact
 * check, which looks at the whole screen and not just the link.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

// The cursor's link as its page's hyperlink set holds it.
TestLink registeredLink(const Screen& screen) {
  const Page& page = screen.cursor.pin->node->page;
  // Id 0 means no link, so the cursor must hold one before this lookup.
  const HyperlinkEntry& entry = page.hyperlink_set.get(page.memory.data(), screen.cursor.hyperlink_id);
  const auto text = [&](const PageString& string) {
    const auto bytes = string.bytesIn(page.memory.data());
    return std::string(bytes.begin(), bytes.end());
  };
  // The number is copied whatever the tag, which is why the expected links with an explicit id
  // carry 0 here.
  TestLink link{text(entry.uri), std::nullopt, entry.implicit_id};
  if (entry.id_tag == HyperlinkEntry::IdTag::explicit_) link.explicit_id = text(entry.explicit_id);
  return link;
}

// Numbers count up from 0 and go to links without an id: the first two starts get 0 and 1, the
// start with id "c" takes none, and the counter stands at 2.
TEST(ScreenHyperlinks, LinksWithoutAnIdAreNumberedByTheScreen) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 2});
  ASSERT_TRUE(screen->startHyperlink("https://a.example/", std::nullopt));
  EXPECT_EQ(registeredLink(*screen), (TestLink{"https://a.example/", std::nullopt, 0}));
  ASSERT_TRUE(screen->startHyperlink("https://b.example/", std::nullopt));
  EXPECT_EQ(registeredLink(*screen), (TestLink{"https://b.example/", std::nullopt, 1}));
  ASSERT_TRUE(screen->startHyperlink("https://c.example/", "c"));
  EXPECT_EQ(registeredLink(*screen), (TestLink{"https://c.example/", "c", 0}));
  EXPECT_EQ(screen->next_implicit_hyperlink_id, 2u);
  EXPECT_SCREEN_INTACT(*screen);

  screen->endHyperlink();
  EXPECT_EQ(screen->cursor.hyperlink_id, 0);
  EXPECT_FALSE(screen->cursor.hyperlink);
  screen->endHyperlink();  // without a link: nothing
  EXPECT_SCREEN_INTACT(*screen);
}

// The new page needs an entry of its own, since ids and counts belong to one page's set. An
// explicit id is carried over as it is, while an implicit link takes a fresh number: 0 at the
// start, 1 after the move.
TEST(ScreenHyperlinks, ChangingPagesKeepsAnExplicitIdAndNumbersAnImplicitOneAnew) {
  struct Case {
    std::optional<std::string_view> id;
    TestLink after_move;
  };
  const Case cases[] = {
      {"x", {"https://a.example/", "x", 0}},
      {std::nullopt, {"https://a.example/", std::nullopt, 1}},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    // Rows of 1000 columns are so large that 100 of them need more than one page, which puts row
    // 99 on another page than row 0.
    const ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 100});
    ASSERT_TRUE(screen->startHyperlink("https://a.example/", c.id));
    // Read before the move, which replaces the cursor's id with one from the other page's set.
    const HyperlinkSet::Id old_id = screen->cursor.hyperlink_id;
    screen->cursorAbsolute(grid::Row(99), grid::Column(0));
    EXPECT_EQ(registeredLink(*screen), c.after_move);
    const Page& first = screen->pages.first->page;
    // No cell was written with the link, so the cursor held the one reference and the count must
    // fall to 0.
    EXPECT_EQ(first.hyperlink_set.refCount(first.memory.data(), old_id), 0);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

TEST(ScreenHyperlinks, FailedStartLeavesTheImplicitIdUnused) {
  // The same function is counted and then run for the screen under test, so the failing position
  // follows whatever creation allocates.
  const auto create = [](Allocator& allocator) { return *Screen::create(allocator, {.cols = 10, .rows = 2}); };
  // The next allocation is the copy of the link for the cursor.
  FailingAllocator allocator(allocationsOf(create) + 1);
  const ScreenPtr screen = create(allocator);
  EXPECT_EQ(screen->startHyperlink("https://a.example/", std::nullopt).error(), Error::OutOfMemory);
  EXPECT_EQ(screen->next_implicit_hyperlink_id, 0u);
  EXPECT_FALSE(screen->cursor.hyperlink);
  // The allocator fails once, so a second try succeeds and gets number 0, which the failed start
  // did not use up.
  ASSERT_TRUE(screen->startHyperlink("https://a.example/", std::nullopt));
  EXPECT_EQ(registeredLink(*screen).implicit_id, 0u);
  EXPECT_SCREEN_INTACT(*screen);
}

// The copy of the link for the new page cannot be had: the cursor moves on
// without a link.
TEST(ScreenHyperlinks, LinkLostOnAPageChangeIsLogged) {
  const auto start = [](Allocator& allocator) {
    ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 100});
    // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns void.
    EXPECT_TRUE(screen->startHyperlink("https://example.com/", "e"));
    return screen;
  };
  // The count covers both creation and the start of the link, so the allocation that fails belongs
  // to the move to row 99.
  FailingAllocator allocator(allocationsOf(start) + 1);
  LogCapture log;
  const ScreenPtr screen = start(allocator);
  screen->cursorAbsolute(grid::Row(99), grid::Column(0));
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                               "error(screen): failed to update hyperlink on cursor change err=error.OutOfMemory"));
  EXPECT_FALSE(screen->cursor.hyperlink);
  EXPECT_SCREEN_INTACT(*screen);
}

// A standard page has room for 2048 bytes of strings and 3 links.
TEST(ScreenHyperlinks, StartGrowsStringsAndTheSetAsNeeded) {
  CountingAllocator allocator;
  LogCapture log;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24});
  // 20 + 3000 bytes of URI and 4 of id make 3024: too many for 2048, but within the 4096 expected
  // below.
  const std::string long_uri = "https://example.com/" + std::string(3000, 'a');
  ASSERT_TRUE(screen->startHyperlink(long_uri, "long"));
  EXPECT_EQ(registeredLink(*screen), (TestLink{long_uri, "long", 0}));
  EXPECT_EQ(screen->pages.first->page.capacity.string_bytes, 4096u);

  // A written cell keeps its link alive after the cursor goes on to the next one, so ten links end
  // up in a set that began with room for 3.
  for (std::uint16_t x = 0; x < 10; ++x) {
    ASSERT_TRUE(screen->startHyperlink("https://example.com/" + std::to_string(x), std::nullopt));
    screen->cursorAbsolute(grid::Row(0), grid::Column(x));
    ASSERT_TRUE(writeAtCursor(*screen, U'a'));
  }
  EXPECT_GT(screen->pages.first->page.capacity.hyperlink_bytes, Page::std_capacity.hyperlink_bytes);
  // The numbers run from 0 to 9: the long link has an explicit id and took none, and growing the
  // page must not renumber the links its cells hold.
  for (std::uint16_t x = 0; x < 10; ++x) {
    EXPECT_EQ(readActive(*screen, x, 0).link,
              (TestLink{"https://example.com/" + std::to_string(x), std::nullopt, std::uint32_t(x)}));
  }
  EXPECT_SCREEN_INTACT(*screen);
}

// A standard page's hyperlink map holds 64 linked cells.
TEST(ScreenHyperlinks, LinkingMoreCellsGrowsTheMap) {
  CountingAllocator allocator;
  LogCapture log;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24});
  ASSERT_TRUE(screen->startHyperlink("https://example.com/", "e"));
  // Cells 0 to 79 fill row 0, and cells 80 to 99 go to columns 0 to 19 of row 1. They share one
  // link, so the map of cells has to grow while the set of links need not.
  for (std::uint16_t i = 0; i < 100; ++i) {
    screen->cursorAbsolute(grid::Row(i / 80), grid::Column(i % 80));
    ASSERT_TRUE(writeAtCursor(*screen, U'a'));
  }
  for (std::uint16_t i = 0; i < 100; ++i) {
    // Here the column comes first, whereas cursorAbsolute takes the row first.
    EXPECT_EQ(readActive(*screen, i % 80, i / 80).link, (TestLink{"https://example.com/", "e", 0})) << i;
  }
  // Linking a cell to the link it has already keeps one reference.
  screen->cursorAbsolute(grid::Row(0), grid::Column(0));
  // The loop above has linked this cell, so the write and the direct call both link it again; the
  // intact check is what would notice a surplus reference.
  ASSERT_TRUE(writeAtCursor(*screen, U'b'));
  ASSERT_TRUE(screen->cursorSetHyperlink());
  EXPECT_SCREEN_INTACT(*screen);
}

}  // namespace
}  // namespace nimbrel::terminal
