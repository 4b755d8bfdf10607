#pragma once

// Custom shaders: GLSL fragment shaders written against a Shadertoy-style
// interface (a mainImage function, uniforms named i...), compiled at run
// time to SPIR-V with glslang and back to GLSL 430 with SPIRV-Cross, which
// OpenGL then compiles as the fragment function "main" of a post-process
// pipeline.

#include <cstddef>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::renderer::shadertoy {

// The largest custom shader file read.
inline constexpr std::size_t max_file_size = std::size_t{4} << 20;

// What every custom shader is compiled after, followed by two newlines: the
// Globals block, iChannel0, the cursor style numbers and the main function
// that calls mainImage.
std::string_view prelude() noexcept;

// Reads `path` (relative to the current directory) and compiles it, logging
// "loaded custom shader path=" when it worked. The errors of opening the
// file (FileNotFound and others), ReadFailed, FileTooBig past max_file_size,
// GlslangFailed, SpvcFailed, OutOfMemory.
[[nodiscard]] Result<AllocatedText> loadFromFile(std::string_view path, Allocator& allocator) noexcept;

// Compiles `source` (the prelude, two newlines, a file) to GLSL 430; `path`
// only names it in messages. GlslangFailed, SpvcFailed, OutOfMemory.
[[nodiscard]] Result<AllocatedText> compile(std::string_view path, const char* source, Allocator& allocator) noexcept;

// SPIRV-Cross's error callback: logs its message.
void logSpirvCrossError(void* context, const char* message) noexcept;

}  // namespace nimbrel::renderer::shadertoy
