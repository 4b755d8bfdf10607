/*
 * Checks the JPEG decoder by encoding small generated pictures in memory and decoding them again.
 * Successful decodes are compared with the source samples within a tolerance, since JPEG is lossy.
 * Refusals are checked by their error, their log line and the memory taken, through allocators
 * that count or fail. A log capture is set up before the decode it watches, so that its lines
 * belong to that case alone.
 */
#include "renderer/Jpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "renderer/TestImageFiles.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using testing::Bytes;
using testing::encodeJpeg;

// Far above what the pictures here need, so that neither limit interferes where a test is about
// something else.
constexpr std::uint64_t four_gib = std::uint64_t(1) << 32;
constexpr std::uint32_t no_texture_limit = 1u << 30;

// Smooth ramps, which survive JPEG's quantisation almost unchanged.
Bytes ramps(std::uint32_t width, std::uint32_t height) {
  // Red rises from left to right and green from top to bottom, each from 0 to 255, with blue
  // fixed. At width 24, x 1 gives 255 / 23 = 11 and x 23 gives 255. Width and height must be at
  // least 2, as the divisors are one less.
  Bytes rgb;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      rgb.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      rgb.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
      rgb.push_back(160);
    }
  }
  return rgb;
}

// Only a view: the bytes must outlive the decode call.
std::span<const std::uint8_t> span(const Bytes& bytes) { return bytes; }

TEST(Jpeg, DecodesRgbAndGrayIntoOpaqueRgbaCloseToWhatWasEncoded) {
  const struct {
    int components;
    const char* name;
  } cases[] = {{3, "rgb"}, {1, "gray"}};
  constexpr std::uint32_t width = 24, height = 16;
  for (const auto& c : cases) {
    Bytes samples = ramps(width, height);
    if (c.components == 1) {
      Bytes gray;
      // Every third byte is the red ramp, which serves as the gray picture.
      for (std::size_t i = 0; i < samples.size(); i += 3) gray.push_back(samples[i]);
      samples = gray;
    }
    const Bytes jpeg = encodeJpeg(width, height, c.components, samples);
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    Result<DecodedImage> image = decodeJpeg(counting, span(jpeg), four_gib, no_texture_limit);
    ASSERT_TRUE(image) << c.name;
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    const auto pixels = image->pixels.bytes();
    ASSERT_EQ(pixels.size(), std::size_t{width} * height * 4);
    int worst = 0;
    for (std::size_t pixel = 0; pixel < std::size_t{width} * height; ++pixel) {
      for (int channel = 0; channel < 3; ++channel) {
        // A gray picture has one sample per pixel, which all three colour channels must repeat; in
        // RGB, channel 1 of pixel 2 is sample 2 × 3 + 1 = 7.
        const int expected = samples[pixel * c.components + (c.components == 1 ? 0 : channel)];
        worst = std::max(worst, std::abs(pixels[pixel * 4 + channel] - expected));
      }
      ASSERT_EQ(pixels[pixel * 4 + 3], 255) << c.name << " pixel " << pixel;
    }
    EXPECT_LE(worst, 6) << c.name;
    // The pixels are the only memory taken from the caller.
    EXPECT_EQ(counting.allocations, 1u) << c.name;
    EXPECT_THAT(log.lines(), IsEmpty()) << c.name;
  }
}

TEST(Jpeg, DamagedDataIsADecodeError) {
  const Bytes jpeg = encodeJpeg(24, 16, 3, ramps(24, 16));
  // The first input has a whole header, so it fails only while rows are read, after the pixel
  // block was reserved; the others fail before that.
  const struct {
    Bytes bytes;
    const char* why;
  } cases[] = {
      {Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)), "cut in the scan"},
      {Bytes(jpeg.begin(), jpeg.begin() + 20), "cut in the header"},
      {Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, "no JPEG at all"},
      {Bytes{}, "empty"},
  };
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    const Result<DecodedImage> image = decodeJpeg(counting, span(c.bytes), four_gib, no_texture_limit);
    ASSERT_FALSE(image) << c.why;
    EXPECT_EQ(image.error(), Error::WuffsError) << c.why;
    // Matters for the cut scan, whose pixel block must be given back on the error path.
    EXPECT_EQ(counting.live_bytes, 0u) << c.why;
    ASSERT_THAT(log.lines(), SizeIs(1)) << c.why;
    EXPECT_THAT(log.lines()[0], StartsWith("warning(wuffs_jpeg): decode err=")) << c.why;
    // The line has to go on after the prefix, with the decoder's own message.
    EXPECT_GT(log.lines()[0].size(), std::string_view("warning(wuffs_jpeg): decode err=").size()) << c.why;
  }
}

TEST(Jpeg, LimitsRefuseAnImageBeforeAnyPixelMemory) {
  const Bytes jpeg = encodeJpeg(40, 10, 3, ramps(40, 10));  // 1600 bytes of pixels
  // Each case sets one limit a single step too low, 39 for a width of 40 and 1599 for 1600 bytes,
  // while the other limit lets the image through. That way the error and log line show which check
  // refused it.
  const struct {
    std::uint64_t max_bytes;
    std::uint32_t max_texture_size;
    Error error;
    const char* line;
  } cases[] = {
      {four_gib, 39, Error::WuffsError,
       "warning(wuffs_jpeg): decode err=image of 40x10 pixels is larger than the maximum texture size 39"},
      {1599, 40, Error::Overflow, "warning(wuffs_jpeg): image size 1600 is larger than the maximum allowed (1599)"},
  };
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator counting;
    nimbrel::testing::LogCapture log;
    const Result<DecodedImage> image = decodeJpeg(counting, span(jpeg), c.max_bytes, c.max_texture_size);
    ASSERT_FALSE(image) << c.line;
    EXPECT_EQ(image.error(), c.error);
    EXPECT_EQ(counting.allocations, 0u);
    EXPECT_THAT(log.lines(), ElementsAre(c.line));
  }
  // Both limits themselves pass.
  EXPECT_TRUE(decodeJpeg(heapAllocator(), span(jpeg), 1600, 40));
}

TEST(Jpeg, NoMemoryForThePixelsIsOutOfMemory) {
  const Bytes jpeg = encodeJpeg(24, 16, 3, ramps(24, 16));
  // The pixel block is the one thing decodeJpeg takes from the caller's allocator, so that is the
  // request that fails.
  nimbrel::testing::FailingAllocator failing(1);
  nimbrel::testing::LogCapture log;
  const Result<DecodedImage> image = decodeJpeg(failing, span(jpeg), four_gib, no_texture_limit);
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error(), Error::OutOfMemory);
  // The failed reserve returns its error directly and does not pass through decodeError, which
  // writes the decoder's messages.
  EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::renderer
