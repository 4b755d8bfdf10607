/*
 * Checks custom shaders from file to pixels. The plain tests call loadFromFile and compile
 * directly and look at the error, the log or the GLSL text. The fixture's tests write shader files
 * to a temporary directory, build Shaders from their paths and mostly draw with run(), which
 * chains the post-process pipelines through a front and a back texture and returns the final
 * pixels. The longest test repeats the compilation with the command-line tools and demands the
 * same picture from both.
 */
#include "renderer/CustomShader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <deque>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/Path.h"
#include "renderer/BuiltinShaders.h"
#include "renderer/CustomShaderState.h"
#include "renderer/Shaders.h"
#include "renderer/ShadertoyGlobals.h"
#include "renderer/TestGpu.h"
#include "renderer/Uniforms.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::renderer {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The temporary stream closes at the end of the statement, so the text is on disk before a reader
// opens the file. Binary mode keeps the byte count exact, which the size limit test relies on.
void writeFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that is empty or cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Reads no input, so its output is known whatever the texture holds.
constexpr std::string_view red = "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0, 0.0, 0.0, 1.0); }\n";
constexpr std::string_view invert =
    "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0 - texture(iChannel0, p / iResolution.xy).rgb, 1.0); }\n";
// Samples with texture2D where `invert` uses texture, so both spellings get compiled.
constexpr std::string_view identity =
    "void mainImage(out vec4 c, in vec2 p) { c = texture2D(iChannel0, p / iResolution.xy); }\n";
// Parses, but names an undeclared identifier, so the failure comes from glslang's semantic check.
constexpr std::string_view broken = "void mainImage(out vec4 c, in vec2 p) { c = nothing; }\n";

TEST(CustomShader, AFileOverFourMebibytesIsRefused) {
  const nimbrel::testing::TemporaryDirectory directory;
  const std::string path = directory / "big.glsl";
  // One byte past the limit. The content is no valid shader either, so FileTooBig also shows that
  // the size is judged before anything is compiled.
  writeFile(path, std::string(shadertoy::max_file_size + 1, ' '));
  EXPECT_EQ(shadertoy::loadFromFile(path, heapAllocator()).error(), Error::FileTooBig);
}

// origin_upper_left is the GLSL layout qualifier that makes gl_FragCoord count from the top. This
// test looks for it in the text, while FragCoordCountsFromTheTopRow checks the drawn result.
TEST(CustomShader, NothingDeclaresAnUpperLeftOrigin) {
  const std::string source = std::string(shadertoy::prelude()) + "\n\n" + std::string(invert);
  Result<AllocatedText> glsl = shadertoy::compile("invert.glsl", source.c_str(), heapAllocator());
  ASSERT_TRUE(glsl);
  EXPECT_THAT(std::string(glsl->view()), Not(HasSubstr("origin_upper_left")));
  EXPECT_THAT(std::string(glsl->view()), StartsWith("#version 430\n"));
}

TEST(CustomShader, ACompileErrorIsLoggedWithThePath) {
  // Has to exist before compile runs, or the messages would not be captured.
  const nimbrel::testing::LogCapture log;
  const std::string source = std::string(shadertoy::prelude()) + "\n\n" + std::string(broken);
  EXPECT_EQ(shadertoy::compile("broken.glsl", source.c_str(), heapAllocator()).error(), Error::GlslangFailed);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_THAT(log.lines()[0], StartsWith("warning(shadertoy): spirv error path=broken.glsl info=ERROR: "));
  EXPECT_THAT(log.standardError(), HasSubstr("'nothing' : undeclared identifier"));
}

// Draws the post-process pipelines over `input` (BGRA rows) into a target of
// its size, as a frame does: each pass reads what the previous one wrote.
class CustomShaders : public testing::GpuTest {
 protected:
  // Returns the target's pixels in RGBA order, although `input` and the textures are BGRA. With no
  // pipelines the loop draws nothing into the target, so `shaders` should hold at least one.
  std::vector<std::uint8_t> run(const OpenGL::Shaders& shaders, std::uint32_t width, std::uint32_t height,
                                std::span<const std::byte> input = {}) {
    const OpenGL::PixelFormat format = OpenGL::PixelFormat::bgra8_unorm;
    Result<OpenGL::CustomShaderState> state = OpenGL::initCustomShaderState(gl(), format);
    EXPECT_TRUE(state);
    // The state starts with 1 × 1 textures, so they have to be resized before `input` is uploaded.
    EXPECT_TRUE(OpenGL::resizeCustomShaderTextures(gl(), *state, format, width, height));
    Result<OpenGL::Target> target = OpenGL::initTarget(gl(), format, width, height);
    EXPECT_TRUE(target);
    // The input goes into `back` because that is the texture the first pass samples. Without input
    // nothing is uploaded, so the shaders should then not depend on what the first pass reads.
    if (!input.empty()) {
      EXPECT_TRUE(OpenGL::replaceTexture(gl(), state->back.texture, input));
    }
    shadertoy::Globals globals;
    globals.iResolution = {float(width), float(height), 1};
    // The corpus reads these values: fract(1.5) gives a blue of 0.5 in its first shader, and
    // palette entry 1, with three different channels, tints the rings of its second.
    globals.iTime = 1.5F;
    globals.iPalette[1] = {0.25F, 0.5F, 0.75F, 0};
    EXPECT_TRUE(OpenGL::writeBuffer(gl(), state->uniforms, std::as_bytes(std::span(&globals, 1))));

    const std::span<const OpenGL::Pipeline> pipelines = shaders.post_pipelines.items();
    for (std::size_t i = 0; i < pipelines.size(); ++i) {
      // Only the last pass draws into the target; the earlier ones draw into `front`. With two
      // pipelines, pass 0 goes from back to front, the swap makes that result the new back, and
      // pass 1 goes from there to the target.
      const bool last = i + 1 == pipelines.size();
      OpenGL::beginRenderPass(gl(), {.target = last ? &*target : &state->front, .clear = true});
      const std::array<const OpenGL::Texture*, 1> textures{&state->back.texture};
      const std::array<const OpenGL::Sampler*, 1> samplers{&state->sampler};
      OpenGL::drawStep(gl(), {.pipeline = &pipelines[i],
                              .uniforms = &state->uniforms,
                              .textures = textures,
                              .samplers = samplers,
                              .vertex_count = 3,
                              .instance_count = 1});
      // Swapping after the draw hands this pass's output to the next one and keeps a pass from
      // sampling the texture it writes. After the last pass it has no effect on the result.
      std::swap(state->front, state->back);
    }
    return pixels(*target);
  }

  OpenGL::Shaders shaders(std::span<const config::Path> paths) {
    Result<OpenGL::Shaders> made = OpenGL::Shaders::init(gl(), {}, paths, heapAllocator());
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  // A configured path to file `name` of the test's directory, which
  // `text` fills unless it is null.
  config::Path file(const std::string& name, std::optional<std::string_view> text,
                    config::Path::Kind kind = config::Path::Kind::required) {
    // Adding to the end of a deque does not move the strings already in it, so a Path that refers
    // to one stays usable while the test adds more files.
    const std::string& path = paths_.emplace_back(directory_ / name);
    if (text) writeFile(path, *text);
    return {path, kind};
  }

  const nimbrel::testing::TemporaryDirectory directory_;

 private:
  std::deque<std::string> paths_;
};

TEST_F(CustomShaders, AMissingOptionalFileIsSkipped) {
  const std::array<config::Path, 2> paths{
      {file("missing.glsl", std::nullopt, config::Path::Kind::optional), file("red.glsl", red)}};
  const OpenGL::Shaders loaded = shaders(paths);
  // One pipeline, not two: the missing file neither leaves a gap nor stops the file after it from
  // loading.
  EXPECT_EQ(loaded.post_pipelines.items().size(), 1U);
}

TEST_F(CustomShaders, OneBrokenShaderDisablesAllWhileTheBuiltinsStillDraw) {
  const nimbrel::testing::LogCapture log;
  // The valid shader comes first, so its success must be discarded when the second one fails.
  const std::array<config::Path, 2> paths{file("red.glsl", red), file("broken.glsl", broken)};
  const OpenGL::Shaders loaded = shaders(paths);
  EXPECT_FALSE(loaded.hasCustomShaders());
  EXPECT_THAT(log.lines(), Contains("warning(generic_renderer): error loading custom shaders err=error.GlslangFailed"));
  EXPECT_THAT(log.lines(), Not(Contains(HasSubstr("loaded custom shader path=" + (directory_ / "broken.glsl")))));

  // Draws the built-in background pass with opaque green to show that the failure left the other
  // pipelines working.
  Uniforms uniforms;
  uniforms.bg_color = {0, 255, 0, 255};
  const OpenGL::Buffer uniform_buffer = buffer(uniforms);
  Result<OpenGL::Target> target = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm, 2, 2);
  ASSERT_TRUE(target);
  OpenGL::beginRenderPass(gl(), {.target = &*target, .clear = true});
  OpenGL::drawStep(gl(), {.pipeline = &loaded.bg_color, .uniforms = &uniform_buffer, .vertex_count = 3, .instance_count = 1});
  EXPECT_EQ(testing::pixelAt(pixels(*target), 2, 1, 1), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(CustomShaders, ARequiredMissingFileDisablesAll) {
  // The same missing file as in the optional case, but `file` marks paths as required by default.
  const std::array<config::Path, 2> paths{file("red.glsl", red), file("missing.glsl", std::nullopt)};
  EXPECT_FALSE(shaders(paths).hasCustomShaders());
}

TEST_F(CustomShaders, ShadersRunInOrderEachReadingThePreviousOutput) {
  const std::array<config::Path, 2> paths{file("red.glsl", red), file("invert.glsl", invert)};
  // Red is (255, 0, 0) and its inverse (0, 255, 255). In the opposite order, or if the second pass
  // did not read the first one's output, the picture would not be cyan.
  const std::vector<std::uint8_t> rgba = run(shaders(paths), 3, 2);
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    EXPECT_THAT(std::vector<int>(rgba.begin() + at, rgba.begin() + at + 4), ElementsAre(0, 255, 255, 255));
  }
}

TEST_F(CustomShaders, FragCoordCountsFromTheTopRow) {
  const std::array<config::Path, 1> paths{file("top.glsl",
                                               "void mainImage(out vec4 c, in vec2 p) {\n"
                                               "  c = vec4(p.y < 1.0 ? 1.0 : 0.0, p.y / 8.0, 0.0, 1.0);\n"
                                               "}\n")};
  // Pixel centres lie at half coordinates, so row 0 has p.y = 0.5: red is 255 and green is 0.5 / 8
  // * 255 = 15.9, stored as 16. Row 3 has 3.5 and gives 112. Counting from the bottom would
  // exchange these rows.
  const std::vector<std::uint8_t> rgba = run(shaders(paths), 2, 4);
  for (std::uint32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(testing::pixelAt(rgba, 2, 0, y)[0], y == 0 ? 255 : 0) << y;
    EXPECT_EQ(testing::pixelAt(rgba, 2, 1, y)[1], std::lround((y + 0.5) / 8 * 255)) << y;
  }
}

TEST_F(CustomShaders, AnIdentityShaderReproducesItsInput) {
  const std::array<config::Path, 1> paths{file("identity.glsl", identity)};
  std::vector<std::byte> input(5 * 3 * 4);
  // 37 and 251 share no factor, so the 60 bytes all differ and a shifted, mirrored or swapped
  // texel would show. The next line then makes each pixel opaque.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = std::byte(i * 37 % 251);
  for (std::size_t i = 3; i < input.size(); i += 4) input[i] = std::byte{255};
  // The texture and the target have the same size, so each lookup falls on a texel's centre and
  // linear filtering returns that texel unmixed. The first pixel goes in as the bytes 0, 37, 74,
  // 255 and comes out as 74, 37, 0, 255.
  const std::vector<std::uint8_t> rgba = run(shaders(paths), 5, 3, input);
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    // BGRA in, RGBA out.
    EXPECT_THAT(std::vector<int>(rgba.begin() + at, rgba.begin() + at + 4),
                ElementsAre(int(input[at + 2]), int(input[at + 1]), int(input[at]), int(input[at + 3])))
        << at / 4;
  }
}

// Shaders of the Shadertoy kind; each one's pixels from our pipeline must
// equal those from the command-line compilers.
constexpr std::array<std::string_view, 4> corpus{{
    "void mainImage(out vec4 c, in vec2 p) { c = vec4(p / iResolution.xy, fract(iTime), 1.0); }\n",
    "float ring(vec2 p, float r) { return smoothstep(0.5, 0.0, abs(length(p) - r)); }\n"
    "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n"
    "  vec2 uv = (fragCoord - 0.5 * iResolution.xy) / iResolution.y;\n"
    "  float v = 0.0;\n"
    "  for (int i = 1; i < 4; ++i) v += ring(uv * 8.0, float(i));\n"
    "  fragColor = vec4(iPalette[1] * v, 1.0);\n"
    "}\n",
    "void mainImage(out vec4 c, in vec2 p) {\n"
    "  vec4 t = texture2D(iChannel0, p / iResolution.xy);\n"
    "  c = iCursorVisible == 0 ? t.bgra : vec4(0.0);\n"
    "}\n",
    "const mat2 turn = mat2(0.8, -0.6, 0.6, 0.8);\n"
    "void mainImage(out vec4 c, in vec2 p) {\n"
    "  vec2 q = turn * (p - iResolution.xy * 0.5);\n"
    "  c = vec4(step(0.0, q.x), step(0.0, q.y), iCurrentCursorStyle == CURSORSTYLE_BLOCK ? 1.0 : 0.0, 1.0);\n"
    "}\n",
}};

// Needs glslangValidator and spirv-cross on the path, since the shell command below has to
// succeed.
TEST_F(CustomShaders, OurPipelineRendersAsTheCommandLineCompilersDo) {
  std::vector<std::byte> input(8 * 8 * 4);
  // There are 256 bytes and 13 is odd, so each byte value occurs exactly once, in the alpha
  // channel too.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = std::byte(i * 13 % 256);
  for (std::size_t n = 0; n < corpus.size(); ++n) {
    const std::string name = "shader" + std::to_string(n);
    const std::array<config::Path, 1> paths{file(name + ".glsl", corpus[n])};
    const OpenGL::Shaders ours = shaders(paths);
    ASSERT_TRUE(ours.hasCustomShaders()) << name;

    // The same text that compile expects: the prelude, two newlines and the shader.
    const std::string source(
        file(name + ".frag", std::string(shadertoy::prelude()) + "\n\n" + std::string(corpus[n])).path);
    const std::string spirv = directory_ / (name + ".spv"), glsl = directory_ / (name + ".out.glsl");
    // The && keeps spirv-cross from running on a missing or stale module when the first tool
    // fails. The quotes keep paths with spaces whole.
    const std::string compile = "glslangValidator -V --target-env vulkan1.2 -S frag -o '" + spirv + "' '" + source +
                                "' >/dev/null && spirv-cross --version 430 --no-es '" + spirv + "' --output '" +
                                glsl + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    const std::string text = readFile(glsl);
    EXPECT_THAT(text, Not(HasSubstr("origin_upper_left"))) << name;
    const std::array<OpenGL::ShaderFunction, 1> theirs_function{{{"main", GL_FRAGMENT_SHADER, text}}};
    const std::string defines = builtinDefines({}, false);
    // The vertex stage is the renderer's own full_screen_vertex, so only the fragment function
    // comes from the tools.
    Result<OpenGL::Pipeline> theirs = OpenGL::initPipeline(gl(), {.vertex_function = "full_screen_vertex",
                                                                  .fragment_function = "main",
                                                                  .vertex_library = builtinShaders(),
                                                                  .fragment_library = theirs_function,
                                                                  .vertex_layout = std::nullopt,
                                                                  .color_attachment = {OpenGL::PixelFormat::bgra8_unorm, false},
                                                                  .vertex_defines = defines});
    ASSERT_TRUE(theirs) << name;
    Result<OwnedArray<OpenGL::Pipeline>> theirs_set = OwnedArray<OpenGL::Pipeline>::make(heapAllocator(), 1);
    ASSERT_TRUE(theirs_set);
    theirs_set->append(std::move(*theirs));
    // Built without custom shaders and then given the tools' pipeline as its only post-process
    // step, so that run() treats both sets alike.
    OpenGL::Shaders oracle = shaders({});
    oracle.post_pipelines = std::move(*theirs_set);

    const std::vector<std::uint8_t> picture = run(ours, 8, 8, input);
    EXPECT_EQ(picture, run(oracle, 8, 8, input)) << name;
    // Two pictures that are both blank would also be equal, so at least two different byte values
    // are required.
    EXPECT_NE(std::set<std::uint8_t>(picture.begin(), picture.end()).size(), 1U) << name << " drew one colour";
  }
}

TEST_F(CustomShaders, LinearBlendingMakesEveryPipelineDrawSrgb) {
  const std::array<config::Path, 1> paths{file("red.glsl", red)};
  for (const auto& [blending, format] : {std::pair{config::AlphaBlending::native, OpenGL::PixelFormat::bgra8_unorm},
                                        std::pair{config::AlphaBlending::linear, OpenGL::PixelFormat::bgra8_unorm_srgb}}) {
    // Calls init directly because the fixture's shaders() passes default options and could not
    // choose the blending.
    Result<OpenGL::Shaders> made = OpenGL::Shaders::init(gl(), {.blending = blending}, paths, heapAllocator());
    ASSERT_TRUE(made);
    // Covers the five built-in pipelines and the custom one: they should share one attachment
    // format, as a single pipeline left without sRGB would write its colours unencoded under
    // linear blending.
    for (const OpenGL::Pipeline* pipeline : {&made->bg_color, &made->cell_bg, &made->cell_text, &made->image,
                                             &made->bg_image, &made->post_pipelines.items()[0]}) {
      EXPECT_EQ(pipeline->color_attachment.pixel_format, format);
    }
  }
}

}  // namespace
}  // namespace nimbrel::renderer
