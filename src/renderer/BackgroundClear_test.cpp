#include "renderer/BackgroundClear.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "renderer/RenderPass.h"
#include "renderer/Shaders.h"
#include "renderer/TestGpu.h"
#include "support/LogCapture.h"

namespace nimbrel::renderer {
namespace {

class BackgroundClear : public testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const nimbrel::testing::LogCapture log;
    Result<OpenGL::Shaders> made = OpenGL::Shaders::init(gl(), config::AlphaBlending::native, {}, heapAllocator());
    ASSERT_TRUE(made) << log.standardError();
    shaders_.emplace(std::move(*made));
  }

  OpenGL::Target target() {
    Result<OpenGL::Target> made = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm, 4, 2);
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  std::optional<OpenGL::Shaders> shaders_;
};

// The background pass's own pixels are the oracle, for every byte of every
// channel against a spread of opacities.
TEST_F(BackgroundClear, ClearingGivesTheBytesTheBackgroundPassDraws) {
  Uniforms uniforms;
  OpenGL::Buffer uniform_buffer = buffer(uniforms);
  const OpenGL::Target drawn = target();
  const OpenGL::Target cleared = target();
  for (const int alpha : {255, 254, 200, 128, 127, 77, 3, 1, 0}) {
    for (int value = 0; value < 256; ++value) {
      uniforms.bg_color = {std::uint8_t(value), std::uint8_t(255 - value), std::uint8_t(value * 7 % 256),
                           std::uint8_t(alpha)};
      ASSERT_TRUE(OpenGL::writeBuffer(gl(), uniform_buffer, std::as_bytes(std::span(&uniforms, 1))));
      OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true});
      OpenGL::drawStep(
          gl(), {.pipeline = &shaders_->bg_color, .uniforms = &uniform_buffer, .vertex_count = 3, .instance_count = 1});
      const std::optional<std::array<double, 4>> clear = backgroundClearColor(uniforms);
      ASSERT_TRUE(clear);
      OpenGL::beginRenderPass(gl(), {.target = &cleared, .clear = true, .clear_color = *clear});
      ASSERT_EQ(pixels(drawn), pixels(cleared)) << "colour " << value << " alpha " << alpha;
    }
  }
}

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
