/*
 * Creates GPU buffers and writes them from the start, growing them when needed.
 */
#include "renderer/Buffer.h"

#include <algorithm>

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

// Data goes in through the copy-write binding point, which no draw uses.
Result<Buffer> initBuffer(Gl& gl, std::size_t length) noexcept {
  Buffer made{.buffer = platform::gpu::generate<platform::gpu::BufferName>(gl, &Gl::genBuffers), .length = length};
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, made.buffer.name());
  gl.bufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), nullptr, GL_DYNAMIC_DRAW);
  // Unbound before the error check, so an early return does not leave the buffer bound.
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, 0);
  TRY(checkError(gl));
  return made;
}

Result<void> writeBuffer(Gl& gl, Buffer& buffer, std::span<const std::byte> bytes) noexcept {
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, buffer.buffer.name());
  if (bytes.size() > buffer.length) {
    // New storage replaces the old, so nothing of the former contents remains; the branch below
    // keeps the bytes after those written.
    gl.bufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);
  } else {
    gl.bufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
  }
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, 0);
  TRY(checkError(gl));
  // Updated only after the check, so a failed growth is not recorded as room.
  buffer.length = std::max(buffer.length, bytes.size());
  return {};
}

}  // namespace nimbrel::renderer::OpenGL
