/*
 * Checks that either conversion flag on its own is enough to refuse a clear colour, so that the
 * background pass stays.
 */
#include "renderer/BackgroundClear.h"

#include <gtest/gtest.h>

#include <optional>

namespace nimbrel::renderer {
namespace {

TEST(BackgroundClearColor, ConvertedColoursKeepTheirPass) {
  Uniforms p3;
  p3.use_display_p3 = true;
  Uniforms linear;
  linear.use_linear_blending = true;
  EXPECT_EQ(backgroundClearColor(p3), std::nullopt);
  EXPECT_EQ(backgroundClearColor(linear), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::renderer
