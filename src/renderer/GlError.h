#pragma once

// How the renderer's OpenGL layer reports failures: a GPU call that failed is
// logged as "error(metal): metal error=" with a description and becomes
// MetalFailed; a value the renderer never passes stops the process.

#include <string_view>

#include "base/Error.h"
#include "platform/gpu/Gl.h"

namespace nimbrel::renderer::OpenGL {

// Logs `description` as the GPU error and returns MetalFailed.
Error reportError(std::string_view description) noexcept;

// Nothing when OpenGL recorded no error since the last look; otherwise every
// recorded error is taken and the first reported.
[[nodiscard]] Result<void> checkError(platform::gpu::Gl& gl) noexcept;

// Writes `message` to standard error and aborts: a broken internal invariant.
[[noreturn]] void fatalInternalError(std::string_view message) noexcept;

}  // namespace nimbrel::renderer::OpenGL
