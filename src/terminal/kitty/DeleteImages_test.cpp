/*
 * Checks which placements and images a delete selector removes, and that the storage's byte total,
 * placement counts and pins still agree afterwards. The table-driven part builds the same fixture
 * for each row, runs one deletion and compares names, ids, log lines and the dirty flag. The later
 * tests mix uploads, placements, limits, scrolling, erasing and resizing, and let expectConsistent
 * recompute the totals from the storage's maps. There the allocator outlives the terminal, so
 * leaks can be counted once the terminal is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "support/LogCapture.h"
#include "terminal/TestScreen.h"
#include "terminal/kitty/TestGraphics.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using namespace graphics::testing;
using Kind = Delete::Kind;

// Five images of 20 × 20 pixels (2 × 1 cells) on a 10 × 20 screen; image 4
// has no placement, image 3 a virtual one besides its pinned one.
struct Fixture : GraphicsTerminal {
  // Zero-based cells covered afterwards: 1/1 columns 0 and 1 of row 0, 2/1 columns 4 and 5 of row
  // 2, 3/2 columns 8 and 9 of row 5, 5#0 columns 0 and 1 of row 7. The expected lists below rest
  // on these positions and on images 2 and 3 sharing z 3.
  Fixture() : GraphicsTerminal(heapAllocator()) {
    for (std::uint32_t id = 1; id <= 5; ++id) {
      Transmission image = grayImage(20, 20, id);
      if (id == 5) image.image_number = 9;
      EXPECT_TRUE(send(image));
    }
    placeAt(1, 1, 0, 0, 0);
    placeAt(2, 1, 4, 2, 3);
    // A virtual placement takes no pin, so the cursor's position does not matter here. It shares z
    // 3 with the pinned 3/2, which shows that the z selectors pass it over.
    EXPECT_EQ(place({.image_id = 3, .placement_id = 1, .z = 3, .virtual_placement = true}).message, "OK");
    placeAt(3, 2, 8, 5, 3);
    placeAt(5, 0, 0, 7, 0);
    // The cursor ends on the second cell of image 2, not its origin, so the cursor selector has to
    // test the covered area.
    cursorTo(5, 2);
  }
  // Placement id 0 asks for an internal id, which is how image 5 comes to be named 5#0; a nonzero
  // id is the client's own and gives names such as 3/2.
  void placeAt(std::uint32_t image, std::uint32_t placement, std::uint16_t x, std::uint16_t y, std::int32_t z) {
    cursorTo(x, y);
    EXPECT_EQ(place({.image_id = image, .placement_id = placement, .z = z,
                     .cursor_movement = Display::CursorMovement::none})
                  .message,
              "OK");
  }
};

struct SelectorCase {
  const char* reason;
  Delete selector;
  std::vector<std::string> placements;
  std::vector<std::uint32_t> images;
  std::vector<std::string> log = {};
  bool dirty = true;
};

class Selectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(Selectors, RemoveWhatTheySelect) {
  const SelectorCase& row = GetParam();
  Fixture t;
  // Placing sets the flag, so it is cleared here to make the later check speak for the deletion
  // alone.
  t.storage().dirty = false;
  nimbrel::testing::LogCapture captured;
  deleteImages(t.terminal, row.selector);
  EXPECT_EQ(t.placementNames(), row.placements);
  EXPECT_EQ(t.imageIds(), row.images);
  EXPECT_EQ(captured.lines(), row.log);
  EXPECT_EQ(t.storage().dirty, row.dirty);
  std::uint64_t bytes = 0;
  for (const auto& [id, stored] : t.storage().images()) bytes += stored.image.data.size();
  EXPECT_EQ(t.storage().total_bytes, bytes);
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

const std::vector<std::string> every = {"1/1", "2/1", "3/1", "3/2", "5#0"};
const std::vector<std::uint32_t> all_images = {1, 2, 3, 4, 5};

// Cell coordinates are one-based: x 10, y 6 means zero-based column 9, row 5, the right-hand cell
// of 3/2, while y 21 is below the 20 rows. For the range, x and y are image ids, so 2 to 3 takes
// 2/1 and both placements of image 3. `A` also drops image 4, which was never shown, whereas `X`
// on column 1 drops only images 1 and 5, whose last placements it removed. A valid cell at another
// z removes nothing yet still sets dirty.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selectors,
    ::testing::Values(
        SelectorCase{"a: every pinned placement, virtual ones stay", {.kind = Kind::all}, {"3/1"}, all_images},
        SelectorCase{"A: and every image nothing shows", {.kind = Kind::all, .delete_data = true}, {"3/1"}, {3}},
        SelectorCase{"i: every placement of the image, virtual too", {.kind = Kind::id, .image_id = 3},
                     {"1/1", "2/1", "5#0"}, all_images},
        SelectorCase{"I with p: that placement; the image stays while shown",
                     {.kind = Kind::id, .delete_data = true, .image_id = 3, .placement_id = 2},
                     {"1/1", "2/1", "3/1", "5#0"}, all_images},
        SelectorCase{"I: the image goes with its last placement", {.kind = Kind::id, .delete_data = true, .image_id = 2},
                     {"1/1", "3/1", "3/2", "5#0"}, {1, 3, 4, 5}},
        SelectorCase{"N: the newest image with the number", {.kind = Kind::newest, .delete_data = true, .image_number = 9},
                     {"1/1", "2/1", "3/1", "3/2"}, {1, 2, 3, 4}},
        SelectorCase{"n with a number no image has", {.kind = Kind::newest, .image_number = 8}, every, all_images, {},
                     false},
        SelectorCase{"c: the placement under the cursor", {.kind = Kind::intersect_cursor}, {"1/1", "3/1", "3/2", "5#0"},
                     all_images},
        SelectorCase{"p: the placement covering the cell", {.kind = Kind::intersect_cell, .x = 2, .y = 1},
                     {"2/1", "3/1", "3/2", "5#0"}, all_images},
        SelectorCase{"p with x 0", {.kind = Kind::intersect_cell, .x = 0, .y = 1}, every, all_images,
                     {"warning(kitty_gfx): delete intersect cell coords must be at least 1"}, false},
        SelectorCase{"p outside the active area", {.kind = Kind::intersect_cell, .x = 3, .y = 21}, every, all_images,
                     {}, false},
        SelectorCase{"p far outside 16 bits", {.kind = Kind::intersect_cell, .x = 70'000, .y = 1}, every, all_images,
                     {}, false},
        SelectorCase{"q: only at the z-index", {.kind = Kind::intersect_cell_z, .x = 10, .y = 6, .z = 3},
                     {"1/1", "2/1", "3/1", "5#0"}, all_images},
        SelectorCase{"q at another z-index", {.kind = Kind::intersect_cell_z, .x = 10, .y = 6, .z = 2}, every,
                     all_images},
        SelectorCase{"r: the images from x to y, virtual placements too", {.kind = Kind::range, .x = 2, .y = 3},
                     {"1/1", "5#0"}, all_images},
        SelectorCase{"r in the wrong order", {.kind = Kind::range, .x = 5, .y = 3}, every, all_images,
                     {"warning(kitty_gfx): delete range 'x' (5) must be less than or equal to 'y' (3)"}, false},
        SelectorCase{"r from 0", {.kind = Kind::range, .x = 0, .y = 3}, every, all_images,
                     {"warning(kitty_gfx): delete range values must be greater than zero"}, false},
        SelectorCase{"x: never a virtual placement", {.kind = Kind::column, .x = 10}, {"1/1", "2/1", "3/1", "5#0"},
                     all_images},
        SelectorCase{"X: with the images nothing shows", {.kind = Kind::column, .delete_data = true, .x = 1},
                     {"2/1", "3/1", "3/2"}, {2, 3, 4}},
        SelectorCase{"x 0", {.kind = Kind::column}, every, all_images,
                     {"warning(kitty_gfx): delete column must be greater than zero"}, false},
        SelectorCase{"y: the row", {.kind = Kind::row, .y = 3}, {"1/1", "3/1", "3/2", "5#0"}, all_images},
        SelectorCase{"Y: an image still shown virtually stays", {.kind = Kind::row, .delete_data = true, .y = 6},
                     {"1/1", "2/1", "3/1", "5#0"}, all_images},
        SelectorCase{"y 0", {.kind = Kind::row}, every, all_images,
                     {"warning(kitty_gfx): delete row must be greater than zero"}, false},
        SelectorCase{"z: pinned placements at the z-index", {.kind = Kind::z_index, .z = 3}, {"1/1", "3/1", "5#0"},
                     all_images},
        SelectorCase{"f does nothing", {.kind = Kind::animation_frames, .delete_data = true}, every, all_images, {},
                     false}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

// Both modes must end like the `A` row above. Each gets a new fixture, since the first erase would
// leave the second nothing to delete.
TEST(EraseDisplay, CompleteAndScrollCompleteDeleteTheScreensImages) {
  for (const EraseDisplay mode : {EraseDisplay::complete, EraseDisplay::scroll_complete}) {
    Fixture t;
    t.terminal.eraseDisplay(mode, false);
    EXPECT_THAT(t.placementNames(), ElementsAre("3/1"));
    EXPECT_THAT(t.imageIds(), ElementsAre(3u));
    EXPECT_SCREEN_INTACT(t.terminal.screen());
  }
}

// total_bytes matches the images, each image's count its placements, and
// every pinned placement's pin lies on a node of the list.
void expectConsistent(GraphicsTerminal& t) {
  const ImageStorage& storage = t.storage();
  std::uint64_t bytes = 0;
  for (const auto& [id, stored] : storage.images()) {
    bytes += stored.image.data.size();
    std::uint32_t shown = 0;
    for (const auto& [key, placement] : storage.placements()) shown += key.image_id == id;
    EXPECT_EQ(stored.placements, shown) << id;
  }
  EXPECT_EQ(storage.total_bytes, bytes);
  const Screen& screen = t.terminal.screen();
  for (const auto& [key, placement] : storage.placements()) {
    // Catches an orphan: the loop above starts from the images, so it would miss a placement whose
    // image is gone.
    EXPECT_TRUE(storage.images().contains(key.image_id));
    if (placement.isVirtual()) continue;
    bool found = false;
    for (const PageList::Node* node = screen.pages.first; node != nullptr; node = node->next) {
      found = found || node == placement.pin->node;
    }
    EXPECT_TRUE(found);
    EXPECT_LT(placement.pin->y, placement.pin->node->page.size.rows);
  }
  EXPECT_SCREEN_INTACT(screen);
}

// A placement's pin is tracked, so it stays on its character when the line
// rewraps at another width and back.
TEST(Placement, StaysOnItsTextWhenTheScreenReflows) {
  GraphicsTerminal t(heapAllocator(), 12, 6);
  ASSERT_TRUE(t.send(grayImage(5, 5, 1)));
  ASSERT_TRUE(t.terminal.printString("\nabcdefghijkl"));
  t.cursorTo(9, 1);
  ASSERT_EQ(t.place({.image_id = 1, .cursor_movement = Display::CursorMovement::none}).message, "OK");
  // Reads through the stored pin on each call, because a resize may give it another node, row and
  // column; a copied pin would go stale.
  const auto placed_on = [&] {
    const Pin& pin = *t.storage().placements().begin()->second.pin;
    return pin.node->page.getCells(pin.node->page.getRow(pin.y))[pin.x].codepoint();
  };
  // With j at index 9, width 5 puts it in column 4 of the text's second row (9 = 5 + 4), width 3
  // in column 0 of the fourth (9 = 3 × 3), and widths 20 and 12 in column 9 of a single row.
  for (const std::uint16_t cols : {5, 3, 20, 12}) {
    ASSERT_TRUE(t.terminal.resize(cols, 6));
    EXPECT_EQ(placed_on(), U'j') << cols << " columns";
    expectConsistent(t);
  }
}

// A first run counts the allocations that building the terminal takes. Then the scenario is
// repeated, each time with a later allocation failing, until a run makes fewer attempts than the
// number chosen to fail.
TEST(Storage, EveryOutOfMemoryPathLeavesItConsistentAndLeaksNothing) {
  // The commands' payloads come from the heap: only the storage's memory fails.
  const auto scenario = [](GraphicsTerminal& t) {
    (void)t.storage().setLimit(120);
    Transmission chunk = grayImage(10, 4, 1);
    chunk.more_chunks = true;
    (void)t.sendChunk(chunk, 20);
    chunk.more_chunks = false;
    (void)t.sendChunk(chunk, 20);
    // No placement id is given, so each successful call adds an entry under a new internal id
    // instead of replacing one, and the placement map has to grow.
    for (int i = 0; i < 12; ++i) (void)t.place({.image_id = 1, .cursor_movement = Display::CursorMovement::none});
    (void)t.send(grayRow(50, 2));
    (void)t.place({.image_id = 2, .placement_id = 3});
    (void)t.send(grayRow(60, 3));
    (void)t.storage().setLimit(40);
  };
  std::size_t setup = 0;
  {
    nimbrel::testing::FailingAllocator counting(0);
    GraphicsTerminal t(counting);
    setup = counting.attempts();
  }
  std::size_t total = 0;
  for (std::size_t fail_at = setup + 1;; ++fail_at) {
    nimbrel::testing::FailingAllocator allocator(fail_at);
    {
      // The inner block destroys the terminal before live_bytes is read; otherwise memory it still
      // owns would look like a leak.
      GraphicsTerminal t(allocator);
      scenario(t);
      expectConsistent(t);
      total = allocator.attempts();
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
    // If a run made 50 attempts and fail_at is 51, no allocation failed: that was the complete
    // scenario, and higher numbers would only repeat it.
    if (fail_at > total) break;
  }
  EXPECT_GT(total, setup + 10);
}

TEST(Storage, RandomOperationsKeepItConsistent) {
  nimbrel::testing::CountingAllocator allocator;
  {
    GraphicsTerminal t(allocator, 12, 6, 40'000);
    std::mt19937 random(23);
    const auto pick = [&](std::uint32_t bound) { return std::uint32_t(random() % bound); };
    for (int step = 0; step < 600; ++step) {
      switch (pick(8)) {
        case 0:
        case 1: {
          const Result<TransmitResult> sent = t.send(grayRow(1 + pick(60), pick(6)));
          if (sent) {
            EXPECT_LE(t.storage().total_bytes, t.storage().total_limit);
          }
          break;
        }
        case 2:
          (void)t.place({.image_id = pick(6), .placement_id = pick(3), .columns = pick(3), .rows = pick(4),
                         .z = std::int32_t(pick(3)), .virtual_placement = pick(5) == 0});
          break;
        case 3:
          // The ranges take in bad values as well: the cell, row and column selectors refuse 0,
          // and x 13 lies beyond the first width of 12. pick(11) yields 0 to 10, as many values as
          // there are kinds in the table above.
          deleteImages(t.terminal, {.kind = Kind(pick(11)), .delete_data = pick(2) == 0, .image_id = pick(6),
                                    .image_number = pick(2), .placement_id = pick(3), .x = pick(14), .y = pick(8),
                                    .z = std::int32_t(pick(3))});
          break;
        case 4:
          (void)t.storage().setLimit(pick(8) == 0 ? 0 : 50 + pick(200));
          break;
        case 5:
          for (std::uint32_t i = pick(12); i > 0; --i) ASSERT_TRUE(t.terminal.printString("\nrow"));
          break;
        case 6:
          t.terminal.eraseDisplay(pick(2) == 0 ? EraseDisplay::complete : EraseDisplay::scroll_complete, false);
          break;
        case 7:
          ASSERT_TRUE(t.terminal.resize(std::uint16_t(3 + pick(14)), std::uint16_t(2 + pick(7))));
          break;
      }
      expectConsistent(t);
      // expectConsistent reports without stopping, so this ends the test at the first bad step and
      // names it.
      if (HasFailure()) FAIL() << "step " << step;
    }
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
