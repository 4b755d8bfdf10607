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
  // The display of `device`, initialised: its driver loaded. EGL keeps one
  // display per device, so a later call returns it at once, and one made
  // meanwhile on another thread waits for this one. NoMetalDevice.
  [[nodiscard]] static Result<EGLDisplay> openDeviceDisplay(EGLDeviceEXT device) noexcept;
  // The same on an embedder's initialised `display`, sharing the objects of
  // its context `share`; the display is never terminated. A share group
  // without reset notification takes no context with it: the context is
  // then made without it, once logged, and a reset shows only as failed
  // fences.
  [[nodiscard]] static Result<EglContext> openSharing(EGLDisplay display, EGLContext share) noexcept;

  EglContext(EglContext&& other) noexcept
      : display_(std::exchange(other.display_, EGL_NO_DISPLAY)),
        context_(std::exchange(other.context_, EGL_NO_CONTEXT)),
        max_texture_size_(other.max_texture_size_),
        lose_on_reset_(other.lose_on_reset_) {}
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
  // Whether the context is lost on a GPU reset, as every context sharing
  // with it must be too.
  bool losesOnReset() const noexcept { return lose_on_reset_; }

 private:
  EglContext(EGLDisplay display, EGLContext context, bool lose_on_reset) noexcept
      : display_(display), context_(context), lose_on_reset_(lose_on_reset) {}

  // Makes a context on an initialised `display`, sharing `share`'s objects
  // (EGL_NO_CONTEXT: none), and reads its limits; nothing is logged when
  // EGL refuses the context and `quiet` holds.
  [[nodiscard]] static Result<EglContext> create(EGLDisplay display, EGLContext share, bool lose_on_reset,
                                                 bool quiet = false) noexcept;

  EGLDisplay display_;
  EGLContext context_;
  std::uint32_t max_texture_size_ = 0;
  bool lose_on_reset_ = true;
};

}  // namespace nimbrel::platform::gpu
