/*
 * Compiles a user's fragment shader to GLSL for OpenGL. loadFromFile joins the prelude and the
 * file's text in one buffer, compile takes that through glslang to SPIR-V, and toGlsl turns the
 * words back into GLSL with SPIRV-Cross. The stages read memory owned by the ones before, so
 * objects are released only after their output has been used, and the resulting text is a copy
 * that outlives them. A failure at any stage returns an error and no text.
 */
#include "renderer/CustomShader.h"

#include <glslang/Include/glslang_c_interface.h>
#include <glslang/Public/resource_limits_c.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cstring>
#include <memory>
#include <span>

#include "platform/File.h"
#include "platform/log/Log.h"

namespace nimbrel::renderer::shadertoy {
namespace {

// Put ahead of the file's text, so the version line comes first and the user's code need only
// define mainImage, which main calls. The std140 layout fixes each member's offset by the order
// and types before it, so moving one shifts others for whatever fills the buffer. The cursor style
// numbers equal the CursorStyle values.
constexpr std::string_view prelude_text = R"glsl(#version 430 core

layout(binding = 1, std140) uniform Globals {
  vec3 iResolution;
  float iTime;
  float iTimeDelta;
  float iFrameRate;
  int iFrame;
  float iChannelTime[4];
  vec3 iChannelResolution[4];
  vec4 iMouse;
  vec4 iDate;
  float iSampleRate;
  vec4 iCurrentCursor;
  vec4 iPreviousCursor;
  vec4 iCurrentCursorColor;
  vec4 iPreviousCursorColor;
  int iCurrentCursorStyle;
  int iPreviousCursorStyle;
  int iCursorVisible;
  float iTimeCursorChange;
  float iTimeFocus;
  int iFocus;
  vec3 iPalette[256];
  vec3 iBackgroundColor;
  vec3 iForegroundColor;
  vec3 iCursorColor;
  vec3 iCursorText;
  vec3 iSelectionForegroundColor;
  vec3 iSelectionBackgroundColor;
};

#define CURSORSTYLE_BLOCK 0
#define CURSORSTYLE_BLOCK_HOLLOW 1
#define CURSORSTYLE_BAR 2
#define CURSORSTYLE_UNDERLINE 3
#define CURSORSTYLE_LOCK 4

layout(binding = 0) uniform sampler2D iChannel0;

// These are unused currently by Nimbrel:
// layout(binding = 1) uniform sampler2D iChannel1;
// layout(binding = 2) uniform sampler2D iChannel2;
// layout(binding = 3) uniform sampler2D iChannel3;

layout(location = 0) in vec4 gl_FragCoord;
layout(location = 0) out vec4 _fragColor;

#define texture2D texture

void mainImage( out vec4 fragColor, in vec2 fragCoord );
void main() { mainImage (_fragColor, gl_FragCoord.xy); })glsl";

// Memory of the allocator for one compilation's source.
class SourceBuffer {
 public:
  // Takes over the span, which must be the whole array the same allocator gave out, as the
  // destructor hands it back.
  SourceBuffer(Allocator& allocator, std::span<char> bytes) noexcept : allocator_(allocator), bytes_(bytes) {}
  SourceBuffer(const SourceBuffer&) = delete;
  SourceBuffer& operator=(const SourceBuffer&) = delete;
  ~SourceBuffer() { allocator_.freeArray(bytes_); }

  std::span<char> bytes() const noexcept { return bytes_; }

 private:
  Allocator& allocator_;
  std::span<char> bytes_;
};

void logGlslangFailure(std::string_view path, const char* info, const char* debug) noexcept {
  log(Level::warning, "shadertoy", "spirv error path={} info={} debug={}", path, info != nullptr ? info : "",
      debug != nullptr ? debug : "");
}

// Pairs glslang's process-wide setup and teardown by scope, so early returns are covered too.
struct GlslangProcess {
  GlslangProcess() noexcept { glslang_initialize_process(); }
  ~GlslangProcess() { glslang_finalize_process(); }
  GlslangProcess(const GlslangProcess&) = delete;
  GlslangProcess& operator=(const GlslangProcess&) = delete;
};

struct ShaderDeleter {
  void operator()(glslang_shader_t* shader) const noexcept { glslang_shader_delete(shader); }
};
struct ProgramDeleter {
  void operator()(glslang_program_t* program) const noexcept { glslang_program_delete(program); }
};
struct ContextDeleter {
  void operator()(spvc_context_s* context) const noexcept { spvc_context_destroy(context); }
};

// GLSL 430 for desktop OpenGL from SPIR-V words, its bindings kept.
Result<AllocatedText> toGlsl(std::span<const unsigned> words, Allocator& allocator) noexcept {
  spvc_context raw_context = nullptr;
  if (spvc_context_create(&raw_context) != SPVC_SUCCESS) return fail(Error::SpvcFailed);
  // The context owns the parsed code, the compiler, its options and the output text, so this one
  // owner releases them on every path.
  const std::unique_ptr<spvc_context_s, ContextDeleter> context(raw_context);
  // Installed before the parse so that later failures are logged with SPIRV-Cross's own message.
  spvc_context_set_error_callback(raw_context, logSpirvCrossError, nullptr);

  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  spvc_compiler_options options = nullptr;
  const char* text = nullptr;
  // The calls build on handles filled in by earlier ones, and the chain stops at the first
  // failure. The options take effect only once installed, hence before the compile; turning off ES
  // and Vulkan semantics selects desktop OpenGL output.
  if (spvc_context_parse_spirv(raw_context, words.data(), words.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(raw_context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                   &compiler) != SPVC_SUCCESS ||
      spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS ||
      spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 430) != SPVC_SUCCESS ||
      spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE) != SPVC_SUCCESS ||
      spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE) !=
          SPVC_SUCCESS ||
      spvc_compiler_install_compiler_options(compiler, options) != SPVC_SUCCESS ||
      spvc_compiler_compile(compiler, &text) != SPVC_SUCCESS || text == nullptr) {
    return fail(Error::SpvcFailed);
  }
  // The text dies with the context at the end of this function, so it is copied out.
  return AllocatedText::copy(allocator, text);
}

// The file's bytes, after the prelude and two newlines, NUL-terminated.
Result<void> readInto(platform::File& file, std::span<char> room, std::size_t& length) noexcept {
  length = 0;
  // A read may return less than asked, so it repeats until a read of 0 marks the file's end or the
  // room is full. A full room is not an error here; the caller judges the length.
  while (length < room.size()) {
    const std::size_t got = TRY(file.read(room.subspan(length)));
    if (got == 0) return {};
    length += got;
  }
  return {};
}

}  // namespace

std::string_view prelude() noexcept { return prelude_text; }

void logSpirvCrossError(void*, const char* message) noexcept {
  log(Level::warning, defaultScope, "spirv-cross error message={}", message != nullptr ? message : "");
}

Result<AllocatedText> compile(std::string_view path, const char* source, Allocator& allocator) noexcept {
  // Declared first and so destroyed last, after the shader and program that depend on it.
  const GlslangProcess process;
  // The default version 100 applies only to source without a version line; it is not forced, so
  // the prelude's 430 holds.
  const glslang_input_t input{
      .language = GLSLANG_SOURCE_GLSL,
      .stage = GLSLANG_STAGE_FRAGMENT,
      .client = GLSLANG_CLIENT_VULKAN,
      .client_version = GLSLANG_TARGET_VULKAN_1_2,
      .target_language = GLSLANG_TARGET_SPV,
      .target_language_version = GLSLANG_TARGET_SPV_1_5,
      .code = source,
      .default_version = 100,
      .default_profile = GLSLANG_NO_PROFILE,
      .force_default_version_and_profile = 0,
      .forward_compatible = 0,
      .messages = GLSLANG_MSG_DEFAULT_BIT,
      .resource = glslang_default_resource(),
  };
  const std::unique_ptr<glslang_shader_t, ShaderDeleter> shader(glslang_shader_create(&input));
  if (!shader) return fail(Error::OutOfMemory);
  if (glslang_shader_preprocess(shader.get(), &input) == 0 || glslang_shader_parse(shader.get(), &input) == 0) {
    logGlslangFailure(path, glslang_shader_get_info_log(shader.get()), glslang_shader_get_info_debug_log(shader.get()));
    return fail(Error::GlslangFailed);
  }
  // Declared after the shader and so destroyed before it, since the program refers to the shader
  // it was given.
  const std::unique_ptr<glslang_program_t, ProgramDeleter> program(glslang_program_create());
  if (!program) return fail(Error::OutOfMemory);
  glslang_program_add_shader(program.get(), shader.get());
  if (glslang_program_link(program.get(), GLSLANG_MSG_SPV_RULES_BIT | GLSLANG_MSG_VULKAN_RULES_BIT) == 0) {
    logGlslangFailure(path, glslang_program_get_info_log(program.get()),
                      glslang_program_get_info_debug_log(program.get()));
    return fail(Error::GlslangFailed);
  }
  glslang_program_SPIRV_generate(program.get(), GLSLANG_STAGE_FRAGMENT);
  // The size counts 32-bit words, not bytes. The span points into the program, which lives until
  // toGlsl has returned.
  return toGlsl({glslang_program_SPIRV_get_ptr(program.get()), glslang_program_SPIRV_get_size(program.get())},
                allocator);
}

Result<AllocatedText> loadFromFile(std::string_view path, Allocator& allocator) noexcept {
  platform::File file = TRY(platform::File::openForReading(path));
  const std::string_view head = prelude_text;
  // The prelude ends without a newline; these start the user's text on a line of its own, as a
  // leading directive requires.
  constexpr std::string_view separator = "\n\n";
  // Room for one byte past the limit tells a file at the limit from a longer one.
  const std::size_t capacity = head.size() + separator.size() + max_file_size + 1 + 1;
  const SourceBuffer source(allocator, TRY(allocator.allocArray<char>(capacity)));
  std::span<char> bytes = source.bytes();
  std::memcpy(bytes.data(), head.data(), head.size());
  std::memcpy(bytes.data() + head.size(), separator.data(), separator.size());
  const std::size_t start = head.size() + separator.size();
  std::size_t length = 0;
  TRY(readInto(file, bytes.subspan(start, max_file_size + 1), length));
  if (length > max_file_size) return fail(Error::FileTooBig);
  // The length is at most max_file_size here, so the terminator fits; glslang reads the source as
  // a C string.
  bytes[start + length] = '\0';
  AllocatedText compiled = TRY(compile(path, bytes.data(), allocator));
  log(Level::info, "shadertoy", "loaded custom shader path={}", path);
  return compiled;
}

}  // namespace nimbrel::renderer::shadertoy
