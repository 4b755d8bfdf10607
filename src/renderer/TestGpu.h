#pragma once

// A headless OpenGL context for one test, on Mesa's surfaceless platform
// (llvmpipe when there is no GPU). The test is skipped, saying so, only when
// no EGL device can be opened at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "platform/gpu/EglContext.h"
#include "platform/gpu/Gl.h"
#include "renderer/Buffer.h"
#include "renderer/Target.h"
#include "renderer/generic/RenderContext.h"

namespace nimbrel::renderer::testing {

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    // Few threads: the pictures are tiny, and tests run side by side.
    ::setenv("LP_NUM_THREADS", "2", 0);
    Result<platform::gpu::EglContext> opened = platform::gpu::EglContext::openHeadless();
    if (!opened && opened.error() == Error::NoMetalDevice) {
      GTEST_SKIP() << "no EGL device can be opened on the surfaceless platform";
    }
    ASSERT_TRUE(opened) << errorName(opened.error());
    context_.emplace(std::move(*opened));
  }

  platform::gpu::Gl& gl() { return platform::gpu::systemGl(); }
  // Current on the test's thread from the start, as a renderer's render
  // context.
  generic::RenderContext& context() { return *context_; }

  template <class T>
  OpenGL::Buffer buffer(std::span<const T> items) {
    Result<OpenGL::Buffer> made = OpenGL::initBuffer(gl(), items.size_bytes());
    EXPECT_TRUE(made);
    EXPECT_TRUE(OpenGL::writeBuffer(gl(), *made, std::as_bytes(items)));
    return std::move(*made);
  }
  template <class T>
  OpenGL::Buffer buffer(const T& item) {
    return buffer(std::span<const T>(&item, 1));
  }

  // RGBA bytes, top row first.
  std::vector<std::uint8_t> pixels(const OpenGL::Target& target) {
    std::vector<std::uint8_t> rgba(std::size_t{target.width()} * target.height() * 4);
    EXPECT_TRUE(OpenGL::readPixels(gl(), target, rgba));
    return rgba;
  }

 private:
  std::optional<generic::RenderContext> context_;
};

// The pixel at column x, row y (0 the top) of RGBA bytes `width` pixels wide.
inline std::vector<int> pixelAt(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x,
                                std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

}  // namespace nimbrel::renderer::testing
