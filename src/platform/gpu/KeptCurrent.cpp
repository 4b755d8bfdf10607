#include "platform/gpu/KeptCurrent.h"

namespace nimbrel::platform::gpu {

KeptCurrent::KeptCurrent() noexcept
    : api_(eglQueryAPI()),
      display_(eglGetCurrentDisplay()),
      draw_(eglGetCurrentSurface(EGL_DRAW)),
      read_(eglGetCurrentSurface(EGL_READ)),
      context_(eglGetCurrentContext()) {}

KeptCurrent::~KeptCurrent() {
  // Ours goes first, while its API is bound: under another API the one
  // kept would be current beside it.
  if (eglGetCurrentContext() != context_) {
    if (const EGLDisplay now = eglGetCurrentDisplay(); now != EGL_NO_DISPLAY) {
      eglMakeCurrent(now, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
  }
  eglBindAPI(api_);
  if (context_ != EGL_NO_CONTEXT) eglMakeCurrent(display_, draw_, read_, context_);
}

}  // namespace nimbrel::platform::gpu
