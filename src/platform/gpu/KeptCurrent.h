#pragma once

// While one lives, the calling thread's EGL state as it was: the context an
// application had current on its main thread (to draw the inspector, say)
// comes back when the core is done with its own there, and with no context
// before there is none after. The rendering API bound is kept too.

#include <EGL/egl.h>

namespace nimbrel::platform::gpu {

class KeptCurrent {
 public:
  KeptCurrent() noexcept;
  ~KeptCurrent();
  KeptCurrent(const KeptCurrent&) = delete;
  KeptCurrent& operator=(const KeptCurrent&) = delete;

 private:
  EGLenum api_;
  EGLDisplay display_;
  EGLSurface draw_;
  EGLSurface read_;
  EGLContext context_;
};

}  // namespace nimbrel::platform::gpu
