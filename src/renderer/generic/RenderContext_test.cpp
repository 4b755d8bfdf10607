#include "renderer/generic/RenderContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

#include "renderer/TestGpu.h"
#include "support/TestAllocators.h"

namespace nimbrel::renderer::generic {
namespace {

using Shared = std::shared_ptr<const OpenGL::Shaders>;

class RenderContextTest : public testing::GpuTest {
 protected:
  Shared shadersFor(const ShaderVariant& variant, std::span<const config::Path> custom = {}) {
    Result<Shared> made = context().shaders(gl(), variant, custom, heapAllocator());
    EXPECT_TRUE(made);
    return made ? *made : nullptr;
  }
};

TEST_F(RenderContextTest, RenderersOfOneVariantShareOneShaderSet) {
  const ShaderVariant plain{};
  const Shared first = shadersFor(plain);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shadersFor(plain), first);

  // Each setting that changes what the shaders are compiled for has a set of its own.
  const std::array<ShaderVariant, 3> others{{{config::AlphaBlending::linear, false, false},
                                             {config::AlphaBlending::native, true, false},
                                             {config::AlphaBlending::native, false, true}}};
  for (const ShaderVariant& other : others) {
    const Shared set = shadersFor(other);
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set, first);
    EXPECT_NE(set->cell_text.program.name(), first->cell_text.program.name());
    EXPECT_EQ(shadersFor(other), set);
  }
}

TEST_F(RenderContextTest, CustomShadersMakeASetOfTheCallersOwn) {
  // Missing and optional: the set has no post pass, and is still not shared.
  const std::array<config::Path, 1> custom{{{.path = "/nonexistent/shader.glsl", .kind = config::Path::Kind::optional}}};
  const Shared first = shadersFor({}, custom);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(shadersFor({}, custom), first);
  EXPECT_NE(shadersFor({}), first);
}

TEST_F(RenderContextTest, ASetAllItsRenderersLetGoIsBuiltAnewWhenAskedFor) {
  // More variants in turn than the context keeps slots for, each let go
  // before the next: each is built and drawable.
  for (int round = 0; round < 2; ++round) {
    for (const config::AlphaBlending blending :
         {config::AlphaBlending::native, config::AlphaBlending::linear, config::AlphaBlending::linear_corrected}) {
      for (const bool p3 : {false, true}) {
        for (const bool contrast : {false, true}) {
          const Shared set = shadersFor({blending, p3, contrast});
          ASSERT_NE(set, nullptr);
          EXPECT_NE(set->cell_text.program.name(), 0U);
        }
      }
    }
  }
  // With every slot held, another variant still gets a set, unshared.
  std::array<Shared, 4> held{shadersFor({config::AlphaBlending::native, false, false}),
                             shadersFor({config::AlphaBlending::native, true, false}),
                             shadersFor({config::AlphaBlending::native, false, true}),
                             shadersFor({config::AlphaBlending::native, true, true})};
  const Shared extra = shadersFor({config::AlphaBlending::linear, false, false});
  ASSERT_NE(extra, nullptr);
  EXPECT_NE(shadersFor({config::AlphaBlending::linear, false, false}), extra);
}

// The context is current on one thread at a time, and each thread's own
// (here none) is current again once it lets go.
TEST_F(RenderContextTest, ThreadsTakeTheContextInTurn) {
  context().egl().releaseCurrent();
  constexpr int threads = 4, turns = 50;
  std::array<int, threads> made{};
  std::array<std::thread, threads> running;
  for (int i = 0; i < threads; ++i) {
    running[i] = std::thread([&, i] {
      for (int turn = 0; turn < turns; ++turn) {
        const RenderContext::Current current(context());
        if (current.made() && eglGetCurrentContext() == context().egl().context()) ++made[i];
      }
      if (eglGetCurrentContext() != EGL_NO_CONTEXT) made[i] = -1;
    });
  }
  for (std::thread& thread : running) thread.join();
  for (const int count : made) EXPECT_EQ(count, turns);
  ASSERT_TRUE(context().egl().makeCurrent());
}

}  // namespace
}  // namespace nimbrel::renderer::generic
