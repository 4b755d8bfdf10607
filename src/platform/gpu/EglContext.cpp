#include "platform/gpu/EglContext.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

#include "platform/gpu/Gl.h"
#include "platform/log/Log.h"

namespace nimbrel::platform::gpu {
namespace {

bool hasExtension(const char* extensions, std::string_view name) noexcept {
  if (extensions == nullptr) return false;
  std::string_view rest(extensions);
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

Error eglFailure(std::string_view call) noexcept {
  log(Level::error, "metal", "metal error={} failed: EGL error 0x{:X}", call, eglGetError());
  return Error::MetalFailed;
}

}  // namespace

Result<EglContext> EglContext::openHeadless(const EglContext* share) noexcept {
  // Contexts share objects only on one display: a device's context shares
  // with one made on its display.
  if (share != nullptr) return create(share->display_, share->context_, share->lose_on_reset_);
  if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
    return fail(Error::NoMetalDevice);
  }
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return fail(Error::NoMetalDevice);
  // One display serves the whole process and is never terminated: EGL
  // counts no references, so terminating it would pull it from under every
  // other context on it.
  const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    return fail(Error::NoMetalDevice);
  }
  return create(display, EGL_NO_CONTEXT, true);
}

Result<EGLDisplay> EglContext::openDeviceDisplay(EGLDeviceEXT device) noexcept {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return fail(Error::NoMetalDevice);
  const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    return fail(Error::NoMetalDevice);
  }
  return display;
}

Result<EglContext> EglContext::openOnDevice(EGLDeviceEXT device) noexcept {
  return create(TRY(openDeviceDisplay(device)), EGL_NO_CONTEXT, true);
}

Result<EglContext> EglContext::openSharing(EGLDisplay display, EGLContext share) noexcept {
  if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) return fail(Error::NoMetalDevice);
  if (Result<EglContext> robust = create(display, share, true, true)) return robust;
  static std::once_flag logged;
  std::call_once(logged, [] {
    log(Level::info, "metal", "the host's share group has no reset notification: renderer contexts go without it");
  });
  return create(display, share, false);
}

Result<EglContext> EglContext::create(EGLDisplay display, EGLContext share, bool lose_on_reset,
                                      bool quiet) noexcept {
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return fail(eglFailure("eglBindAPI"));

  std::array<EGLint, 11> attributes{
      EGL_CONTEXT_MAJOR_VERSION, 4,
      EGL_CONTEXT_MINOR_VERSION, 3,
      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
      EGL_CONTEXT_OPENGL_ROBUST_ACCESS, EGL_TRUE,
      EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY, EGL_LOSE_CONTEXT_ON_RESET,
      EGL_NONE};
  if (!lose_on_reset) attributes[8] = EGL_NONE;
  const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, share, attributes.data());
  if (context == EGL_NO_CONTEXT) return fail(quiet ? Error::MetalFailed : eglFailure("eglCreateContext"));

  EglContext made(display, context, lose_on_reset);
  TRY(made.makeCurrent());
  GLint max_texture_size = 0;
  systemGl().getIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);
  made.max_texture_size_ = std::min(static_cast<std::uint32_t>(std::max(max_texture_size, 0)), max_texture_edge);
  return made;
}

EglContext::~EglContext() {
  if (context_ == EGL_NO_CONTEXT) return;
  if (eglGetCurrentContext() == context_) releaseCurrent();
  eglDestroyContext(display_, context_);
}

Result<void> EglContext::makeCurrent() const noexcept {
  if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) != EGL_TRUE) {
    return fail(eglFailure("eglMakeCurrent"));
  }
  return {};
}

void EglContext::releaseCurrent() const noexcept {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace nimbrel::platform::gpu

// Under the thread sanitizer: Mesa is not built for it, and its threads sync
// through futexes the sanitizer cannot see, so its own memory looks racy from
// outside. Reports with Mesa's software rasteriser on either stack are left
// out; everything of ours is still checked. It lives here, in what every
// program that draws links, so that each such program has it, tools too.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif
#endif
