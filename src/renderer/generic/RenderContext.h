#pragma once

// The GL context every renderer of an application draws in, one thread at a
// time, and the built-in shader sets compiled in it. A context costs a few
// megabytes, and under Mesa's software rasteriser the machine code of its
// shaders as much again, per context: programs shared across a share group
// are compiled again in each context. So every pane draws in this one, with
// framebuffers, buffers and textures of its own, and panes drawn with the
// same settings draw with the same programs.
//
// Lock order: a renderer's draw lock, then this context's lock.

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/Path.h"
#include "platform/gpu/EglContext.h"
#include "platform/gpu/Gl.h"
#include "platform/gpu/KeptCurrent.h"
#include "renderer/BuiltinShaders.h"
#include "renderer/Shaders.h"

namespace nimbrel::renderer::generic {

class RenderContext {
 public:
  explicit RenderContext(platform::gpu::EglContext context) noexcept : context_(std::move(context)) {}
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // While one lives the calling thread holds the context, current on it;
  // afterwards the thread's own context (or none) is current again. Taken
  // again by a thread that holds it, it nests.
  class Current {
   public:
    explicit Current(RenderContext& context) noexcept;
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;
    // MetalFailed when EGL refused to make the context current.
    [[nodiscard]] Result<void> made() const noexcept { return made_; }

   private:
    std::unique_lock<std::recursive_mutex> lock_;
    platform::gpu::KeptCurrent kept_;
    Result<void> made_;
  };

  const platform::gpu::EglContext& egl() const noexcept { return context_; }
  std::uint32_t maxTextureSize() const noexcept { return context_.maxTextureSize(); }

  // The shader set for `variant` and `custom_shaders`, under Current: without
  // custom shaders the set shared with every renderer drawing in this
  // context with the same variant, built by the first; with them one of the
  // caller's own. The last holder lets a set go under Current too. The
  // errors of Shaders::init.
  [[nodiscard]] Result<std::shared_ptr<const OpenGL::Shaders>> shaders(
      platform::gpu::Gl& gl, const ShaderVariant& variant, std::span<const config::Path> custom_shaders,
      Allocator& allocator) noexcept;

 private:
  struct SharedSet {
    ShaderVariant variant;
    std::weak_ptr<const OpenGL::Shaders> shaders;
  };

  std::recursive_mutex lock_;
  platform::gpu::EglContext context_;
  // Under lock_. A slot whose set all its holders let go is free; with
  // every slot taken, as only a run of setting changes can do, a new variant
  // goes unshared.
  std::array<SharedSet, 4> shared_sets_{};
};

}  // namespace nimbrel::renderer::generic
