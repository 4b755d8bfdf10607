/*
 * Checks, on real headless EGL contexts, that destroying a KeptCurrent brings back the thread's
 * earlier context and bound API, or leaves no context where there was none. Where no first context
 * can be opened, the tests are skipped rather than failed.
 */
#include "platform/gpu/KeptCurrent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/gpu/EglContext.h"

namespace nimbrel::platform::gpu {
namespace {

std::optional<EglContext> openContext() {
  ::setenv("EGL_PLATFORM", "surfaceless", 1);
  Result<EglContext> context = EglContext::openHeadless();
  if (!context) return std::nullopt;
  return std::move(*context);
}

TEST(KeptCurrent, TheApplicationsContextIsCurrentAgainAfterTheCoreUsedItsOwn) {
  std::optional<EglContext> application = openContext();
  if (!application) GTEST_SKIP() << "no EGL device can be opened on the surfaceless platform";
  // Binds a different API from the one the context is checked under below, so the API's return is
  // tested too.
  eglBindAPI(EGL_OPENGL_ES_API);
  {
    const KeptCurrent kept;
    // Declared after `kept`, so it is destroyed first and `kept` restores last.
    std::optional<EglContext> core = openContext();
    ASSERT_TRUE(core);
    ASSERT_EQ(eglGetCurrentContext(), core->context());
  }
  EXPECT_EQ(eglQueryAPI(), EGLenum(EGL_OPENGL_ES_API));
  // EGL answers for the bound API, so the application's context is looked up under desktop GL.
  eglBindAPI(EGL_OPENGL_API);
  EXPECT_EQ(eglGetCurrentContext(), application->context());
}

TEST(KeptCurrent, WithNoContextBeforeThereIsNoneAfter) {
  std::optional<EglContext> application = openContext();
  if (!application) GTEST_SKIP() << "no EGL device can be opened on the surfaceless platform";
  application->releaseCurrent();
  // Held in an optional so that it can be ended by hand while `core` is still alive.
  std::optional<KeptCurrent> kept(std::in_place);
  const std::optional<EglContext> core = openContext();
  ASSERT_TRUE(core);
  kept.reset();
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

}  // namespace
}  // namespace nimbrel::platform::gpu
