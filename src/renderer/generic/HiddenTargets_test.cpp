/*
 * Checks releaseHiddenFrames on a real swap chain: that it waits for a permit held elsewhere,
 * shrinks what exists, hands back the permits, and leaves a defunct chain alone. A second thread
 * plays the GPU by posting the held permit late.
 */
#include "renderer/generic/HiddenTargets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "renderer/TestGpu.h"

namespace nimbrel::renderer::generic {
namespace {

constexpr OpenGL::PixelFormat format = OpenGL::PixelFormat::bgra8_unorm_srgb;

class HiddenTargets : public testing::GpuTest {};

TEST_F(HiddenTargets, WaitForEveryFrameInFlightThenShrinkTheTargetsToOnePixelAndDropTheBuffers) {
  SwapChain chain;
  chain.frames[0].target = *OpenGL::initTarget(gl(), format, 8, 4);
  // Already one pixel wide, so only the height of 3 makes this target shrink.
  chain.frames[1].target = *OpenGL::initTarget(gl(), format, 1, 3);
  chain.frames[1].custom = *OpenGL::initCustomShaderState(gl(), format);
  chain.frames[0].cell_bg = *OpenGL::initBuffer(gl(), 256);
  ASSERT_TRUE(OpenGL::resizeCustomShaderTextures(gl(), *chain.frames[1].custom, format, 1, 3));

  // A frame still on the GPU: its permit comes back a little later.
  const platform::FrameSemaphore::Frame on_gpu = *chain.in_flight.wait();
  std::atomic<bool> returned{false};
  std::thread gpu([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Set before the post: once the permit can be taken, the flag is already true.
    returned = true;
    chain.in_flight.post(on_gpu);
  });
  releaseHiddenFrames(gl(), chain, format);
  // Read before the join, which would make the flag true even if the call had not waited.
  EXPECT_TRUE(returned);
  gpu.join();

  EXPECT_EQ(chain.in_flight.freeFrames(), SwapChain::frame_count);
  for (int i : {0, 1}) {
    EXPECT_EQ(chain.frames[i].target->width(), 1u);
    EXPECT_EQ(chain.frames[i].target->height(), 1u);
  }
  EXPECT_EQ(chain.frames[1].custom->front.width(), 1u);
  EXPECT_EQ(chain.frames[1].custom->back.height(), 1u);
  // This frame never had a target, and the release must not make one.
  EXPECT_FALSE(chain.frames[2].target);
  EXPECT_FALSE(chain.frames[0].cell_bg.buffer);
}

TEST_F(HiddenTargets, AfterTeardownNothingChanges) {
  SwapChain chain;
  chain.frames[0].target = *OpenGL::initTarget(gl(), format, 8, 4);
  // Only the flag is set and the permits stay free, so the early return alone keeps the 8 × 4
  // target.
  chain.defunct = true;
  releaseHiddenFrames(gl(), chain, format);
  EXPECT_EQ(chain.frames[0].target->width(), 8u);
}

}  // namespace
}  // namespace nimbrel::renderer::generic
