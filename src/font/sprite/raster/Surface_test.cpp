/*
 * Checks surfaces through their raw bytes: size and zeroing of the buffer, errors, filling of
 * runs, and batch loads and stores through spans. Packed formats get the most attention, since
 * their runs can begin and end inside a byte shared with other pixels or rows. Expected values are
 * worked out by hand or with a plain bit-by-bit model. The random tests use fixed seeds, so a
 * failure repeats.
 */
#include "font/sprite/raster/Surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "font/sprite/raster/TestGuardedAllocator.h"
#include "support/ChildRun.h"
#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using enum PixelFormat;
using testing::CountingAllocator;
using testing::FailingAllocator;

// Has eight entries; the random fill test picks its source format by an index modulo 8.
constexpr PixelFormat all_formats[] = {argb, xrgb, xbgr, abgr, alpha8, alpha4, alpha2, alpha1};

// Refuses every block, remembering the size last asked for.
class RefusingAllocator : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t) noexcept override {
    // Keeping the size lets a test check the computed size of a buffer far too large to allocate.
    asked = size;
    return nullptr;
  }
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }
  void free(void*, std::size_t, std::size_t) noexcept override {}

  std::size_t asked = 0;
};

// A surface released when the test ends.
struct OwnedSurface {
  Allocator& alloc;
  Surface surface;

  OwnedSurface(PixelFormat format, std::int32_t width, std::int32_t height, Allocator& alloc = heapAllocator())
      : alloc(alloc), surface(Surface::init(alloc, format, width, height).value()) {}
  // Surface has no destructor that frees its buffer, so the wrapper has to release it, with the
  // same allocator it was made with.
  ~OwnedSurface() { surface.deinit(alloc); }
  Surface* operator->() { return &surface; }
};

std::uint32_t word(const Surface& surface, std::size_t index) {
  std::uint32_t value;
  // Copying the bytes reads the word without a pointer cast, so neither alignment nor aliasing
  // matters.
  std::memcpy(&value, surface.bytes().data() + 4 * index, 4);
  return value;
}

unsigned bitsPerPixel(PixelFormat format) { return isWordFormat(format) ? 32 : alphaBits(format); }

TEST(RasterSurface, InitChecksTheSizeAndZeroesTheBuffer) {
  struct Case {
    PixelFormat format;
    std::int32_t width;
    std::int32_t height;
    Result<std::size_t> bytes;
  };
  // A 0×0 surface reports the width because that is checked first. Packed sizes round up over the
  // whole image, not per row: 3×3 in alpha1 is 9 bits and takes 2 bytes, where byte-aligned rows
  // would take 3.
  const Case cases[] = {
      {alpha1, 0, 0, fail(Error::InvalidWidth)},   {alpha1, -3, 5, fail(Error::InvalidWidth)},
      {alpha1, 3, -1, fail(Error::InvalidHeight)}, {argb, 3, 0, fail(Error::InvalidHeight)},
      {alpha1, 3, 3, 2},                            {alpha4, 3, 3, 5},
      {alpha2, 5, 1, 2},                            {alpha8, 3, 2, 6},
      {argb, 3, 2, 24},                             {xbgr, 1, 1, 4},
  };
  for (const Case& c : cases) {
    CountingAllocator alloc;
    Result<Surface> surface = Surface::init(alloc, c.format, c.width, c.height);
    ASSERT_EQ(surface.has_value(), c.bytes.has_value()) << c.width << "x" << c.height;
    if (!surface) {
      EXPECT_EQ(surface.error(), c.bytes.error());
      // A rejected size must not reach the allocator at all.
      EXPECT_EQ(alloc.allocations, 0u);
      continue;
    }
    EXPECT_EQ(surface->bytes().size(), *c.bytes);
    EXPECT_THAT(surface->bytes(), ::testing::Each(0));
    surface->deinit(alloc);
    EXPECT_EQ(alloc.live_bytes, 0u);
  }
}

TEST(RasterSurface, InitReportsOutOfMemory) {
  FailingAllocator failing(1);
  EXPECT_EQ(Surface::init(failing, argb, 4, 4).error(), Error::OutOfMemory);
  // The largest surface asks for 4·(2^31 - 1)^2 bytes, just below 2^64.
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  RefusingAllocator refusing;
  EXPECT_EQ(Surface::init(refusing, argb, most, most).error(), Error::OutOfMemory);
  // This shows that the size passed the overflow checks and that the failure came from the
  // allocator.
  EXPECT_EQ(refusing.asked, 4 * std::size_t(most) * std::size_t(most));
}

TEST(RasterSurface, PackedRowsShareBytes) {
  OwnedSurface surface(alpha1, 3, 3);
  surface->fillSpan(0, 1, 1, {1, alpha1});
  // Pixel (0, 1) has index 3 in a surface 3 wide, so it is bit 3 of the first byte, which also
  // holds row 0.
  EXPECT_THAT(surface->bytes(), ::testing::ElementsAre(0b1000, 0));

  // Pixel (1, 2) has index 2·3 + 1 = 7, the last bit of byte 0. The second pixel of the run is bit
  // 0 of byte 1, so two bytes are touched.
  const PixelSpan span = surface->getSpan(1, 2, 2);
  EXPECT_EQ(span.data, surface->bytes().data());
  EXPECT_EQ(span.offset, 7);
  EXPECT_EQ(span.bytes, 2u);
  EXPECT_EQ(span.len, 2u);
}

TEST(RasterSurface, SpanOutsideTheSurfaceIsEmpty) {
  OwnedSurface surface(alpha4, 4, 3);
  // One position just beyond each of the four edges.
  for (const auto& [x, y] : {std::pair{4, 0}, {0, -1}, {-1, 0}, {0, 3}}) {
    const PixelSpan span = surface->getSpan(x, y, 1);
    EXPECT_EQ(span.format, alpha4);
    EXPECT_EQ(span.len, 0u);
    EXPECT_EQ(span.bytes, 0u);
    EXPECT_EQ(span.offset, 0);
    // The fill uses a nonzero value, so a write in the wrong place would show in the final check
    // of the bytes.
    surface->fillSpan(x, y, 1, {0xF, alpha4});
  }
  EXPECT_THAT(surface->bytes(), ::testing::Each(0));
}

TEST(RasterSurface, FillKeepsTheFieldsAroundAPackedRun) {
  OwnedSurface ones(alpha1, 24, 1);
  // The pattern 0x15 has set and clear bits, so the check below sees neighbours changed in either
  // direction.
  std::ranges::fill(ones->bytes(), 0x15);
  ones->fillSpan(6, 0, 12, {0xFF000000, abgr});
  // The source alpha of 255 becomes a 1 bit. The run covers bits 6 to 17: bits 6 and 7 turn 0x15
  // into 0xD5, byte 1 fills up, and bits 16 and 17 turn 0x15 into 0x17.
  EXPECT_THAT(ones->bytes(), ::testing::ElementsAre(0xD5, 0xFF, 0x17));
  ones->fillSpan(6, 0, 12, {0, alpha8});
  // Clearing the same run brings byte 0 back to 0x15, but byte 2 becomes 0x14, as its bit 0 was
  // set before the first fill and lies inside the run.
  EXPECT_THAT(ones->bytes(), ::testing::ElementsAre(0x15, 0x00, 0x14));

  OwnedSurface nibbles(alpha4, 3, 1);
  nibbles->bytes()[0] = 0x05;
  nibbles->fillSpan(1, 0, 1, {0xA, alpha4});
  // Index 1 is the high nibble of byte 0, so the 5 in the low nibble stays.
  EXPECT_THAT(nibbles->bytes(), ::testing::ElementsAre(0xA5, 0x00));
}

// Random runs over random content, against writing each pixel's field by
// hand.
TEST(RasterSurface, FillMatchesPixelByPixelWrites) {
  std::mt19937 random(6);
  for (const PixelFormat format : all_formats) {
    // An odd width makes packed rows start inside a byte: in alpha1, row 1 begins at bit 45, which
    // is bit 5 of byte 5.
    const std::int32_t width = 45;
    const std::int32_t height = 3;
    OwnedSurface surface(format, width, height);
    std::vector<std::uint8_t> model(surface->bytes().size());
    for (std::uint8_t& byte : model) byte = std::uint8_t(random());
    for (int round = 0; round < 100; ++round) {
      // The surface starts each round from the model, which carries over the runs of earlier
      // rounds.
      std::ranges::copy(model, surface->bytes().begin());
      const std::int32_t x = std::int32_t(random() % width);
      const std::int32_t y = std::int32_t(random() % height);
      // The length goes from 0 to the rest of the row, so empty runs and runs up to the edge both
      // occur.
      const std::size_t len = random() % std::size_t(width - x + 1);
      const Pixel pixel{std::uint32_t(random()), all_formats[random() % 8]};
      surface->fillSpan(x, y, len, pixel);

      const unsigned bits = bitsPerPixel(format);
      const std::uint64_t value = pixel.convert(format);
      // Pixel i owns the bits from i · bits upwards, lowest bit first. The one rule covers words
      // as well, since they are stored little-endian.
      for (std::size_t i = std::size_t(y) * width + x; i < std::size_t(y) * width + x + len; ++i) {
        for (unsigned bit = 0; bit < bits; ++bit) {
          const std::size_t position = i * bits + bit;
          const std::uint8_t mask = std::uint8_t(1u << (position % 8));
          model[position / 8] = std::uint8_t((model[position / 8] & ~mask) | (((value >> bit) & 1) ? mask : 0));
        }
      }
      ASSERT_THAT(surface->bytes(), ::testing::ElementsAreArray(model))
          << "format " << int(format) << " x " << x << " y " << y << " len " << len;
    }
  }
}

TEST(RasterSurface, WordsWithoutAlphaLoadOpaqueAndStoreZeroTopBits) {
  for (const PixelFormat format : {xrgb, xbgr}) {
    OwnedSurface surface(format, 16, 1);
    // The bytes run 1, 38, 75, 112 and so on. The top byte of the first word is 112, so an alpha
    // of 255 can't have been read from memory.
    for (std::size_t i = 0; i < surface->bytes().size(); ++i) surface->bytes()[i] = std::uint8_t(i * 37 + 1);
    const PixelSpan span = surface->getSpan(0, 0, 16);
    const IntBatch batch = span.loadBatch(0);
    EXPECT_THAT(batch.planes[alpha_plane], ::testing::Each(255));
    EXPECT_EQ(batch.planes[green_plane][0], 38) << "byte 1 of the first word";
    EXPECT_EQ(batch.planes[format == xrgb ? blue_plane : red_plane][0], 1) << "byte 0";
    span.storeBatch(batch, 0);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(word(surface.surface, i) >> 24, 0u) << i;
  }
}

TEST(RasterSurface, PackedStoresKeepTheTopBits) {
  IntBatch batch;
  // Odd lanes get their low nibble filled, so lane 7 is 127, the largest value whose top bit is
  // clear, and lane 15 is 255. Rounding instead of cutting off would change the results.
  for (std::size_t i = 0; i < batch_size; ++i) batch.planes[alpha_plane][i] = std::uint16_t(i * 16 + (i % 2) * 15);
  batch.planes[alpha_plane][0] = 0x1F;
  OwnedSurface bits(alpha1, 16, 1);
  bits->getSpan(0, 0, 16).storeBatch(batch, 0);
  // Lanes 0, 16, 47, 48, ... 127 stay 0; 128 up become 1.
  EXPECT_THAT(bits->bytes(), ::testing::ElementsAre(0x00, 0xFF));
  OwnedSurface nibbles(alpha4, 16, 1);
  nibbles->getSpan(0, 0, 16).storeBatch(batch, 0);
  EXPECT_EQ(nibbles->bytes()[0] & 0xF, 1) << "0x1F keeps its top nibble";
  // The even lane goes into the low nibble and the odd one into the high nibble, so 0xE and 0xF
  // make 0xFE.
  EXPECT_EQ(nibbles->bytes()[7], 0xFE) << "lanes 14 (224) and 15 (255)";
}

// Three pixels at the very end of an exactly sized buffer: nothing after them
// is read (the guard page would fault), and the lanes after them are zero.
TEST(RasterSurface, PartialLoadReadsNothingPastTheRun) {
  GuardedAllocator guarded;
  for (const PixelFormat format : all_formats) {
    OwnedSurface surface(format, 8, 1, guarded);
    surface->fillSpan(0, 0, 8, {0x80402010, argb});
    const IntBatch batch = surface->getSpan(5, 0, 3).loadPartial(0, 3);
    // A load of the full row gives the reference: lane i of the short run must equal lane 5 + i
    // here.
    const IntBatch whole = surface->getSpan(0, 0, 8).loadPartial(0, 8);
    const bool opaque = format == xrgb || format == xbgr;
    for (std::size_t p = 0; p < 4; ++p) {
      for (std::size_t i = 0; i < batch_size; ++i) {
        // Formats without alpha give 255 in the alpha plane even in the lanes after the run; the
        // other planes are zero there.
        const std::uint16_t expected = i < 3 ? whole.planes[p][5 + i] : (opaque && p == alpha_plane ? 255 : 0);
        EXPECT_EQ(batch.planes[p][i], expected) << "format " << int(format) << " plane " << p << " lane " << i;
      }
    }
  }
}

// Loading every run of a random surface and storing it into an empty one,
// row by row in batches and a partial tail, gives the same bytes back.
TEST(RasterSurface, StoreAfterLoadGivesThePixelsBack) {
  std::mt19937 random(7);
  for (const PixelFormat format : all_formats) {
    // 37 pixels are two batches of 16 and a tail of 5. In alpha1 the second row starts at bit 37,
    // so its batches begin inside a byte shared with the first row.
    const std::int32_t width = 37;
    OwnedSurface from(format, width, 3);
    OwnedSurface to(format, width, 3);
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < width; ++x) from->fillSpan(x, y, 1, {std::uint32_t(random()), abgr});
    }
    for (std::int32_t y = 0; y < 3; ++y) {
      const PixelSpan source = from->getSpan(0, y, std::size_t(width));
      const PixelSpan target = to->getSpan(0, y, std::size_t(width));
      target.storeBatch(source.loadBatch(0), 0);
      target.storeBatch(source.loadBatch(16), 16);
      target.storePartial(source.loadPartial(32, 5), 32, 5);
    }
    // Comparing whole buffers also catches a store that disturbs the end of the row before it, as
    // rows are stored in order.
    EXPECT_THAT(to->bytes(), ::testing::ElementsAreArray(from->bytes())) << "format " << int(format);
  }
}

#ifndef NDEBUG
TEST(RasterSurface, RunPastTheRowIsCaughtInDebugBuilds) {
  OwnedSurface surface(alpha8, 4, 2);
  // The run would end at column 5 of 4. It would still fit in the buffer, spilling into the second
  // row, so only the assertion on the row's width can notice it.
  EXPECT_TRUE(testing::runInChild([&] { surface->fillSpan(2, 0, 3, {0xFF, alpha8}); }).aborted());
  EXPECT_TRUE(testing::runInChild([&] { (void)surface->getSpan(2, 0, 3); }).aborted());
  // A run that ends exactly at the edge, 2 + 2 = 4, is allowed.
  EXPECT_FALSE(testing::runInChild([&] { surface->fillSpan(2, 0, 2, {0xFF, alpha8}); }).aborted());
}
#endif

}  // namespace
}  // namespace nimbrel::raster
