/*
 * Decodes PNG fixtures through decodePng and compares size, pixels, caller memory and log lines
 * with what is expected. Each case makes its own counting allocator and log capture, so counts and
 * messages belong to that case alone. The failure tests tell apart refusal by the cap, damaged
 * data and lack of memory by error code and by whether a line was logged.
 */
#include "terminal/kitty/Png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using namespace graphics::testing;

// Far above the largest image decoded under it, 10001 × 1 × 4 = 40004 bytes, so the cap plays no
// part in those tests.
constexpr std::uint64_t four_gib = std::uint64_t(1) << 32;

// The fixtures come from scripts/gen-png-fixtures, which encodes each image
// and its expected pixels without any PNG library.
TEST(Png, FixturesDecodeToTheirPixels) {
  // At 3 × 2 an interlaced image leaves Adam7 passes 2, 3 and 5 without pixels, since they start
  // at column 4, row 4 and row 2.
  const struct {
    const char* name;
    std::uint32_t width, height;
  } cases[] = {
      {"rgba", 5, 6},         {"rgb", 7, 5},          {"grey", 6, 5},
      {"grey_2bit", 7, 5},    {"grey_alpha", 5, 5},   {"palette_trns", 5, 5},
      {"rgba16", 5, 5},       {"rgb_trns", 5, 5},     {"interlaced", 9, 9},
      {"interlaced_small", 3, 2}, {"wide", 10001, 1},
  };
  for (const auto& c : cases) {
    // Declared before the image, so the allocator outlives the pixels taken from it.
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    Result<DecodedImage> image = decodePng(counting, readFixture(std::string(c.name) + ".png"), four_gib);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width, c.width) << c.name;
    EXPECT_EQ(image->height, c.height) << c.name;
    EXPECT_EQ(bytesOf(image->pixels), readFixture(std::string(c.name) + ".rgba")) << c.name;
    // One block of exactly the pixels' size, and nothing else from the caller.
    EXPECT_EQ(counting.allocations, 1u) << c.name;
    EXPECT_EQ(counting.live_bytes, std::size_t(c.width) * c.height * 4) << c.name;
    EXPECT_THAT(log.lines(), IsEmpty()) << c.name;
  }
}

TEST(Png, AnImageOverTheCapIsRefusedBeforeAnyPixelMemory) {
  const Bytes huge = readFixture("huge.png");  // 60000 x 60000
  nimbrel::testing::CountingAllocator counting;
  nimbrel::testing::LogCapture log;
  EXPECT_EQ(decodePng(counting, huge, 419'430'400).error(), Error::Overflow);
  EXPECT_EQ(counting.allocations, 0u);
  // 60000 × 60000 × 4 does not fit 32 bits. Wrapped, it would be 1515098112, still over the cap,
  // so only the logged number shows that the product is 64 bits wide.
  EXPECT_THAT(log.lines(),
              ElementsAre("warning(wuffs_png): image size 14400000000 is larger than the maximum allowed (419430400)"));

  // The cap itself passes: 5 x 6 x 4 = 120 bytes.
  const Bytes rgba = readFixture("rgba.png");
  EXPECT_TRUE(decodePng(heapAllocator(), rgba, 120));
  EXPECT_EQ(decodePng(heapAllocator(), rgba, 119).error(), Error::Overflow);
}

TEST(Png, TheHeaderIsReadWithoutDecoding) {
  // The file's bytes are gone after this statement; the checks below need only the size kept in
  // the decoder.
  const Result<PngDecoder> decoder = PngDecoder::open(readFixture("huge.png"));
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->width(), 60000u);
  EXPECT_EQ(decoder->height(), 60000u);
  EXPECT_EQ(decoder->decodedSize(), 14'400'000'000u);
}

TEST(Png, DamagedDataFailsWithTheDecodersMessage) {
  const Bytes good = readFixture("rgb.png");
  Bytes bad_crc = good;
  // After 8 signature, 4 length and 4 type bytes, the header's 13 data bytes are 16 to 28 and its
  // checksum 29 to 32. Index 30 therefore alters the stored checksum and leaves width and height
  // as they were.
  bad_crc[30] ^= 0xFF;  // inside IHDR, whose checksum no longer matches
  // The closing IEND chunk takes 12 bytes, so dropping 40 also loses 28 bytes before it.
  const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 40));
  for (const Bytes& data : {Bytes{}, Bytes{'n', 'o', 't'}, bad_crc, cut}) {
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    EXPECT_EQ(decodePng(counting, data, four_gib).error(), Error::WuffsError) << data.size();
    // Live bytes rather than allocations: a pixel block may be taken before the damage is found,
    // but it must be given back.
    EXPECT_EQ(counting.live_bytes, 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], StartsWith("warning(wuffs_png): decode err="));
  }
}

TEST(Png, OutOfMemoryForThePixelsIsReported) {
  nimbrel::testing::FailingAllocator failing(1);
  nimbrel::testing::LogCapture log;
  EXPECT_EQ(decodePng(failing, readFixture("rgb.png"), four_gib).error(), Error::OutOfMemory);
  // Unlike the cap and damaged data, lack of memory is reported by the error alone.
  EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
