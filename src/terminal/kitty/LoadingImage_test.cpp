/*
 * Drives LoadingImage from init, through further addData calls where a test needs them, to
 * complete, and compares the image or the error, often along with the exact log lines. Tests that
 * don't care which step fails go through load; the others call init themselves, so that they can
 * change the state or take counter readings before complete runs. Allocators passed to init count
 * or fail requests, which is how the tests show that a refused image costs no pixel memory.
 * Expected pixels come from generated bytes or from .rgba fixtures beside the PNG ones.
 */
#include "terminal/kitty/LoadingImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <numeric>
#include <random>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/kitty/ImageStorage.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace graphics::testing;
using Format = Transmission::Format;
using Compression = Transmission::Compression;

const platform::testing::TestEnvironment no_variables;
constexpr std::uint64_t storage_limit = ImageStorage::default_limit;

// Folds a failure of init and a failure of complete into one Result, so a test using it sees the
// error but not the step it came from.
Result<Image> load(const Command& command, Allocator& allocator = heapAllocator()) {
  Result<LoadingImage> loading = LoadingImage::init(allocator, command, {}, no_variables);
  if (!loading) return fail(loading.error());
  return loading->complete(storage_limit);
}

// Counts up from 0 and wraps after 255, so longer results repeat every 256 bytes. Neighbouring
// bytes differ, which makes a lost or shifted byte show up when pixels are compared.
Bytes sequence(std::size_t length) {
  Bytes bytes(length);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
  return bytes;
}

TEST(LoadingImage, RawImagesCompleteWithTheirSizeAndTime) {
  // 2 x 2 pixels of 3 bytes each.
  const Bytes pixels = sequence(12);
  const Result<Image> first =
      load(transmit({.width = 2, .height = 2, .image_id = 5, .image_number = 6, .format = Format::rgb}, pixels));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->image_id, 5u);
  EXPECT_EQ(first->image_number, 6u);
  EXPECT_EQ(first->width, 2u);
  EXPECT_EQ(first->height, 2u);
  EXPECT_EQ(first->format, Format::rgb);
  EXPECT_FALSE(first->implicit_id);
  EXPECT_EQ(bytesOf(first->data), pixels);
  EXPECT_GT(first->transmit_time, MonotonicTime{});

  // No format is given, and 12 bytes for 1 x 3 pixels only pass the length check at 4 bytes per
  // pixel.
  const Result<Image> second = load(transmit({.width = 1, .height = 3}, sequence(12)));
  ASSERT_TRUE(second);
  // Not strictly greater: two loads this close together may read the same clock value.
  EXPECT_GE(second->transmit_time, first->transmit_time);
}

TEST(LoadingImage, DimensionsAndLengthsAreChecked) {
  // The longest side accepted is 10'000; 10'001 is refused although the data has the matching
  // length. The gray_alpha row needs 1 x 10'000 x 2 = 20'000 bytes. Refused dimensions log
  // nothing, while a wrong length is refused in both directions, one byte short and one byte over,
  // and logs both lengths.
  const struct {
    std::uint32_t width, height;
    Format format;
    std::size_t length;
    Result<void> expected;
    std::vector<std::string> lines;
  } cases[] = {
      {10'000, 1, Format::gray, 10'000, {}, {}},
      {1, 10'000, Format::gray_alpha, 20'000, {}, {}},
      {10'001, 1, Format::gray, 10'001, fail(Error::DimensionsTooLarge), {}},
      {1, 10'001, Format::gray, 10'001, fail(Error::DimensionsTooLarge), {}},
      {0, 5, Format::rgba, 0, fail(Error::DimensionsRequired), {}},
      {5, 0, Format::rgba, 0, fail(Error::DimensionsRequired), {}},
      {2, 2, Format::rgb, 11, fail(Error::InvalidData),
       {"warning: unexpected length image id=7 width=2 height=2 bpp=3 expected_len=12 actual_len=11"}},
      {2, 2, Format::rgba, 17, fail(Error::InvalidData),
       {"warning: unexpected length image id=7 width=2 height=2 bpp=4 expected_len=16 actual_len=17"}},
  };
  for (const auto& c : cases) {
    nimbrel::testing::LogCapture log;
    Result<LoadingImage> loading =
        LoadingImage::init(heapAllocator(), transmit({.width = c.width, .height = c.height, .image_id = 7}, sequence(c.length)),
                           {}, no_variables);
    // Holds for the bad rows too, even those with a zero side: init takes the data in, and the
    // checks wait for complete.
    ASSERT_TRUE(loading);
    // Only PNG data can make the gray formats; they are set here directly.
    loading->image.format = c.format;
    const Result<Image> image = loading->complete(storage_limit);
    // The image is reduced to plain success so that it can be compared with the expected
    // Result<void>.
    EXPECT_EQ(image ? Result<void>{} : fail(image.error()), c.expected) << c.width << "x" << c.height;
    EXPECT_EQ(log.lines(), c.lines) << c.width << "x" << c.height;
  }
}

TEST(LoadingImage, AddDataStopsAtTheLimit) {
  GrowInPlaceAllocator grown;
  Result<LoadingImage> loading = LoadingImage::init(grown, transmit({}), {}, no_variables);
  ASSERT_TRUE(loading);
  // An empty chunk is accepted and leaves the buffer as it was.
  EXPECT_TRUE(loading->addData({}));
  EXPECT_TRUE(loading->buffer.empty());
  // Zero pages read but never written: only the copy costs memory.
  void* const zeros = ::mmap(nullptr, LoadingImage::max_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(zeros, MAP_FAILED);
  // Leaves room for exactly one more byte, so the next two single-byte chunks fall on either side
  // of the limit.
  ASSERT_TRUE(loading->addData({static_cast<const std::uint8_t*>(zeros), LoadingImage::max_size - 1}));
  ::munmap(zeros, LoadingImage::max_size);
  const std::uint8_t one[] = {1};
  EXPECT_TRUE(loading->addData(one));  // exactly the limit
  // Starts after the accepted chunks, so the one line expected below belongs to the refused byte.
  nimbrel::testing::LogCapture log;
  EXPECT_EQ(loading->addData(one).error(), Error::InvalidData);
  // The refused chunk left what was already collected untouched.
  EXPECT_EQ(loading->buffer.size(), LoadingImage::max_size);
  EXPECT_THAT(log.lines(), ElementsAre("warning(kitty_gfx): image data too large max_size=419430400"));
}

TEST(LoadingImage, ChunksAddUp) {
  Result<LoadingImage> loading =
      LoadingImage::init(heapAllocator(), transmit({.width = 3, .height = 1, .format = Format::rgb}, sequence(4)), {},
                         no_variables);
  ASSERT_TRUE(loading);
  // Continues the four bytes given to init. With three more and then an empty chunk the total is 4
  // + 3 + 0 = 7, while 3 x 1 pixels of rgb need 9.
  const Bytes rest = {4, 5, 6, 7, 8};
  ASSERT_TRUE(loading->addData(std::span(rest).first(3)));
  ASSERT_TRUE(loading->addData(std::span(rest).subspan(3, 0)));
  nimbrel::testing::LogCapture log;
  EXPECT_EQ(loading->complete(storage_limit).error(), Error::InvalidData);  // 7 bytes for 9
  ASSERT_TRUE(loading->buffer.empty());                        // released
  EXPECT_THAT(log.lines(), ElementsAre("warning: unexpected length image id=0 width=3 height=1 bpp=3 "
                                       "expected_len=9 actual_len=7"));
}

TEST(LoadingImage, APngTakesItsOwnSize) {
  // The declared 3 x 3 and the png format are both replaced: the size comes from the file, and the
  // finished image holds decoded rgba pixels.
  const Result<Image> image = load(transmit({.width = 3, .height = 3, .format = Format::png}, readFixture("rgb.png")));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 7u);
  EXPECT_EQ(image->height, 5u);
  EXPECT_EQ(image->format, Format::rgba);
  EXPECT_EQ(bytesOf(image->data), readFixture("rgb.rgba"));
}

TEST(LoadingImage, APngTooWideIsRefusedUndecoded) {
  nimbrel::testing::CountingAllocator counting;
  Result<LoadingImage> loading =
      LoadingImage::init(counting, transmit({.format = Format::png}, readFixture("wide.png")), {}, no_variables);
  ASSERT_TRUE(loading);
  // Read after init, whose own allocations don't matter here. An unchanged count after complete
  // shows that the width was refused from the header, before pixel memory was requested.
  const std::size_t allocations = counting.allocations;
  EXPECT_EQ(loading->complete(storage_limit).error(), Error::DimensionsTooLarge);
  EXPECT_EQ(counting.allocations, allocations);
}

TEST(LoadingImage, CompressedDataIsInflatedFirst) {
  std::mt19937 random(3);
  Bytes pixels(4 * 30 * 20);
  // Only four byte values occur, so the data compresses well, and the fixed seed gives the same
  // pixels on every run.
  for (auto& b : pixels) b = std::uint8_t(random() % 4);
  const Result<Image> raw = load(transmit(
      {.width = 30, .height = 20, .format = Format::rgba, .compression = Compression::zlib_deflate},
      zlibCompress(pixels)));
  ASSERT_TRUE(raw);
  // Reset once inflated, so the finished image describes its bytes as they now are and nobody
  // inflates them again.
  EXPECT_EQ(raw->compression, Compression::none);
  EXPECT_EQ(bytesOf(raw->data), pixels);

  // Here inflating yields a PNG file, not pixels, so decoding has to follow as a second stage.
  const Result<Image> png = load(transmit({.format = Format::png, .compression = Compression::zlib_deflate},
                                          zlibCompress(readFixture("interlaced.png"))));
  ASSERT_TRUE(png);
  EXPECT_EQ(bytesOf(png->data), readFixture("interlaced.rgba"));
}

// Once the size of an image's pixels is known (from the PNG's header, or
// declared for compressed raw pixels), one that its storage would refuse is
// neither decoded nor inflated.
TEST(LoadingImage, AnImageTheStorageCannotHoldIsRefusedUnread) {
  std::mt19937 random(5);
  Bytes pixels(4 * 30 * 20);
  for (auto& b : pixels) b = std::uint8_t(random() % 4);
  const Transmission compressed{.width = 30, .height = 20, .format = Format::rgba,
                                .compression = Compression::zlib_deflate};
  // Each image is tried with a limit of exactly its pixel size and with one byte less: 7 x 5 x 4 =
  // 140 against 139, and 30 x 20 x 4 = 2400 against 2399.
  const struct {
    Transmission transmission;
    Bytes payload;
    std::uint64_t limit;
    Result<void> expected;
  } cases[] = {
      {{.format = Format::png}, readFixture("rgb.png"), 140, {}},  // 7 x 5 x 4 bytes
      {{.format = Format::png}, readFixture("rgb.png"), 139, fail(Error::OutOfMemory)},
      {compressed, zlibCompress(pixels), 2400, {}},
      {compressed, zlibCompress(pixels), 2399, fail(Error::OutOfMemory)},
  };
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator counting;
    Result<LoadingImage> loading = LoadingImage::init(counting, transmit(c.transmission, c.payload), {}, no_variables);
    ASSERT_TRUE(loading);
    const std::size_t allocations = counting.allocations;
    const Result<Image> image = loading->complete(c.limit);
    EXPECT_EQ(image ? Result<void>{} : fail(image.error()), c.expected) << c.limit;
    if (!image) {
      EXPECT_EQ(counting.allocations, allocations) << c.limit;
    }
  }
}

// Compressed raw pixels are inflated into one block of their declared size,
// whatever the stream holds.
TEST(LoadingImage, CompressedPixelsTakeNoMoreThanTheirDeclaredSize) {
  const Transmission two_by_two{.width = 2, .height = 2, .image_id = 3, .format = Format::rgba,
                                .compression = Compression::zlib_deflate};
  // The declared size is 2 x 2 x 4 = 16 bytes. A stream of 15 fits the block and fails the later
  // length check; one of 17 does not fit, so inflating itself fails. The last row holds 16 MiB of
  // zeros, a tiny stream that would grow enormously if the output were not bounded.
  const struct {
    Bytes inflated;
    Result<void> expected;
    std::vector<std::string> lines;
  } cases[] = {
      {sequence(16), {}, {}},
      {sequence(15), fail(Error::InvalidData),
       {"warning: unexpected length image id=3 width=2 height=2 bpp=4 expected_len=16 actual_len=15"}},
      {sequence(17), fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: null"}},
      {Bytes(16 << 20), fail(Error::DecompressionFailed),
       {"warning(kitty_gfx): failed to read decompressed data: null"}},
  };
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator counting;
    Result<LoadingImage> loading =
        LoadingImage::init(counting, transmit(two_by_two, zlibCompress(c.inflated)), {}, no_variables);
    ASSERT_TRUE(loading);
    // Drops whatever peak init reached, so the difference checked at the end counts only what
    // complete adds.
    counting.peak_bytes = counting.live_bytes;
    const std::size_t before = counting.live_bytes;
    nimbrel::testing::LogCapture log;
    const Result<Image> image = loading->complete(storage_limit);
    EXPECT_EQ(image ? Result<void>{} : fail(image.error()), c.expected) << c.inflated.size();
    EXPECT_EQ(log.lines(), c.lines) << c.inflated.size();
    // Applies to the failing rows as well: even the 16 MiB stream may not take more than the 16
    // declared bytes.
    EXPECT_LE(counting.peak_bytes - before, 16u) << c.inflated.size();
  }
}

TEST(LoadingImage, APngClaimingHugeDimensionsFailsWithoutPixelMemory) {
  nimbrel::testing::CountingAllocator counting;
  Result<LoadingImage> loading =
      LoadingImage::init(counting, transmit({.format = Format::png}, readFixture("huge.png")), {}, no_variables);
  ASSERT_TRUE(loading);
  const std::size_t allocations = counting.allocations;
  nimbrel::testing::LogCapture log;
  // At 4 bytes per pixel, 14'400'000'000 bytes are 3.6 billion pixels, so at least one side is
  // over 10'000. The error is still InvalidData and not DimensionsTooLarge, so the total size is
  // checked before the sides. That total is also beyond 32 bits and needs 64-bit arithmetic.
  EXPECT_EQ(loading->complete(storage_limit).error(), Error::InvalidData);
  EXPECT_EQ(counting.allocations, allocations);
  // The loading image still exists here, so complete itself released the payload when it failed.
  EXPECT_EQ(counting.live_bytes, 0u);
  EXPECT_THAT(log.lines(),
              ElementsAre("warning(kitty_gfx): png image too large size=14400000000 max_size=419430400"));
}

TEST(LoadingImage, DataThatIsNoPngFails) {
  nimbrel::testing::LogCapture log;
  EXPECT_EQ(load(transmit({.format = Format::png}, "not a png at all")).error(), Error::InvalidData);
  ASSERT_EQ(log.lines().size(), 1u);
  // Only the prefix is compared, because the rest is the decoding library's own message.
  EXPECT_THAT(log.lines()[0], ::testing::StartsWith("warning(wuffs_png): decode err="));
}

TEST(LoadingImage, TransmitAndDisplayKeepsItsDisplayAndQuiet) {
  ByteBuffer data(heapAllocator());
  ASSERT_TRUE(data.append(sequence(4)));
  // Built by hand because this command carries a display besides the transmission.
  const Command command{TransmitAndDisplay{{.width = 1, .height = 1}, {.placement_id = 9, .columns = 3}}, Quiet::none,
                        std::move(data)};
  Result<LoadingImage> loading = LoadingImage::init(heapAllocator(), command, {}, no_variables);
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->display, (Display{.placement_id = 9, .columns = 3}));
  EXPECT_EQ(loading->quiet, Quiet::none);
  // A plain transmission leaves the display empty, which is how the two commands are told apart
  // after init.
  EXPECT_FALSE(LoadingImage::init(heapAllocator(), transmit({}), {}, no_variables)->display);
}

TEST(LoadingImage, EveryOutOfMemoryIsReportedAndLeaksNothing) {
  const Bytes compressed_png = zlibCompress(readFixture("palette_trns.png"));
  bool completed = false;
  // Moves the failure one allocation further each round, so every allocation along the path fails
  // once. The loop ends when a run finishes before reaching the failing one.
  for (std::size_t fail_at = 1; !completed; ++fail_at) {
    nimbrel::testing::FailingAllocator failing(fail_at);
    {
      // The command, the loading image and the result live in this inner scope, so they are gone
      // when live_bytes is read and anything left is a leak.
      const Command command =
          transmit({.format = Format::png, .compression = Compression::zlib_deflate}, compressed_png);
      Result<LoadingImage> loading = LoadingImage::init(failing, command, {}, no_variables);
      Result<Image> image = loading ? loading->complete(storage_limit) : fail(loading.error());
      if (image) {
        completed = true;
        // Success despite a failed allocation would mean that the failure had been swallowed.
        EXPECT_FALSE(failing.failed());
        EXPECT_EQ(bytesOf(image->data), readFixture("palette_trns.rgba"));
      } else {
        EXPECT_EQ(image.error(), Error::OutOfMemory) << fail_at;
      }
    }
    EXPECT_EQ(failing.live_bytes, 0u) << fail_at;
    // Ends the test if loading never succeeds, instead of looping forever.
    ASSERT_LT(fail_at, 50u);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
