/*
 * Tests the conversion to RGBA on small buffers written out as integers, for its results, its
 * memory use and its behaviour when allocation fails. The helpers turn integer lists into pixel
 * buffers and back, so that expected and actual bytes compare as plain vectors. Test allocators
 * count the live bytes or refuse memory on demand.
 */
#include "renderer/ImagePixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

std::vector<int> bytesOf(std::span<const std::byte> bytes) {
  std::vector<int> out;
  for (std::byte b : bytes) out.push_back(int(b));
  return out;
}

PixelBuffer bufferOf(Allocator& allocator, const std::vector<int>& values) {
  std::vector<std::byte> bytes;
  for (int v : values) bytes.push_back(std::byte(v));
  Result<PixelBuffer> made = PixelBuffer::copy(allocator, bytes);
  EXPECT_TRUE(made);
  // PixelBuffer cannot be copied, so it is moved out of the result.
  return std::move(*made);
}

// Two pixels of each format, whose RGBA form is written out by hand.
TEST(ImagePixels, EachFormatBecomesRgbaByMovingChannels) {
  struct Case {
    PixelFormat format;
    std::vector<int> source;
    std::vector<int> rgba;
  };
  const Case cases[] = {
      {PixelFormat::gray, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
      {PixelFormat::gray_alpha, {10, 20, 200, 0}, {10, 10, 10, 20, 200, 200, 200, 0}},
      {PixelFormat::rgb, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
      {PixelFormat::bgr, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 255, 6, 5, 4, 255}},
      {PixelFormat::bgra, {1, 2, 3, 9, 4, 5, 6, 0}, {3, 2, 1, 9, 6, 5, 4, 0}},
      {PixelFormat::rgba, {1, 2, 3, 9, 4, 5, 6, 0}, {1, 2, 3, 9, 4, 5, 6, 0}},
      // 67 = 180 * 96 / 255 premultiplied; back to 180. Without alpha, nothing.
      {PixelFormat::rgba_premultiplied, {67, 67, 96, 96, 9, 9, 9, 0}, {178, 178, 255, 96, 0, 0, 0, 0}},
  };
  // Declared outside the loop, so it outlives each buffer made from it and its count covers all
  // the cases together.
  testing::CountingAllocator allocator;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    // Guards the table itself: each row must hold exactly two pixels of its format.
    EXPECT_EQ(c.source.size(), 2 * bytesPerPixel(c.format));
    PixelBuffer pixels = bufferOf(allocator, c.source);
    PixelFormat format = c.format;
    ASSERT_TRUE(convertToRgba(allocator, pixels, format));
    EXPECT_EQ(format, PixelFormat::rgba);
    EXPECT_EQ(bytesOf(pixels.bytes()), c.rgba);
  }
  // Every buffer went out of scope with its iteration, so bytes left here would mean that a source
  // or a converted buffer was not given back.
  EXPECT_EQ(allocator.live_bytes, 0U);
}

TEST(ImagePixels, AFailedConversionLeavesThePixelsAsTheyWere) {
  testing::SwitchedAllocator allocator;
  PixelBuffer pixels = bufferOf(allocator, {1, 2, 3});
  PixelFormat format = PixelFormat::bgr;
  // Switched on only after the source buffer exists; the conversion's own allocation is then the
  // one that fails.
  allocator.failing = true;
  EXPECT_EQ(convertToRgba(allocator, pixels, format).error(), Error::OutOfMemory);
  // Format and bytes must both stay: a changed format over old bytes would make later code read
  // the channels in the wrong order.
  EXPECT_EQ(format, PixelFormat::bgr);
  EXPECT_EQ(bytesOf(pixels.bytes()), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace nimbrel::renderer
