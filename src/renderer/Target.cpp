/*
 * Builds a texture and framebuffer pair to draw into, and copies pixels back to memory from such a
 * target or from a bare texture. Both readPixels overloads end in readFramebuffer, which checks
 * the buffer's length before OpenGL writes to it. The framebuffer bindings used here are put back
 * to 0, not to what the caller had bound, so a caller must bind its own again.
 */
#include "renderer/Target.h"

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

Result<Target> initTarget(Gl& gl, PixelFormat format, std::uint32_t width, std::uint32_t height) noexcept {
  Texture texture = TRY(initTexture(gl, format, width, height));
  Target made{.texture = std::move(texture),
              .framebuffer = platform::gpu::generate<platform::gpu::FramebufferName>(gl, &Gl::genFramebuffers)};
  gl.bindFramebuffer(GL_FRAMEBUFFER, made.framebuffer.name());
  gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.texture.texture.name(), 0);
  const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
  // Unbinding comes before both checks, so neither error return leaves the new framebuffer bound.
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  TRY(checkError(gl));
  if (status != GL_FRAMEBUFFER_COMPLETE) return fail(reportError("framebuffer incomplete"));
  return made;
}

namespace {

// Reads `width` × `height` pixels of the framebuffer named `framebuffer`.
Result<void> readFramebuffer(Gl& gl, GLuint framebuffer, std::uint32_t width, std::uint32_t height,
                             std::span<std::uint8_t> rgba) noexcept {
  // Widening to size_t first keeps the product from wrapping at 32 bits. A 3 × 2 target needs 24
  // bytes; a longer buffer is accepted and its tail left untouched.
  if (rgba.size() < std::size_t{width} * height * 4) return fail(reportError("pixel buffer shorter than its target"));
  gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // With an alignment of 8 left by earlier code, a 3-pixel row of 12 bytes would be padded to 16
  // and the read would overrun the checked length.
  gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.readPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                rgba.data());
  gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return checkError(gl);
}

}  // namespace

Result<void> readPixels(Gl& gl, const Target& target, std::span<std::uint8_t> rgba) noexcept {
  return readFramebuffer(gl, target.framebuffer.name(), target.width(), target.height(), rgba);
}

Result<void> readPixels(Gl& gl, const Texture& texture, std::span<std::uint8_t> rgba) noexcept {
  // This framebuffer belongs to the calling thread's context and must outlive the readFramebuffer
  // call below, which takes just its name.
  const auto framebuffer = platform::gpu::generate<platform::gpu::FramebufferName>(gl, &Gl::genFramebuffers);
  gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.name());
  gl.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.texture.name(), 0);
  const GLenum status = gl.checkFramebufferStatus(GL_READ_FRAMEBUFFER);
  gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  TRY(checkError(gl));
  if (status != GL_FRAMEBUFFER_COMPLETE) return fail(reportError("framebuffer incomplete"));
  return readFramebuffer(gl, framebuffer.name(), texture.width, texture.height, rgba);
}

}  // namespace nimbrel::renderer::OpenGL
