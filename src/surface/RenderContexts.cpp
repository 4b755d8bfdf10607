/*
 * Hands out one shared render context while its holders keep it alive, and opens a new one
 * otherwise. The weak pointer here does not prolong its life.
 */
#include "surface/RenderContexts.h"

#include <new>
#include <utility>

#include "platform/gpu/DeviceChoice.h"
#include "platform/gpu/KeptCurrent.h"

namespace nimbrel::surface {

using renderer::generic::RenderContext;

Result<std::shared_ptr<RenderContext>> RenderContexts::acquire(Allocator& allocator,
                                                              std::optional<ShareGroup> share_group) noexcept {
  const EGLContext group = share_group ? share_group->context : EGL_NO_CONTEXT;
  // Held while a context is opened too, so two surfaces starting at once cannot both miss the
  // shared one and open their own.
  std::lock_guard lock(lock_);
  if (std::shared_ptr<RenderContext> held = shared_.lock(); held != nullptr && shared_group_ == group) return held;
  // Opening a context makes it current; the thread's own comes back.
  std::optional<platform::gpu::EglContext> opened;
  {
    const platform::gpu::KeptCurrent kept_current;
    opened.emplace(share_group ? TRY(platform::gpu::EglContext::openSharing(share_group->display, group))
                               : TRY(platform::gpu::openChosenDevice(allocator)));
    opened->releaseCurrent();
  }
  std::shared_ptr<RenderContext> made(new (std::nothrow) RenderContext(std::move(*opened)));
  if (made == nullptr) return fail(Error::OutOfMemory);
  // A context still in use keeps its place; one made for another share group then belongs to its
  // caller alone.
  if (shared_.expired()) {
    shared_ = made;
    shared_group_ = group;
  }
  return made;
}

}  // namespace nimbrel::surface
