#define GL_GLEXT_PROTOTYPES
#include "platform/gpu/EglContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gpu/Gl.h"

namespace nimbrel::platform::gpu {
namespace {

TEST(EglContext, OpensARobustCoreContextOfAtLeastOpenGl43) {
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  Result<EglContext> context = EglContext::openHeadless();
  if (!context && context.error() == Error::NoMetalDevice) {
    GTEST_SKIP() << "no EGL device can be opened on the surfaceless platform";
  }
  ASSERT_TRUE(context) << errorName(context.error());
  GLint major = 0, minor = 0, profile = 0, flags = 0, strategy = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  glGetIntegerv(GL_RESET_NOTIFICATION_STRATEGY, &strategy);
  EXPECT_GE(major * 10 + minor, 43);
  EXPECT_EQ(profile & GL_CONTEXT_CORE_PROFILE_BIT, GL_CONTEXT_CORE_PROFILE_BIT);
  EXPECT_EQ(flags & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT);
  EXPECT_EQ(strategy, GL_LOSE_CONTEXT_ON_RESET);
  GLint max_texture_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
  EXPECT_EQ(context->maxTextureSize(), std::min(static_cast<std::uint32_t>(max_texture_size), max_texture_edge));
  EXPECT_GE(context->maxTextureSize(), 1024U);
}

}  // namespace
}  // namespace nimbrel::platform::gpu
