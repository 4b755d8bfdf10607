/*
 * Creates the uniform buffer, texture pair and sampler of the post-process passes, with textures
 * of a single pixel that resizeCustomShaderTextures has to replace before anything is drawn at a
 * real size.
 */
#include "renderer/CustomShaderState.h"

#include "renderer/GlError.h"
#include "renderer/ShadertoyGlobals.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

Result<CustomShaderState> initCustomShaderState(Gl& gl, PixelFormat format) noexcept {
  Buffer uniforms = TRY(initBuffer(gl, sizeof(shadertoy::Globals)));
  Target front = TRY(initTarget(gl, format, 1, 1));
  Target back = TRY(initTarget(gl, format, 1, 1));
  CustomShaderState made{.uniforms = std::move(uniforms),
                         .front = std::move(front),
                         .back = std::move(back),
                         .sampler = platform::gpu::generate<Sampler>(gl, &Gl::genSamplers)};
  const GLuint sampler = made.sampler.name();
  gl.samplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.samplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.samplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One check covers generating the sampler and setting its four parameters.
  TRY(checkError(gl));
  return made;
}

Result<void> resizeCustomShaderTextures(Gl& gl, CustomShaderState& state, PixelFormat format, std::uint32_t width,
                                        std::uint32_t height) noexcept {
  // Both new targets exist before either is assigned, so when the second fails the old pair, still
  // equal in size, stays in place.
  Target front = TRY(initTarget(gl, format, width, height));
  Target back = TRY(initTarget(gl, format, width, height));
  state.front = std::move(front);
  state.back = std::move(back);
  return {};
}

}  // namespace nimbrel::renderer::OpenGL
