/*
 * Checks on a real EGL driver that a headless context has the promised version, profile,
 * robustness and size limit, and that a context can share objects with a plainer one made
 * elsewhere. Both tests skip when no surfaceless display can be opened. They call the GL functions
 * directly, and this macro must come before the GL header for it to declare them.
 */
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
  // Leaves the new context current on this thread, which the direct GL queries below depend on.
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
  // Folds the version into one number: 4.3 gives 43 and 4.6 gives 46, so later versions pass too.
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

namespace nimbrel::platform::gpu {
namespace {

// A context as Qt makes one: 4.3 core, no robust access, no reset strategy.
EGLContext plainContext(EGLDisplay display) {
  eglBindAPI(EGL_OPENGL_API);
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  return eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
}

TEST(EglContext, SharesTheObjectsOfAnEmbeddersContextThatHasNoResetStrategy) {
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  // Opened mainly for its initialised display, on which the embedder's context is then made.
  Result<EglContext> first = EglContext::openHeadless();
  if (!first && first.error() == Error::NoMetalDevice) GTEST_SKIP() << "no surfaceless EGL device";
  ASSERT_TRUE(first);
  const EGLDisplay display = first->display();
  const EGLContext embedders = plainContext(display);
  ASSERT_NE(embedders, EGL_NO_CONTEXT);
  ASSERT_EQ(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, embedders), EGL_TRUE);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // Generating only reserves a name; the first bind creates the texture object, without which
  // glIsTexture would answer false later.
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindTexture(GL_TEXTURE_2D, 0);
  {
    // The inner scope destroys both sharing contexts before the embedder's own context goes.
    Result<EglContext> shared = EglContext::openSharing(display, embedders);
    ASSERT_TRUE(shared) << errorName(shared.error());
    // False shows that the fallback was taken: the first attempt, with reset notification, was
    // refused because the share context has none.
    EXPECT_FALSE(shared->losesOnReset());
    EXPECT_EQ(glIsTexture(texture), GL_TRUE) << "the embedder's texture is seen from the new context";
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    EXPECT_EQ(flags & GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT);
    // Passes on the false held by the shared context; asking for reset notification here would not
    // match the group.
    Result<EglContext> completion = EglContext::openHeadless(&*shared);
    EXPECT_TRUE(completion) << "a context sharing with it takes its reset strategy";
  }
  // Opening the other contexts replaced this binding, and their destructors left none current, so
  // it is bound again to delete the texture.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, embedders);
  glDeleteTextures(1, &texture);
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, embedders);
}

}  // namespace
}  // namespace nimbrel::platform::gpu
