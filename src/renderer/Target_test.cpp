/*
 * Clears a small target on the test's thread, then reads its texture from a second thread whose
 * own context shares objects with the first. This covers the readPixels overload that has to make
 * its own framebuffer.
 */
#include "renderer/Target.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "renderer/RenderPass.h"
#include "renderer/TestGpu.h"

namespace nimbrel::renderer::OpenGL {
namespace {

class TargetTest : public testing::GpuTest {};

TEST_F(TargetTest, AnotherThreadSharingTheContextReadsATexturesPixels) {
  Result<Target> target = initTarget(gl(), PixelFormat::bgra8_unorm, 3, 2);
  ASSERT_TRUE(target);
  beginRenderPass(gl(), {.target = &*target, .clear = true, .clear_color = {1, 0.5, 0, 1}});
  gl().bindFramebuffer(GL_FRAMEBUFFER, 0);
  // Submits the clear to the GPU; commands still queued in this context might otherwise not be
  // seen by the other one.
  gl().flush();
  std::vector<std::uint8_t> rgba(3 * 2 * 4);
  bool read = false;
  std::thread reader([&] {
    Result<platform::gpu::EglContext> shared = platform::gpu::EglContext::openHeadless(&context().egl());
    ASSERT_TRUE(shared);
    // A failed assertion in the lambda leaves just the lambda, so `read` stays false and the check
    // after the join stops the test.
    read = readPixels(platform::gpu::systemGl(), target->texture, rgba).has_value();
  });
  reader.join();
  ASSERT_TRUE(read);
  for (std::uint32_t y = 0; y < 2; ++y) {
    // 0.5 × 255 is 127.5, stored as 128. The BGRA storage order does not show, since the read asks
    // for RGBA.
    for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(testing::pixelAt(rgba, 3, x, y), (std::vector{255, 128, 0, 255}));
  }
}

}  // namespace
}  // namespace nimbrel::renderer::OpenGL
