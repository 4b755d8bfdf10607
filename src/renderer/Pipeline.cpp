/*
 * Builds an OpenGL pipeline: compiles a vertex and a fragment shader from named library functions,
 * links them into a program, and records the vertex attribute layout in a vertex array. A failing
 * step ends the work early, and a failed compile or link puts the driver's log in the reported
 * message. The calls go through the given Gl, so its context must be current on the calling
 * thread.
 */
#include "renderer/Pipeline.h"

#include <array>

#include <fmt/format.h>

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {
namespace {

using platform::gpu::Gl;
using platform::gpu::ProgramName;
using platform::gpu::ShaderName;

struct AttributeFormat {
  GLint components;
  GLenum type;
  // Whether the shader input is an integer type, which decides the call used to describe it.
  bool integer;
};

AttributeFormat attributeFormat(AttributeType type) noexcept {
  switch (type) {
    case AttributeType::uint32x2:
      return {2, GL_UNSIGNED_INT, true};
    case AttributeType::int16x2:
      return {2, GL_SHORT, true};
    case AttributeType::uint16x2:
      return {2, GL_UNSIGNED_SHORT, true};
    case AttributeType::uint8x4:
      return {4, GL_UNSIGNED_BYTE, true};
    case AttributeType::uint8:
      return {1, GL_UNSIGNED_BYTE, true};
    case AttributeType::float1:
      return {1, GL_FLOAT, false};
    case AttributeType::float2:
      return {2, GL_FLOAT, false};
    case AttributeType::float4:
      return {4, GL_FLOAT, false};
  }
  return {1, GL_FLOAT, false};
}

// Returns the first match, or null when no name matches, which compile() reports as an error.
const ShaderFunction* findFunction(ShaderLibrary library, std::string_view name) noexcept {
  for (const ShaderFunction& function : library) {
    if (function.name == name) return &function;
  }
  return nullptr;
}

Result<ShaderName> compile(Gl& gl, ShaderLibrary library, std::string_view name, std::string_view defines) noexcept {
  const ShaderFunction* function = findFunction(library, name);
  if (function == nullptr) return fail(reportError(fmt::format("no function named {}", name)));
  ShaderName shader(gl, gl.createShader(function->stage));
  // The defines must follow the #version line, which must come first.
  const std::string_view source = function->source;
  // Cuts right after the newline of the #version line: a newline at index 12 gives 13. Without
  // that line the cut is at 0 and the defines come first.
  const std::size_t version_end = source.starts_with("#version") ? source.find('\n') + 1 : 0;
  // The parts are views into larger text and need not end in a zero, so their lengths are passed
  // to GL along with the pointers.
  const std::array<std::string_view, 3> parts{source.substr(0, version_end), defines, source.substr(version_end)};
  std::array<const GLchar*, 3> texts{};
  std::array<GLint, 3> lengths{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // GL refuses a null text even of length 0.
    texts[i] = parts[i].empty() ? "" : parts[i].data();
    lengths[i] = static_cast<GLint>(parts[i].size());
  }
  gl.shaderSource(shader.name(), static_cast<GLsizei>(parts.size()), texts.data(), lengths.data());
  gl.compileShader(shader.name());
  GLint compiled = GL_FALSE;
  gl.getShaderiv(shader.name(), GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    // A log longer than 4095 characters is cut short; `message_length` counts what was written,
    // without the closing zero.
    std::array<GLchar, 4096> message{};
    GLsizei message_length = 0;
    gl.getShaderInfoLog(shader.name(), message.size(), &message_length, message.data());
    return fail(reportError(fmt::format("{}: {}", name, std::string_view(message.data(), message_length))));
  }
  TRY(checkError(gl));
  return shader;
}

Result<ProgramName> link(Gl& gl, const PipelineOptions& options) noexcept {
  const ShaderName vertex = TRY(compile(gl, options.vertex_library, options.vertex_function, options.vertex_defines));
  const ShaderName fragment = TRY(compile(gl, options.fragment_library, options.fragment_function, options.fragment_defines));
  ProgramName program(gl, gl.createProgram());
  gl.attachShader(program.name(), vertex.name());
  gl.attachShader(program.name(), fragment.name());
  gl.linkProgram(program.name());
  GLint linked = GL_FALSE;
  gl.getProgramiv(program.name(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    std::array<GLchar, 4096> message{};
    GLsizei message_length = 0;
    gl.getProgramInfoLog(program.name(), message.size(), &message_length, message.data());
    return fail(reportError(fmt::format("{} with {}: {}", options.vertex_function, options.fragment_function,
                                        std::string_view(message.data(), message_length))));
  }
  TRY(checkError(gl));
  return program;
}

}  // namespace

Result<Pipeline> initPipeline(Gl& gl, const PipelineOptions& options) noexcept {
  ProgramName program = TRY(link(gl, options));
  Pipeline made{.program = std::move(program),
                .vertex_array = platform::gpu::generate<platform::gpu::VertexArrayName>(gl, &Gl::genVertexArrays),
                .stride = 0,
                .color_attachment = options.color_attachment};
  if (options.vertex_layout) {
    gl.bindVertexArray(made.vertex_array.name());
    // Locations follow the order of the list, so it must agree with the locations the vertex
    // shader uses.
    GLuint location = 0;
    for (const VertexAttribute& attribute : options.vertex_layout->attributes) {
      const AttributeFormat format = attributeFormat(attribute.type);
      gl.enableVertexAttribArray(location);
      if (format.integer) {
        gl.vertexAttribIFormat(location, format.components, format.type, attribute.offset);
      } else {
        gl.vertexAttribFormat(location, format.components, format.type, GL_FALSE, attribute.offset);
      }
      // The attributes share binding point 0, so one interleaved buffer feeds them, each at its
      // own offset.
      gl.vertexAttribBinding(location, 0);
      ++location;
    }
    // Divisor 1 steps to the next record once per instance instead of once per vertex.
    gl.vertexBindingDivisor(0, 1);
    // Unbound so that later vertex array calls can't change this one by accident.
    gl.bindVertexArray(0);
    made.stride = options.vertex_layout->stride;
  }
  TRY(checkError(gl));
  return made;
}

}  // namespace nimbrel::renderer::OpenGL
