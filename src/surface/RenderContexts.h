#pragma once

// The render context the surfaces of an app draw in: made by the first
// surface, on the chosen device or in the host's share group, and kept while
// a surface holds it. A surface whose host names another share group than
// the one in use gets a context of its own.

#include <EGL/egl.h>

#include <memory>
#include <mutex>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "renderer/generic/RenderContext.h"

namespace nimbrel::surface {

class RenderContexts {
 public:
  struct ShareGroup {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
  };

  // Current on no thread. The errors of the device's choice and of the
  // context (NoMetalDevice, MetalFailed), and OutOfMemory.
  [[nodiscard]] Result<std::shared_ptr<renderer::generic::RenderContext>> acquire(
      Allocator& allocator, std::optional<ShareGroup> share_group) noexcept;

 private:
  std::mutex lock_;
  std::weak_ptr<renderer::generic::RenderContext> shared_;
  // The share group `shared_` was made in; EGL_NO_CONTEXT for none.
  EGLContext shared_group_ = EGL_NO_CONTEXT;
};

}  // namespace nimbrel::surface
