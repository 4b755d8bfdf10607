/*
 * Tests drawStep and initPipeline by the GL calls they make, which a RecordingGl keeps in order
 * with their arguments. The drawing tests build their pipelines and resources first, clear the
 * recorded calls and only then draw, so that the expectations see the draw alone. The tests of
 * initPipeline do not clear the list, since building is what they check.
 */
#include "renderer/RenderPass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "renderer/TestRecordingGl.h"
#include "support/LogCapture.h"

namespace nimbrel::renderer::OpenGL {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::GlCall;
using testing::RecordingGl;

// Serves as the library of both stages; initPipeline picks a function from it by name.
constexpr auto functions = std::to_array<ShaderFunction>({
    {"vertex", GL_VERTEX_SHADER, "void main() {}"},
    {"fragment", GL_FRAGMENT_SHADER, "void main() {}"},
});

// One integer and one float attribute, so that both kinds of format call are made. They take 8 and
// 4 bytes, which gives the stride of 12 used with them.
constexpr auto two_attributes = std::to_array<VertexAttribute>({
    {AttributeType::uint32x2, 0},
    {AttributeType::float1, 8},
});

// With per_instance the stride is 12 and drawStep reads buffer 0 as vertex records; without it
// there is no vertex layout and buffer 0 goes to shader storage. The calls made while building
// land in the same recorder, so callers clear it before they draw.
Pipeline pipeline(RecordingGl& gl, bool per_instance, bool blending) {
  Result<Pipeline> made = initPipeline(
      gl, {.vertex_function = "vertex",
           .fragment_function = "fragment",
           .vertex_library = functions,
           .fragment_library = functions,
           .vertex_layout = per_instance ? std::optional(VertexLayout{two_attributes, 12}) : std::nullopt,
           .color_attachment = {PixelFormat::bgra8_unorm, blending}});
  EXPECT_TRUE(made);
  return std::move(*made);
}

Buffer buffer(RecordingGl& gl) { return std::move(*initBuffer(gl, 16)); }

// The null entry binds nothing but still counts as a position: c, at index 2, lands on storage
// binding 2 + 1 = 3.
TEST(DrawStep, BuffersAfterTheFirstSkipTheUniformsBinding) {
  RecordingGl gl;
  const Pipeline drawn = pipeline(gl, false, true);
  const Buffer a = buffer(gl), c = buffer(gl), uniforms = buffer(gl);
  const std::array<const Buffer*, 3> buffers{&a, nullptr, &c};
  gl.calls.clear();
  drawStep(gl, {.pipeline = &drawn, .uniforms = &uniforms, .buffers = buffers, .vertex_count = 3, .instance_count = 1});
  EXPECT_THAT(gl.callsNamed("bindBufferBase"),
              ElementsAre(GlCall{"bindBufferBase", {GL_SHADER_STORAGE_BUFFER, 0, double(a.buffer.name())}},
                          GlCall{"bindBufferBase", {GL_SHADER_STORAGE_BUFFER, 3, double(c.buffer.name())}},
                          GlCall{"bindBufferBase", {GL_UNIFORM_BUFFER, 1, double(uniforms.buffer.name())}}));
  EXPECT_THAT(gl.callsNamed("drawArraysInstanced"), ElementsAre(GlCall{"drawArraysInstanced", {GL_TRIANGLES, 0, 3, 1}}));
}

// The exact match on bindBufferBase also shows that the records are not bound to shader storage a
// second time; only the buffer at index 1 goes there, at binding 2.
TEST(DrawStep, TheFirstBufferFeedsThePerInstanceAttributes) {
  RecordingGl gl;
  const Pipeline drawn = pipeline(gl, true, true);
  const Buffer records = buffer(gl), more = buffer(gl);
  const std::array<const Buffer*, 2> buffers{&records, &more};
  gl.calls.clear();
  drawStep(gl, {.pipeline = &drawn,
                .buffers = buffers,
                .primitive = Primitive::triangle_strip,
                .vertex_count = 4,
                .instance_count = 7});
  EXPECT_THAT(gl.callsNamed("bindVertexBuffer"),
              ElementsAre(GlCall{"bindVertexBuffer", {0, double(records.buffer.name()), 0, 12}}));
  EXPECT_THAT(gl.callsNamed("bindBufferBase"),
              ElementsAre(GlCall{"bindBufferBase", {GL_SHADER_STORAGE_BUFFER, 2, double(more.buffer.name())}}));
  EXPECT_THAT(gl.callsNamed("drawArraysInstanced"),
              ElementsAre(GlCall{"drawArraysInstanced", {GL_TRIANGLE_STRIP, 0, 4, 7}}));
}

// Unit 0 has a texture and a sampler, unit 1 has no texture and is skipped whole, and unit 2 lies
// past the end of the one-entry sampler list.
TEST(DrawStep, TexturesAndSamplersTakeTheUnitsOfTheirPositions) {
  RecordingGl gl;
  const Pipeline drawn = pipeline(gl, false, false);
  const Texture first{.texture = {gl, 41}}, third{.texture = {gl, 43}};
  const Sampler sampler(gl, 50);
  const std::array<const Texture*, 3> textures{&first, nullptr, &third};
  const std::array<const Sampler*, 1> samplers{&sampler};
  gl.calls.clear();
  drawStep(gl, {.pipeline = &drawn, .textures = textures, .samplers = samplers, .vertex_count = 3, .instance_count = 1});
  // The three kinds of call are gathered into one list because their order matters: activeTexture
  // has to come before the bindTexture that relies on it.
  std::vector<GlCall> bound;
  for (const GlCall& call : gl.calls) {
    if (call.name == "activeTexture" || call.name == "bindTexture" || call.name == "bindSampler") bound.push_back(call);
  }
  // A unit without a sampler of the step's has none: another step (or
  // another renderer in the same context) may have left one there.
  EXPECT_THAT(bound, ElementsAre(GlCall{"activeTexture", {GL_TEXTURE0}}, GlCall{"bindTexture", {GL_TEXTURE_2D, 41}},
                                 GlCall{"bindSampler", {0, 50}}, GlCall{"activeTexture", {GL_TEXTURE2}},
                                 GlCall{"bindTexture", {GL_TEXTURE_2D, 43}}, GlCall{"bindSampler", {2, 0}}));
}

// The rest of the step is filled in, so the empty list shows that a zero count stops it before any
// state is bound, not just before the draw.
TEST(DrawStep, NoInstancesMakesNoCallAtAll) {
  RecordingGl gl;
  const Pipeline drawn = pipeline(gl, true, true);
  const Buffer records = buffer(gl);
  const std::array<const Buffer*, 1> buffers{&records};
  gl.calls.clear();
  drawStep(gl, {.pipeline = &drawn, .uniforms = &records, .buffers = buffers, .vertex_count = 4, .instance_count = 0});
  EXPECT_THAT(gl.calls, IsEmpty());
}

// Blending stays enabled in OpenGL until it is turned off, so the opaque step has to disable it
// itself instead of merely leaving out the blend calls.
TEST(DrawStep, BlendingIsPremultipliedSourceOverAndAbsentWithoutIt) {
  RecordingGl gl;
  const Pipeline blended = pipeline(gl, false, true);
  const Pipeline opaque = pipeline(gl, false, false);
  gl.calls.clear();
  drawStep(gl, {.pipeline = &blended, .vertex_count = 3, .instance_count = 1});
  EXPECT_THAT(gl.callsNamed("blendEquation"), ElementsAre(GlCall{"blendEquation", {GL_FUNC_ADD}}));
  EXPECT_THAT(gl.callsNamed("blendFuncSeparate"),
              ElementsAre(GlCall{"blendFuncSeparate", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}}));
  // Drops the blended step's calls, which would make the checks for emptiness below fail.
  gl.calls.clear();
  drawStep(gl, {.pipeline = &opaque, .vertex_count = 3, .instance_count = 1});
  EXPECT_THAT(gl.callsNamed("blendEquation"), IsEmpty());
  EXPECT_THAT(gl.callsNamed("blendFuncSeparate"), IsEmpty());
  EXPECT_THAT(gl.callsNamed("disable"), ElementsAre(GlCall{"disable", {GL_BLEND}}));
}

// The integer attribute has to go through vertexAttribIFormat, as vertexAttribFormat would hand
// the shader floats. Attribute 0 is two integers at byte 0, attribute 1 is one float at byte 8,
// and a divisor of 1 moves on by one record per instance.
TEST(InitPipeline, IntegerAttributesStayIntegersAndStepPerInstance) {
  RecordingGl gl;
  const Pipeline made = pipeline(gl, true, false);
  EXPECT_THAT(gl.callsNamed("vertexAttribIFormat"), ElementsAre(GlCall{"vertexAttribIFormat", {0, 2, GL_UNSIGNED_INT, 0}}));
  EXPECT_THAT(gl.callsNamed("vertexAttribFormat"), ElementsAre(GlCall{"vertexAttribFormat", {1, 1, GL_FLOAT, GL_FALSE, 8}}));
  EXPECT_THAT(gl.callsNamed("vertexBindingDivisor"), ElementsAre(GlCall{"vertexBindingDivisor", {0, 1}}));
  EXPECT_EQ(made.stride, 12U);
}

// The vertex function exists and the fragment function does not, so the error comes from the
// second name alone. The log is captured from before the call, and exactly one line is expected.
TEST(InitPipeline, AMissingFunctionFailsLogged) {
  const nimbrel::testing::LogCapture log;
  RecordingGl gl;
  const Result<Pipeline> made = initPipeline(gl, {.vertex_function = "vertex",
                                                  .fragment_function = "nowhere",
                                                  .vertex_library = functions,
                                                  .fragment_library = functions,
                                                  .vertex_layout = std::nullopt,
                                                  .color_attachment = {PixelFormat::bgra8_unorm, false}});
  EXPECT_EQ(made.error(), Error::MetalFailed);
  EXPECT_THAT(log.lines(), ElementsAre("error(metal): metal error=no function named nowhere"));
}

}  // namespace
}  // namespace nimbrel::renderer::OpenGL
