/*
 * Builds all pipelines for one shader variant: the built-in ones row by row from a table, then one
 * for each custom shader. The custom sources are loaded first, but a failure there is only logged
 * and does not stop the built-in pipelines, which must all succeed. A failure in building the
 * custom pipelines likewise leaves a set without them. The attribute tables describe the records
 * the vertex functions read, so their offsets have to follow any change in those records.
 */
#include "renderer/Shaders.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/AllocatedText.h"
#include "platform/log/Log.h"
#include "renderer/BuiltinShaders.h"
#include "renderer/CellBgRuns.h"
#include "renderer/CellText.h"
#include "renderer/CustomShader.h"

namespace nimbrel::renderer::OpenGL {
namespace {

using platform::gpu::Gl;

// An attribute's place in the table is its location, so an entry put in the middle shifts the
// locations of those after it. The offsets follow CellText by themselves, but the stride of 32 is
// written out in the pipeline table.
constexpr auto cell_text_attributes = std::to_array<VertexAttribute>({
    {AttributeType::uint32x2, offsetof(CellText, glyph_pos)},
    {AttributeType::uint32x2, offsetof(CellText, glyph_size)},
    {AttributeType::int16x2, offsetof(CellText, bearings)},
    {AttributeType::uint16x2, offsetof(CellText, grid_pos)},
    {AttributeType::uint8x4, offsetof(CellText, color)},
    {AttributeType::uint8, offsetof(CellText, atlas)},
    {AttributeType::uint8, offsetof(CellText, bools)},
});

// Each entry reads two values starting at the named field, 4 bytes from first and 8 from row,
// which add up to the stride of 12.
constexpr auto cell_bg_attributes = std::to_array<VertexAttribute>({
    {AttributeType::uint16x2, offsetof(CellBgRun, first)},
    {AttributeType::uint32x2, offsetof(CellBgRun, row)},
});

// An image placement: grid_pos, cell_offset, source_rect, dest_size.
constexpr auto image_attributes = std::to_array<VertexAttribute>({
    {AttributeType::float2, 0},
    {AttributeType::float2, 8},
    {AttributeType::float4, 16},
    {AttributeType::float2, 32},
});

// The background image record: opacity, info.
constexpr auto bg_image_attributes = std::to_array<VertexAttribute>({
    {AttributeType::float1, 0},
    {AttributeType::uint8, 4},
});

// One row of the table below: how to build a pipeline and where in Shaders to put it.
struct BuiltinPipeline {
  // A pointer to member, so that one loop can fill differently named fields.
  Pipeline Shaders::*member;
  std::string_view vertex_function;
  std::string_view fragment_function;
  std::optional<VertexLayout> vertex_layout;
  bool blending;
  // Passed to builtinDefines, which lets one pair of functions be built in two forms.
  bool grayscale_only = false;
};

// The strides have to cover the attribute tables: image ends at 32 + 8 = 40, its whole stride,
// while bg_image ends at 4 + 1 = 5 and leaves 3 of its 8 bytes unread. The two text rows differ
// only in grayscale_only.
const auto builtin_pipelines = std::to_array<BuiltinPipeline>({
    {&Shaders::bg_color, "full_screen_vertex", "bg_color_fragment", std::nullopt, false},
    {&Shaders::cell_bg, "cell_bg_vertex", "cell_bg_fragment", VertexLayout{cell_bg_attributes, 12}, true},
    {&Shaders::cell_text, "cell_text_vertex", "cell_text_fragment", VertexLayout{cell_text_attributes, 32}, true},
    {&Shaders::cell_text_grayscale, "cell_text_vertex", "cell_text_fragment", VertexLayout{cell_text_attributes, 32},
     true, true},
    {&Shaders::image, "image_vertex", "image_fragment", VertexLayout{image_attributes, 40}, true},
    {&Shaders::bg_image, "bg_image_vertex", "bg_image_fragment", VertexLayout{bg_image_attributes, 8}, true},
});

// The GLSL of every configured custom shader; a missing optional file is
// skipped, any other failure fails them all.
Result<OwnedArray<AllocatedText>> loadCustomShaders(std::span<const config::Path> paths,
                                                    Allocator& allocator) noexcept {
  OwnedArray<AllocatedText> texts = TRY(OwnedArray<AllocatedText>::make(allocator, paths.size()));
  for (const config::Path& path : paths) {
    Result<AllocatedText> text = shadertoy::loadFromFile(path.path, allocator);
    if (!text) {
      // A skipped file leaves no gap: of three paths whose second is optional and missing, the
      // first and third become texts 0 and 1.
      if (text.error() == Error::FileNotFound && path.kind == config::Path::Kind::optional) continue;
      return fail(text.error());
    }
    texts.append(std::move(*text));
  }
  return texts;
}

// One pipeline per custom shader: the full-screen triangle, the shader's
// main as its fragment function, no blending.
Result<OwnedArray<Pipeline>> initPostPipelines(Gl& gl, std::span<const AllocatedText> texts, PixelFormat format,
                                               std::string_view defines, Allocator& allocator) noexcept {
  OwnedArray<Pipeline> pipelines = TRY(OwnedArray<Pipeline>::make(allocator, texts.size()));
  for (const AllocatedText& text : texts) {
    // Each custom shader's function is called main, so each needs a library of its own; a lookup
    // by name in a shared one could not tell them apart.
    const std::array<ShaderFunction, 1> custom{{{"main", GL_FRAGMENT_SHADER, text.view()}}};
    pipelines.append(TRY(initPipeline(gl, {.vertex_function = "full_screen_vertex",
                                           .fragment_function = "main",
                                           .vertex_library = builtinShaders(),
                                           .fragment_library = custom,
                                           .vertex_layout = std::nullopt,
                                           .color_attachment = {format, false},
                                           .vertex_defines = defines})));
  }
  return pipelines;
}

}  // namespace

Result<Shaders> Shaders::init(Gl& gl, const ShaderVariant& variant, std::span<const config::Path> custom_shaders,
                              Allocator& allocator) noexcept {
  // Built-in and custom pipelines share this format, so a blending that gives another format needs
  // a new set.
  const PixelFormat format = targetPixelFormat(variant.blending);
  // Not wrapped in TRY, because an error here must not keep the built-in pipelines from being
  // built.
  Result<OwnedArray<AllocatedText>> texts = loadCustomShaders(custom_shaders, allocator);
  if (!texts) log(Level::warning, "generic_renderer", "error loading custom shaders err={}", texts.error());

  Shaders made;
  for (const BuiltinPipeline& builtin : builtin_pipelines) {
    // Worked out for each row, as grayscale_only varies, and given to both stages so that they are
    // built for the same variant.
    const std::string defined = builtinDefines(variant, builtin.grayscale_only);
    made.*builtin.member = TRY(initPipeline(gl, {.vertex_function = builtin.vertex_function,
                                                 .fragment_function = builtin.fragment_function,
                                                 .vertex_library = builtinShaders(),
                                                 .fragment_library = builtinShaders(),
                                                 .vertex_layout = builtin.vertex_layout,
                                                 .color_attachment = {format, builtin.blending},
                                                 .vertex_defines = defined,
                                                 .fragment_defines = defined}));
  }

  // The order of the tests matters: after a failed load there is no array to ask whether it is
  // empty.
  if (!texts || texts->empty()) return made;
  Result<OwnedArray<Pipeline>> post =
      initPostPipelines(gl, texts->items(), format, builtinDefines(variant, false), allocator);
  if (!post) {
    log(Level::warning, "metal", "error initializing postprocess shaders err={}", post.error());
    return made;
  }
  // Assigned only once every custom pipeline is built, so the set never holds just some of them.
  made.post_pipelines = std::move(*post);
  return made;
}

}  // namespace nimbrel::renderer::OpenGL
