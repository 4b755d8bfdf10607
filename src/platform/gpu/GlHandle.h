/*
 * Pairs a GL object name with the Gl it came from and deletes the object exactly once. The deleter
 * is a template argument, so a texture name and a buffer name are different types and cannot be
 * assigned to each other. Names usually enter through generate(), moves hand them on, and reset()
 * is the one place that deletes, shared by the destructor and move assignment.
 */
#pragma once

// Ownership of one OpenGL object name: the object is deleted, through the Gl
// that made it, when its handle goes. Move-only.

#include <utility>

#include "platform/gpu/Gl.h"

namespace nimbrel::platform::gpu {

template <void (*Delete)(Gl&, GLuint) noexcept>
class GlHandle {
 public:
  GlHandle() = default;
  // Keeps the address of `gl`, so that Gl must outlive the handle.
  GlHandle(Gl& gl, GLuint name) noexcept : gl_(&gl), name_(name) {}
  // The source is left with name 0, so its destructor deletes nothing.
  GlHandle(GlHandle&& other) noexcept
      : gl_(std::exchange(other.gl_, nullptr)), name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    // Without this check a self-move would delete the object and leave the handle empty.
    if (this != &other) {
      reset();
      gl_ = std::exchange(other.gl_, nullptr);
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  ~GlHandle() { reset(); }

  GLuint name() const noexcept { return name_; }
  explicit operator bool() const noexcept { return name_ != 0; }

  void reset() noexcept {
    // The name is tested before `gl_` is followed: a default or moved-from handle has a null
    // `gl_`, but its name is then 0.
    if (name_ != 0) Delete(*gl_, name_);
    name_ = 0;
  }

 private:
  Gl* gl_ = nullptr;
  GLuint name_ = 0;
};

namespace detail {
inline void deleteTexture(Gl& gl, GLuint name) noexcept { gl.deleteTextures(1, &name); }
inline void deleteSampler(Gl& gl, GLuint name) noexcept { gl.deleteSamplers(1, &name); }
inline void deleteFramebuffer(Gl& gl, GLuint name) noexcept { gl.deleteFramebuffers(1, &name); }
inline void deleteBuffer(Gl& gl, GLuint name) noexcept { gl.deleteBuffers(1, &name); }
inline void deleteVertexArray(Gl& gl, GLuint name) noexcept { gl.deleteVertexArrays(1, &name); }
inline void deleteShader(Gl& gl, GLuint name) noexcept { gl.deleteShader(name); }
inline void deleteProgram(Gl& gl, GLuint name) noexcept { gl.deleteProgram(name); }
}  // namespace detail

using TextureName = GlHandle<&detail::deleteTexture>;
using SamplerName = GlHandle<&detail::deleteSampler>;
using FramebufferName = GlHandle<&detail::deleteFramebuffer>;
using BufferName = GlHandle<&detail::deleteBuffer>;
using VertexArrayName = GlHandle<&detail::deleteVertexArray>;
using ShaderName = GlHandle<&detail::deleteShader>;
using ProgramName = GlHandle<&detail::deleteProgram>;

// A new name from one of the glGen* entry points, owned.
template <class Handle>
Handle generate(Gl& gl, void (Gl::*gen)(GLsizei, GLuint*) noexcept) noexcept {
  // Starts at 0 so that an entry point that writes nothing yields an empty handle.
  GLuint name = 0;
  (gl.*gen)(1, &name);
  return Handle(gl, name);
}

}  // namespace nimbrel::platform::gpu
