#pragma once

// Render pipelines: a vertex and a fragment function linked into a program,
// the per-instance vertex records it reads, and whether it blends.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "platform/gpu/GlHandle.h"
#include "renderer/PixelFormat.h"

namespace nimbrel::renderer::OpenGL {

// A shader function: one GLSL shader whose entry point is main.
struct ShaderFunction {
  std::string_view name;
  GLenum stage;  // GL_VERTEX_SHADER or GL_FRAGMENT_SHADER
  std::string_view source;
};

// Functions found by name.
using ShaderLibrary = std::span<const ShaderFunction>;

// How a vertex attribute is stored in its record; the integer kinds reach the
// shader as integers.
enum class AttributeType : std::uint8_t { uint32x2, int16x2, uint16x2, uint8x4, uint8, float1, float2, float4 };

// Attribute i of a layout is shader location i.
struct VertexAttribute {
  AttributeType type;
  std::uint32_t offset;
};

// Records of `stride` bytes in buffer 0, one per instance.
struct VertexLayout {
  std::span<const VertexAttribute> attributes;
  std::uint32_t stride;
};

struct ColorAttachment {
  PixelFormat pixel_format;
  bool blending;
};

struct PipelineOptions {
  std::string_view vertex_function;
  std::string_view fragment_function;
  ShaderLibrary vertex_library;
  ShaderLibrary fragment_library;
  std::optional<VertexLayout> vertex_layout;
  ColorAttachment color_attachment;
  // Lines of `#define` placed after the `#version` line of each function.
  std::string_view vertex_defines{};
  std::string_view fragment_defines{};
};

struct Pipeline {
  platform::gpu::ProgramName program;
  // Empty when nothing is read per instance: the core profile draws only
  // with some vertex array bound.
  platform::gpu::VertexArrayName vertex_array;
  // 0 when the pipeline reads no per-instance records.
  std::uint32_t stride = 0;
  ColorAttachment color_attachment{};
};

// MetalFailed, logged with the compiler's or linker's message, when a
// function is missing or does not compile or link.
[[nodiscard]] Result<Pipeline> initPipeline(platform::gpu::Gl& gl, const PipelineOptions& options) noexcept;

}  // namespace nimbrel::renderer::OpenGL
