/*
 * Turns a pass and its draw steps into OpenGL calls. beginRenderPass sets the framebuffer,
 * viewport and sRGB conversion, which drawStep neither sets nor checks, so it has to run before
 * the steps meant for that target. Each drawn step sets its own program, vertex array and
 * blending, while an absent buffer or texture leaves its binding as it was.
 */
#include "renderer/RenderPass.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

void beginRenderPass(Gl& gl, const Attachment& attachment) noexcept {
  const Target& target = *attachment.target;
  gl.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.name());
  gl.viewport(0, 0, static_cast<GLsizei>(target.width()), static_cast<GLsizei>(target.height()));
  if (glPixelFormat(target.texture.format).srgb) {
    gl.enable(GL_FRAMEBUFFER_SRGB);
  } else {
    gl.disable(GL_FRAMEBUFFER_SRGB);
  }
  // Comes after the sRGB switch, because OpenGL converts a clear colour by that setting too.
  if (attachment.clear) {
    const auto& color = attachment.clear_color;
    gl.clearColor(static_cast<GLfloat>(color[0]), static_cast<GLfloat>(color[1]), static_cast<GLfloat>(color[2]),
                  static_cast<GLfloat>(color[3]));
    gl.clear(GL_COLOR_BUFFER_BIT);
  }
}

void drawStep(Gl& gl, const Step& step) noexcept {
  // Returns before the pipeline is read, so an empty step may leave it null.
  if (step.instance_count == 0) return;
  const Pipeline& pipeline = *step.pipeline;
  gl.useProgram(pipeline.program.name());
  gl.bindVertexArray(pipeline.vertex_array.name());
  if (pipeline.color_attachment.blending) {
    // Premultiplied source-over, for colour and alpha alike.
    gl.enable(GL_BLEND);
    gl.blendEquation(GL_FUNC_ADD);
    // The source is not scaled by its alpha again: 0.5 at alpha 0.5 over 1.0 gives 0.5 + 1.0 × 0.5
    // = 1.0.
    gl.blendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl.disable(GL_BLEND);
  }
  for (std::size_t i = 0; i < step.buffers.size(); ++i) {
    const Buffer* buffer = step.buffers[i];
    if (buffer == nullptr) continue;
    const GLuint name = buffer->buffer.name();
    if (i == 0 && pipeline.stride != 0) {
      // Must follow bindVertexArray, since the vertex buffer binding belongs to the bound vertex
      // array.
      gl.bindVertexBuffer(0, name, 0, static_cast<GLsizei>(pipeline.stride));
    } else {
      gl.bindBufferBase(GL_SHADER_STORAGE_BUFFER, i == 0 ? 0 : static_cast<GLuint>(i + 1), name);
    }
  }
  if (step.uniforms != nullptr) gl.bindBufferBase(GL_UNIFORM_BUFFER, 1, step.uniforms->buffer.name());
  for (std::size_t i = 0; i < step.textures.size(); ++i) {
    if (step.textures[i] == nullptr) continue;
    // Selects the unit that bindTexture acts on; bindSampler takes the unit's index itself.
    gl.activeTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    gl.bindTexture(GL_TEXTURE_2D, step.textures[i]->texture.name());
    // A unit without a sampler of the step's samples by the texture's own
    // settings, whatever an earlier step (of any renderer sharing the
    // context) left bound there.
    const Sampler* const sampler = i < step.samplers.size() ? step.samplers[i] : nullptr;
    gl.bindSampler(static_cast<GLuint>(i), sampler != nullptr ? sampler->name() : 0);
  }
  const GLenum mode = step.primitive == Primitive::triangle ? GL_TRIANGLES : GL_TRIANGLE_STRIP;
  gl.drawArraysInstanced(mode, 0, static_cast<GLsizei>(step.vertex_count), static_cast<GLsizei>(step.instance_count));
}

}  // namespace nimbrel::renderer::OpenGL
