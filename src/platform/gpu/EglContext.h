#pragma once

// An OpenGL context without a window: OpenGL 4.3 core (shader storage
// buffers need it) with robust buffer access, made through EGL on Mesa's
// surfaceless platform, so it renders on any GPU Mesa drives and, with none,
// on the llvmpipe software rasteriser. It draws only into framebuffers of its
// own.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdint>
#include <utility>

#include "base/Error.h"

namespace nimbrel::platform::gpu {

// No texture is made wider or taller than this, whatever the device allows.
inline constexpr std::uint32_t max_texture_edge = 32768;

class EglContext {
 public:
  // NoMetalDevice when EGL has no surfaceless display or cannot initialise
  // it; MetalFailed, logged as an error of scope metal, when the context
  // cannot be made or made current. The context is current on the calling
  // thread when this returns. With `share`, the context is made on the
  // display of `share` and the two share their objects (buffers, textures,
  // fences), so another thread can wait on what this one drew.
  [[nodiscard]] static Result<EglContext> openHeadless(const EglContext* share = nullptr) noexcept;
  // The same on the EGL device `device` (see DeviceChoice.h).
  [[nodiscard]] static Result<EglContext> openOnDevice(EGLDeviceEXT device) noexcept;

  EglContext(EglContext&& other) noexcept
      : display_(std::exchange(other.display_, EGL_NO_DISPLAY)),
        context_(std::exchange(other.context_, EGL_NO_CONTEXT)),
        max_texture_size_(other.max_texture_size_) {}
  EglContext& operator=(EglContext&&) = delete;
  ~EglContext();

  // Binds the context to the calling thread; MetalFailed when EGL refuses.
  [[nodiscard]] Result<void> makeCurrent() const noexcept;
  // Unbinds whatever context the calling thread has.
  void releaseCurrent() const noexcept;

  // The largest texture edge the device allows, in pixels
  // (GL_MAX_TEXTURE_SIZE), held to max_texture_edge.
  std::uint32_t maxTextureSize() const noexcept { return max_texture_size_; }

  EGLDisplay display() const noexcept { return display_; }
  EGLContext context() const noexcept { return context_; }

 private:
  EglContext(EGLDisplay display, EGLContext context) noexcept : display_(display), context_(context) {}

  // Makes a context on an initialised `display` and reads its limits.
  [[nodiscard]] static Result<EglContext> create(EGLDisplay display, const EglContext* share) noexcept;

  EGLDisplay display_;
  EGLContext context_;
  std::uint32_t max_texture_size_ = 0;
};

}  // namespace nimbrel::platform::gpu
