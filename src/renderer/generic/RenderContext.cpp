/*
 * Hands out compiled shader sets and makes the render context current under its lock. Renderers
 * with equal variants and no custom shaders share one set, found through weak references, so a set
 * lives only as long as someone holds it.
 */
#include "renderer/generic/RenderContext.h"

#include <new>

namespace nimbrel::renderer::generic {
namespace {

// Decides whether two renderers may share a set, so a field added to the variant must be compared
// here too.
bool sameVariant(const ShaderVariant& a, const ShaderVariant& b) noexcept {
  return a.blending == b.blending && a.display_p3 == b.display_p3 && a.min_contrast == b.min_contrast;
}

Result<std::shared_ptr<const OpenGL::Shaders>> built(platform::gpu::Gl& gl, const ShaderVariant& variant,
                                                     std::span<const config::Path> custom_shaders,
                                                     Allocator& allocator) noexcept {
  OpenGL::Shaders made = TRY(OpenGL::Shaders::init(gl, variant, custom_shaders, allocator));
  std::shared_ptr<const OpenGL::Shaders> held(new (std::nothrow) OpenGL::Shaders(std::move(made)));
  if (held == nullptr) return fail(Error::OutOfMemory);
  return held;
}

}  // namespace

// A failed makeCurrent does not stop construction: the result is kept for the caller to check
// through made().
RenderContext::Current::Current(RenderContext& context) noexcept
    : lock_(context.lock_), made_(context.context_.makeCurrent()) {}

Result<std::shared_ptr<const OpenGL::Shaders>> RenderContext::shaders(platform::gpu::Gl& gl,
                                                                      const ShaderVariant& variant,
                                                                      std::span<const config::Path> custom_shaders,
                                                                      Allocator& allocator) noexcept {
  // Sets with custom shaders are built anew on each call and never enter the shared slots.
  if (!custom_shaders.empty()) return built(gl, variant, custom_shaders, allocator);
  // Held through the build, so two callers wanting the same variant cannot both compile it.
  std::lock_guard lock(lock_);
  SharedSet* free_slot = nullptr;
  for (SharedSet& set : shared_sets_) {
    // Locking the weak reference first keeps the set alive between the check and the return.
    std::shared_ptr<const OpenGL::Shaders> held = set.shaders.lock();
    if (held != nullptr && sameVariant(set.variant, variant)) return held;
    if (held == nullptr && free_slot == nullptr) free_slot = &set;
  }
  std::shared_ptr<const OpenGL::Shaders> made = TRY(built(gl, variant, custom_shaders, allocator));
  // With each slot taken by a live set of another variant, the new one is returned unshared.
  if (free_slot != nullptr) *free_slot = {variant, made};
  return made;
}

}  // namespace nimbrel::renderer::generic
