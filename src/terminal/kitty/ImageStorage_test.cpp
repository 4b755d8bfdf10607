/*
 * Drives the storage through a test terminal: images are sent and placed as commands, then the
 * stored ids, placement names, byte totals and log lines are compared. The cases cover id
 * assignment, chunked uploads, eviction at the limit, lowering the limit, allocation failure and a
 * budget shared between screens. Sizes are small and each gray pixel is one byte, so a row of 60
 * pixels counts as 60 bytes and the sums can be followed by hand.
 */
#include "terminal/kitty/ImageStorage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "support/LogCapture.h"
#include "terminal/TestScreen.h"
#include "terminal/kitty/TestGraphics.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace graphics::testing;
using nimbrel::testing::LogCapture;

// Spelled out instead of taken from ImageStorage, so a change of the storage's constant fails
// these tests.
constexpr std::uint32_t first_id = 2'147'483'647;

TEST(Transmit, AssignsIdsFromTheMiddleOfTheRange) {
  GraphicsTerminal t(heapAllocator());
  const TransmitResult first = *t.send(grayRow(4));
  const TransmitResult second = *t.send(grayRow(4));
  // An image number without an id still draws the id from the counter, but the result is not
  // implicit, as the client has the number to refer to it by.
  const TransmitResult numbered = *t.send(grayRow(4, 0, 5));
  EXPECT_EQ(first.image_id, first_id);
  EXPECT_TRUE(first.implicit_id);
  EXPECT_EQ(second.image_id, first_id + 1u);
  EXPECT_EQ(numbered.image_id, first_id + 2u);
  EXPECT_FALSE(numbered.implicit_id);
  EXPECT_EQ(numbered.image_number, 5u);
}

TEST(Transmit, AWrappedIdCounterSkipsZeroAndIdsInUse) {
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.send(grayRow(4, 1)));
  // Puts the counter on the last id. The first image takes it, the counter wraps to 0, which is
  // skipped, then meets image 1 and skips that too, so the next id is 2.
  t.storage().next_image_id = 0xFFFF'FFFF;
  EXPECT_EQ(t.send(grayRow(4))->image_id, 0xFFFF'FFFFu);
  EXPECT_EQ(t.send(grayRow(4))->image_id, 2u);
  EXPECT_EQ(t.storage().images().at(1).image.data.size(), 4u) << "image 1 kept";
}

TEST(Transmit, ThreeChunksStoreOneImageWithTheFirstChunksKeys) {
  GraphicsTerminal t(heapAllocator());
  Transmission first = grayImage(3, 2, 9);
  first.more_chunks = true;
  const TransmitResult a = *t.sendChunk(first, 2);
  // The later chunks carry another size and id on purpose. Three chunks of 2 bytes make exactly
  // the 6 bytes of a 3 x 2 image, so the upload completes only if the first chunk's keys hold and
  // 50 x 50 is ignored.
  Transmission later = grayImage(50, 50, 4);
  later.more_chunks = true;
  const TransmitResult b = *t.sendChunk(later, 2);
  later.more_chunks = false;
  const TransmitResult c = *t.sendChunk(later, 2);
  EXPECT_TRUE(a.more_expected);
  EXPECT_TRUE(b.more_expected);
  EXPECT_FALSE(c.more_expected);
  EXPECT_EQ(c.image_id, 9u);
  EXPECT_THAT(t.imageIds(), ElementsAre(9u));
  const Image& image = t.storage().images().at(9).image;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_FALSE(t.storage().loading);
}

TEST(Transmit, AFailedChunkKeepsTheUploadAndTheLastChunkEndsIt) {
  GraphicsTerminal t(heapAllocator());
  Transmission first = grayImage(2, 2, 9);
  first.more_chunks = true;
  ASSERT_TRUE(t.sendChunk(first, 2));
  first.more_chunks = false;
  // The final chunk brings the data to 2 + 1 bytes. The upload must be gone after the error, or
  // the next image sent would be taken as its continuation.
  EXPECT_EQ(t.sendChunk(first, 1).error(), Error::InvalidData) << "3 bytes for a 4-byte image";
  EXPECT_FALSE(t.storage().loading);
  EXPECT_THAT(t.imageIds(), IsEmpty());
  EXPECT_EQ(t.storage().total_bytes, 0u);
}

// The limit cases, each a sequence of images of the given sizes sent with
// explicit ids from 1, then what is stored.
struct LimitCase {
  const char* reason;
  std::uint64_t limit;
  std::vector<std::uint32_t> sizes;
  // One entry for each size, in sending order.
  std::vector<bool> succeeded;
  std::vector<std::uint32_t> stored;
  std::uint64_t total_bytes;
};

class LimitTable : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTable, KeepsTheStorageWithinItsLimit) {
  const LimitCase& row = GetParam();
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.storage().setLimit(row.limit));
  std::vector<bool> succeeded;
  for (std::size_t i = 0; i < row.sizes.size(); ++i) {
    // The loop goes on after a refused image, so a row can check both the failure and what it left
    // stored. None of the images is placed, so age alone decides which goes first.
    succeeded.push_back(t.send(grayRow(row.sizes[i], std::uint32_t(i + 1))).has_value());
  }
  EXPECT_EQ(succeeded, row.succeeded);
  EXPECT_EQ(t.imageIds(), row.stored);
  EXPECT_EQ(t.storage().total_bytes, row.total_bytes);
}

// The required bytes are total + new - limit. First row: 60 + 60 - 100 = 20, and evicting 60 is
// enough. Third: 60 + 100 - 100 = 60, and freeing exactly 60 is not, so image 1 is gone and image
// 2 refused. Fourth: 90 + 20 - 100 = 10, so one 30-byte image goes and 80 stay. Last: 100 + 20 -
// 100 = 20, so two 20-byte images go and 60 + 20 stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitTable,
    ::testing::Values(
        LimitCase{"the second of two 60-byte images evicts the first", 100, {60, 60}, {true, true}, {2}, 60},
        LimitCase{"an image over the limit fails and evicts nothing", 100, {60, 101}, {true, false}, {1}, 60},
        LimitCase{"an image of exactly the limit over others frees only as much: not strictly more", 100, {60, 100},
                  {true, false}, {}, 0},
        LimitCase{"the oldest goes first, and no more than needed", 100, {30, 30, 30, 20}, {true, true, true, true},
                  {2, 3, 4}, 80},
        LimitCase{"freeing exactly the required bytes is not enough: one more goes", 100, {20, 20, 60, 20},
                  {true, true, true, true}, {3, 4}, 80}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(Transmit, ReSendingAnIdReplacesItsBytes) {
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.send(grayRow(5, 3)));
  // Image 3 stays throughout, so the total must go 5, 25, 15: the 20 old bytes of image 7 are
  // taken off before the 10 new ones count.
  const std::uint64_t before = t.storage().total_bytes;
  ASSERT_TRUE(t.send(grayRow(20, 7)));
  ASSERT_TRUE(t.place({.image_id = 7, .placement_id = 1}).message == "OK");
  ASSERT_TRUE(t.send(grayRow(10, 7)));
  EXPECT_EQ(t.storage().total_bytes, before + 10);
  EXPECT_THAT(t.placementNames(), ElementsAre("7/1")) << "placements stay and show the new image";
}

TEST(Transmit, LogsEvictionAndItsFailure) {
  GraphicsTerminal t(heapAllocator());
  ASSERT_TRUE(t.storage().setLimit(100));
  ASSERT_TRUE(t.send(grayRow(60, 1)));
  // Starts after the first image, so only the lines of the second send are compared.
  LogCapture captured;
  EXPECT_EQ(t.send(grayRow(100, 2)).error(), Error::OutOfMemory);
  EXPECT_THAT(captured.lines(), ElementsAre("info(kitty_gfx): evicting images to make space for 60 bytes",
                                            "info(kitty_gfx): evicting image id=1 bytes=60",
                                            "warning(kitty_gfx): failed to evict enough images for required bytes"));
}

// Small payloads whose pixels would be large: no memory goes to pixels that
// are refused anyway.
TEST(Transmit, HostilePayloadsCostNoMemoryForPixelsNeverKept) {
  using Format = Transmission::Format;
  constexpr auto zlib = Transmission::Compression::zlib_deflate;
  // 16 MiB of zero bytes, which deflate packs into a small payload.
  const Bytes zlib_bomb = zlibCompress(Bytes(16 << 20));
  const struct {
    Transmission transmission;
    Bytes payload;
    Error expected;
    const char* why;
  } cases[] = {
      {{.image_id = 1, .format = Format::png}, readFixture("bomb.png"), Error::OutOfMemory,
       "a 10000 x 10000 PNG: 400 MB of pixels, more than the storage holds"},
      {{.width = 2, .height = 2, .image_id = 1, .format = Format::rgba, .compression = zlib}, zlib_bomb,
       Error::DecompressionFailed, "16 MiB inflated for an image of 16 bytes"},
  };
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator counting;
    GraphicsTerminal t(counting);
    LogCapture quiet;
    // Starts the peak afresh at what the terminal already holds, so the 1 MiB bound below measures
    // the transmission alone.
    counting.peak_bytes = counting.live_bytes;
    const std::size_t before = counting.live_bytes;
    const Result<TransmitResult> sent =
        transmit(t.terminal, graphics::testing::transmit(c.transmission, c.payload), platform::processEnvironment());
    ASSERT_FALSE(sent) << c.why;
    EXPECT_EQ(sent.error(), c.expected) << c.why;
    EXPECT_LT(counting.peak_bytes - before, std::size_t(1) << 20) << c.why;
    EXPECT_THAT(t.imageIds(), IsEmpty()) << c.why;
  }
}

TEST(SetLimit, EvictsUnplacedImagesOldestFirstBeforePlacedOnes) {
  GraphicsTerminal t(heapAllocator());
  for (std::uint32_t id = 1; id <= 4; ++id) ASSERT_TRUE(t.send(grayRow(10, id)));
  ASSERT_EQ(t.place({.image_id = 1}).message, "OK");
  // A virtual placement counts as use just like one at the cursor, so image 2 is spared in the
  // first round.
  ASSERT_EQ(t.place({.image_id = 2, .virtual_placement = true}).message, "OK");
  LogCapture captured;
  // 40 bytes are stored, so 15 must go: image 3 frees 10, image 4 makes it 20, and the placed
  // images stay.
  ASSERT_TRUE(t.storage().setLimit(25));
  EXPECT_THAT(captured.lines(), ElementsAre("info(kitty_gfx): evicting images to lower limit, evicting=15",
                                            "info(kitty_gfx): evicting image id=3 bytes=10",
                                            "info(kitty_gfx): evicting image id=4 bytes=10"));
  EXPECT_THAT(t.imageIds(), ElementsAre(1u, 2u));
  // Now 20 - 15 = 5 must go and both images left are placed, so the older one is evicted.
  ASSERT_TRUE(t.storage().setLimit(15));
  EXPECT_THAT(t.imageIds(), ElementsAre(2u)) << "then the oldest placed image, with its placements";
  // The name of a placement sent without an id: image 1's took internal id 0, this one took 1.
  EXPECT_THAT(t.placementNames(), ElementsAre("2#1"));
  EXPECT_EQ(t.storage().total_limit, 15u);
  EXPECT_TRUE(t.terminal.screen().pages.viewport_pin != nullptr);
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

TEST(SetLimit, ZeroEmptiesTheStorageAndRestartsTheCounters) {
  GraphicsTerminal t(heapAllocator());
  t.storage().accepted_media = {.file = true};
  ASSERT_TRUE(t.send(grayRow(10)));
  ASSERT_EQ(t.place({.image_id = first_id}).message, "OK");
  ASSERT_EQ(t.place({.image_id = first_id, .virtual_placement = true}).message, "OK");
  Transmission chunk = grayRow(10, 5);
  // Leaves an upload open, so that the limit of 0 has one to drop.
  chunk.more_chunks = true;
  ASSERT_TRUE(t.sendChunk(chunk, 4));
  ASSERT_TRUE(t.storage().setLimit(0));
  const ImageStorage& storage = t.storage();
  EXPECT_TRUE(storage.images().empty());
  EXPECT_TRUE(storage.placements().empty());
  EXPECT_FALSE(storage.loading);
  EXPECT_EQ(storage.total_bytes, 0u);
  EXPECT_EQ(storage.total_limit, 0u);
  EXPECT_EQ(storage.next_image_id, first_id);
  EXPECT_EQ(storage.next_internal_placement_id, 0u);
  EXPECT_TRUE(storage.accepted_media.file);
  EXPECT_SCREEN_INTACT(t.terminal.screen());
}

TEST(SetLimit, AFailedEvictionKeepsTheOldLimit) {
  // A first run with an allocator that fails nothing counts the allocations of the setup. The
  // second run repeats the same steps, so failing the one after them hits the eviction's candidate
  // list. Both setups must stay identical, or the failure lands elsewhere.
  std::size_t setup = 0;
  {
    nimbrel::testing::FailingAllocator counting(0);
    GraphicsTerminal t(counting);
    ASSERT_TRUE(t.send(grayRow(10, 1), counting));
    setup = counting.attempts();
  }
  nimbrel::testing::FailingAllocator allocator(setup + 1);
  GraphicsTerminal t(allocator);
  ASSERT_TRUE(t.send(grayRow(10, 1), allocator));
  EXPECT_EQ(t.storage().setLimit(5).error(), Error::OutOfMemory);
  EXPECT_EQ(t.storage().total_limit, ImageStorage::default_limit);
  EXPECT_THAT(t.imageIds(), ElementsAre(1u));
}

// Screens that share a budget keep within it together, each evicting only
// its own images; what a screen frees, or holds when it goes, is the others'
// again.
TEST(SharedBudget, ScreensKeepWithinItTogether) {
  LogCapture quiet;
  ImageBudget budget{.limit = 100};
  // Optional, so that this terminal can be destroyed midway while the budget and b live on.
  std::optional<GraphicsTerminal> a(std::in_place, heapAllocator(), 10, 20, 0, &budget);
  GraphicsTerminal b(heapAllocator(), 10, 20, 0, &budget);
  ASSERT_TRUE(a->send(grayRow(60, 1)));
  EXPECT_EQ(b.send(grayRow(60, 1)).error(), Error::OutOfMemory) << "a's 60 bytes leave 40";
  EXPECT_THAT(a->imageIds(), ElementsAre(1u)) << "b cannot evict a's images";
  ASSERT_TRUE(b.send(grayRow(40, 2)));
  // b holds 40 and the budget is full, so its room is 40. 40 + 30 passes that by 30, and evicting
  // image 2 frees 40.
  ASSERT_TRUE(b.send(grayRow(30, 3))) << "b makes room from its own";
  EXPECT_THAT(b.imageIds(), ElementsAre(3u));
  EXPECT_EQ(budget.used, 90u);

  ASSERT_TRUE(a->terminal.selectScreen(ScreenKey::alternate));
  EXPECT_EQ(a->send(grayRow(20, 4)).error(), Error::OutOfMemory) << "the alternate screen shares it too";
  // a's 60 and b's 30 leave 10, which this image fills exactly.
  ASSERT_TRUE(a->send(grayRow(10, 4)));
  EXPECT_EQ(budget.used, 100u);

  a.reset();
  // Both of a's screens give back their bytes, 60 and 10.
  EXPECT_EQ(budget.used, 30u);
  // 30 held and 70 free make room for 100, so 30 + 70 fits without evicting image 3.
  ASSERT_TRUE(b.send(grayRow(70, 5)));
  b.terminal.fullReset();
  EXPECT_EQ(budget.used, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
