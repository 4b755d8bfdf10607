/*
 * Checks the format sizes, the formats that stop the process and the choice of target format.
 * Sizes are sampled at the ends of runs and beside gaps, where a wrong bound in the table would
 * show. The fatal paths run as death tests, each in a child process, so the loop over bad formats
 * can go on after a stop.
 */
#include "renderer/PixelFormat.h"

#include <gtest/gtest.h>

namespace nimbrel::renderer::OpenGL {
namespace {

TEST(PixelFormat, BytesPerPixelFollowsMetalsSizes) {
  struct Case {
    std::uint32_t format;
    std::uint32_t bytes;
    // Printed when the expectation fails, to tell which row of the table broke.
    const char* what;
  };
  const Case cases[] = {
      {1, 1, "a8Unorm"},
      {10, 1, "r8Unorm, the grayscale atlas"},
      {14, 1, "r8Sint, last of its run"},
      {253, 1, "stencil8"},
      {20, 2, "r16Unorm"},
      {25, 2, "r16Float, after a gap at 21"},
      {65, 2, "the last 16-bit packed format"},
      {250, 2, "depth16Unorm"},
      {53, 4, "r32Uint"},
      {71, 4, "rgba8Unorm_srgb, images"},
      {80, 4, "bgra8Unorm, native targets"},
      {81, 4, "bgra8Unorm_srgb, linear targets and the colour atlas"},
      {555, 4, "bgr10_xr_srgb"},
      {103, 8, "rg32Uint"},
      {110, 8, "rgba16Unorm"},
      {553, 8, "bgra10_xr_srgb"},
      {125, 16, "rgba32Float"},
  };
  for (const Case& c : cases) EXPECT_EQ(bytesPerPixel(c.format), c.bytes) << c.what;
}

TEST(PixelFormatDeathTest, FormatZeroIsInvalid) {
  EXPECT_DEATH((void)bytesPerPixel(0), "invalid pixel format");
}

TEST(PixelFormatDeathTest, FormatsOfNoKnownSizeStopTheProcess) {
  // 21 and 111 sit in one-number gaps, 35 and 126 come just after the end of a run, and 600 is
  // past the highest range.
  for (const std::uint32_t format : {21U, 35U, 111U, 126U, 130U, 260U, 600U}) {
    // The message is matched as a regular expression, so a dot stands in for each parenthesis,
    // which would otherwise open or close a group.
    EXPECT_DEATH((void)bytesPerPixel(format),
                 "pixel format size unknown .unlikely that this format was actually used, could be memory "
                 "corruption.")
        << format;
  }
}

TEST(PixelFormat, TargetsAreSrgbExactlyWhenBlendingIsLinear) {
  EXPECT_EQ(targetPixelFormat(config::AlphaBlending::native), PixelFormat::bgra8_unorm);
  EXPECT_EQ(targetPixelFormat(config::AlphaBlending::linear), PixelFormat::bgra8_unorm_srgb);
  EXPECT_EQ(targetPixelFormat(config::AlphaBlending::linear_corrected), PixelFormat::bgra8_unorm_srgb);
}

}  // namespace
}  // namespace nimbrel::renderer::OpenGL
