/*
 * Turns OpenGL's recorded error codes into one logged message and a MetalFailed result, and ends
 * the process for broken invariants. checkError takes the code, errorText names it and reportError
 * logs it. Since OpenGL keeps an error until it is read, a check also reports failures of earlier
 * calls that nobody checked.
 */
#include "renderer/GlError.h"

#include <cstdlib>

#include "platform/log/Log.h"

namespace nimbrel::renderer::OpenGL {
namespace {

std::string_view errorText(GLenum error) noexcept {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_CONTEXT_LOST:
      return "GL_CONTEXT_LOST";
    default:
      return "unknown OpenGL error";
  }
}

}  // namespace

Error reportError(std::string_view description) noexcept {
  log(Level::error, "metal", "metal error={}", description);
  return Error::MetalFailed;
}

Result<void> checkError(platform::gpu::Gl& gl) noexcept {
  // Without an error this costs one call; otherwise up to eight more reads follow, and their codes
  // are dropped.
  const GLenum first = gl.getError();
  if (first == GL_NO_ERROR) return {};
  // Reading an error clears it, but a lost context reports one for ever:
  // the rest are cleared in a few reads at most.
  for (int i = 0; i < 8 && gl.getError() != GL_NO_ERROR; ++i) continue;
  return fail(reportError(errorText(first)));
}

void fatalInternalError(std::string_view message) noexcept {
  {
    // The inner block releases the lock before the abort, which runs no destructors.
    const auto lock = lockStandardError();
    logBackend().writeStandardError(message);
    logBackend().writeStandardError("\n");
  }
  std::abort();
}

}  // namespace nimbrel::renderer::OpenGL
