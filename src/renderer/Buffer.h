#pragma once

// A GPU buffer the draw steps read: uniforms, per-instance records, or
// records a shader indexes itself.

#include <cstddef>
#include <span>

#include "base/Error.h"
#include "platform/gpu/GlHandle.h"

namespace nimbrel::renderer::OpenGL {

struct Buffer {
  platform::gpu::BufferName buffer;
  std::size_t length = 0;
};

// A buffer of `length` bytes, undefined until written. MetalFailed.
[[nodiscard]] Result<Buffer> initBuffer(platform::gpu::Gl& gl, std::size_t length) noexcept;

// Writes `bytes` at the start of the buffer, first giving it room for them
// when it is too small. MetalFailed.
[[nodiscard]] Result<void> writeBuffer(platform::gpu::Gl& gl, Buffer& buffer,
                                       std::span<const std::byte> bytes) noexcept;

}  // namespace nimbrel::renderer::OpenGL
