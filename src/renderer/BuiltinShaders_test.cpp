// The built-in pipelines drawn on a headless context and read back.
#include "renderer/BuiltinShaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "renderer/BackgroundClear.h"
#include "renderer/CellBg.h"
#include "renderer/CellText.h"
#include "renderer/RenderPass.h"
#include "renderer/Shaders.h"
#include "renderer/TestGpu.h"
#include "renderer/Uniforms.h"
#include "support/LogCapture.h"

namespace nimbrel::renderer {
namespace {

using OpenGL::Buffer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A grid of `columns` × `rows` cells of `cell_width` × `cell_height` pixels
// without padding, on a target of exactly its size.
Uniforms gridUniforms(std::uint16_t columns, std::uint16_t rows, float cell_width, float cell_height) {
  Uniforms uniforms;
  const float width = columns * cell_width, height = rows * cell_height;
  uniforms.projection_matrix = orthoProjection(0, width, 0, height);
  uniforms.screen_size = {width, height};
  uniforms.cell_size = {cell_width, cell_height};
  uniforms.grid_size = {columns, rows};
  return uniforms;
}

class BuiltinShaders : public testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const nimbrel::testing::LogCapture log;
    Result<OpenGL::Shaders> made = OpenGL::Shaders::init(gl(), config::AlphaBlending::native, false, {}, heapAllocator());
    ASSERT_TRUE(made) << log.standardError();
    shaders_.emplace(std::move(*made));
  }

  OpenGL::Target target(std::uint32_t width, std::uint32_t height) {
    Result<OpenGL::Target> made = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm, width, height);
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  const OpenGL::Shaders& shaders() { return *shaders_; }

 private:
  std::optional<OpenGL::Shaders> shaders_;
};

TEST_F(BuiltinShaders, AClearedTargetReadsBackItsColour) {
  const OpenGL::Target drawn = target(3, 2);
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {1, 0, 0.2, 1}});
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    EXPECT_THAT(std::vector<int>(rgba.begin() + at, rgba.begin() + at + 4), ElementsAre(255, 0, 51, 255));
  }
}

// The background pass's own pixels are the oracle, for every byte of every
// channel against a spread of opacities.
TEST_F(BuiltinShaders, ClearingToTheBackgroundClearColourGivesTheBytesTheBackgroundPassDraws) {
  Uniforms uniforms;
  OpenGL::Buffer uniform_buffer = buffer(uniforms);
  const OpenGL::Target drawn = target(4, 2);
  const OpenGL::Target cleared = target(4, 2);
  for (const int alpha : {255, 254, 200, 128, 127, 77, 3, 1, 0}) {
    for (int value = 0; value < 256; ++value) {
      uniforms.bg_color = {std::uint8_t(value), std::uint8_t(255 - value), std::uint8_t(value * 7 % 256),
                           std::uint8_t(alpha)};
      ASSERT_TRUE(OpenGL::writeBuffer(gl(), uniform_buffer, std::as_bytes(std::span(&uniforms, 1))));
      OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true});
      OpenGL::drawStep(
          gl(), {.pipeline = &shaders().bg_color, .uniforms = &uniform_buffer, .vertex_count = 3, .instance_count = 1});
      const std::optional<std::array<double, 4>> clear = backgroundClearColor(uniforms);
      ASSERT_TRUE(clear);
      OpenGL::beginRenderPass(gl(), {.target = &cleared, .clear = true, .clear_color = *clear});
      ASSERT_EQ(pixels(drawn), pixels(cleared)) << "colour " << value << " alpha " << alpha;
    }
  }
}

TEST_F(BuiltinShaders, CellBackgroundsFillTheirCellsAndTransparentOnesShowTheWindowBackground) {
  // 3 × 2 cells of 3 × 2 pixels.
  Uniforms uniforms = gridUniforms(3, 2, 3, 2);
  uniforms.bg_color = {10, 20, 30, 255};
  const std::array<CellBg, 6> cells{{
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0},  //
      {0, 0, 255, 255}, {0, 0, 0, 0}, {200, 100, 50, 255},
  }};
  const Buffer uniform_buffer = buffer(uniforms);
  const Buffer cell_buffer = buffer(std::span<const CellBg>(cells));
  const OpenGL::Target drawn = target(9, 4);
  const std::array<const Buffer*, 1> buffers{&cell_buffer};
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {0, 0, 0, 0}});
  for (const OpenGL::Pipeline* pipeline : {&shaders().bg_color, &shaders().cell_bg}) {
    OpenGL::drawStep(gl(), {.pipeline = pipeline,
                            .uniforms = &uniform_buffer,
                            .buffers = buffers,
                            .vertex_count = 3,
                            .instance_count = 1});
  }
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  const std::vector<int> window{10, 20, 30, 255};
  EXPECT_EQ(testing::pixelAt(rgba, 9, 1, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 4, 1), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 7, 1), window);
  EXPECT_EQ(testing::pixelAt(rgba, 9, 1, 3), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 4, 3), window);
  EXPECT_EQ(testing::pixelAt(rgba, 9, 7, 3), (std::vector<int>{200, 100, 50, 255}));
}

TEST_F(BuiltinShaders, PaddingShowsTheEdgeCellsOnlyOnTheSidesThatExtend) {
  // One cell of 2 × 2 pixels with 1 pixel of padding all round.
  Uniforms uniforms = gridUniforms(1, 1, 2, 2);
  uniforms.projection_matrix = orthoProjection(-1, 3, -1, 3);
  uniforms.screen_size = {4, 4};
  uniforms.grid_padding = {1, 1, 1, 1};
  uniforms.padding_extend = Uniforms::extend_up | Uniforms::extend_right;
  const CellBg cell{255, 255, 255, 255};
  const Buffer uniform_buffer = buffer(uniforms);
  const Buffer cell_buffer = buffer(cell);
  const OpenGL::Target drawn = target(4, 4);
  const std::array<const Buffer*, 1> buffers{&cell_buffer};
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {0, 0, 0, 0}});
  OpenGL::drawStep(gl(), {.pipeline = &shaders().cell_bg,
                          .uniforms = &uniform_buffer,
                          .buffers = buffers,
                          .vertex_count = 3,
                          .instance_count = 1});
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  std::vector<int> alpha;
  for (std::size_t at = 3; at < rgba.size(); at += 4) alpha.push_back(rgba[at] / 255);
  EXPECT_THAT(alpha, ElementsAreArray({0, 1, 1, 1,  //
                                       0, 1, 1, 1,  //
                                       0, 1, 1, 1,  //
                                       0, 0, 0, 0}));
}

TEST_F(BuiltinShaders, AGlyphLandsOnTheRectangleItsBearingsGive) {
  // A 3 × 2 glyph at (1, 1) of an 8 × 8 grayscale atlas.
  std::vector<std::byte> atlas(8 * 8);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 4; ++x) atlas[y * 8 + x] = std::byte{255};
  }
  Result<OpenGL::Texture> atlas_texture = OpenGL::initTexture(gl(), OpenGL::PixelFormat::r8_unorm, 8, 8, atlas);
  ASSERT_TRUE(atlas_texture);
  // Cells of 4 × 6 pixels; the glyph in column 1 starts 1 pixel right of the
  // cell's left edge, its top 4 pixels above the cell's bottom.
  Uniforms uniforms = gridUniforms(3, 1, 4, 6);
  const CellText glyph{.glyph_pos = {1, 1},
                       .glyph_size = {3, 2},
                       .bearings = {1, 4},
                       .grid_pos = {1, 0},
                       .color = {255, 128, 0, 255}};
  const std::array<CellBg, 3> cells{};
  const Buffer uniform_buffer = buffer(uniforms);
  const Buffer glyph_buffer = buffer(glyph);
  const Buffer cell_buffer = buffer(std::span<const CellBg>(cells));
  const OpenGL::Target drawn = target(12, 6);
  const std::array<const Buffer*, 2> buffers{&glyph_buffer, &cell_buffer};
  const std::array<const OpenGL::Texture*, 1> textures{&*atlas_texture};
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {0, 0, 0, 0}});
  OpenGL::drawStep(gl(), {.pipeline = &shaders().cell_text,
                          .uniforms = &uniform_buffer,
                          .buffers = buffers,
                          .textures = textures,
                          .primitive = OpenGL::Primitive::triangle_strip,
                          .vertex_count = 4,
                          .instance_count = 1});
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  for (std::uint32_t y = 0; y < 6; ++y) {
    for (std::uint32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 2 && y < 4;
      const std::vector<int> expected = inside ? std::vector<int>{255, 128, 0, 255} : std::vector<int>{0, 0, 0, 0};
      EXPECT_EQ(testing::pixelAt(rgba, 12, x, y), expected) << x << ", " << y;
    }
  }
}

struct TextColorCase {
  const char* what;
  CellText glyph;
  float min_contrast;
  std::vector<int> expected;
};

// One full-cell glyph in colour (90, 90, 90) over a cell of (60, 60, 60),
// with a block cursor of colour (10, 200, 30) on the cell.
TEST_F(BuiltinShaders, TextColourFollowsTheCursorAndTheMinimumContrast) {
  const std::array<std::byte, 4> atlas{std::byte{255}, std::byte{255}, std::byte{255}, std::byte{255}};
  Result<OpenGL::Texture> atlas_texture = OpenGL::initTexture(gl(), OpenGL::PixelFormat::r8_unorm, 2, 2, atlas);
  ASSERT_TRUE(atlas_texture);
  const CellText plain{.glyph_size = {2, 2}, .bearings = {0, 2}, .color = {90, 90, 90, 255}};
  CellText cursor_glyph = plain;
  cursor_glyph.bools = CellText::is_cursor_glyph;
  CellText exempt = plain;
  exempt.bools = CellText::no_min_contrast;
  const TextColorCase cases[] = {
      {"text under the block cursor takes the cursor colour", plain, 1, {10, 200, 30, 255}},
      {"the cursor glyph keeps its own colour", cursor_glyph, 1, {90, 90, 90, 255}},
      {"too little contrast turns the text white on a dark cell", plain, 3, {255, 255, 255, 255}},
      {"a glyph exempt from the minimum keeps its colour", exempt, 3, {90, 90, 90, 255}},
  };
  for (const TextColorCase& c : cases) {
    Uniforms uniforms = gridUniforms(1, 1, 2, 2);
    uniforms.min_contrast = c.min_contrast;
    if (c.min_contrast <= 1) {
      uniforms.cursor_pos = {0, 0};
      uniforms.cursor_color = {10, 200, 30, 255};
    }
    const CellBg cell{60, 60, 60, 255};
    const Buffer uniform_buffer = buffer(uniforms);
    const Buffer glyph_buffer = buffer(c.glyph);
    const Buffer cell_buffer = buffer(cell);
    const OpenGL::Target drawn = target(2, 2);
    const std::array<const Buffer*, 2> buffers{&glyph_buffer, &cell_buffer};
    const std::array<const OpenGL::Texture*, 1> textures{&*atlas_texture};
    OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true});
    OpenGL::drawStep(gl(), {.pipeline = &shaders().cell_text,
                            .uniforms = &uniform_buffer,
                            .buffers = buffers,
                            .textures = textures,
                            .primitive = OpenGL::Primitive::triangle_strip,
                            .vertex_count = 4,
                            .instance_count = 1});
    EXPECT_EQ(testing::pixelAt(pixels(drawn), 2, 1, 1), c.expected) << c.what;
  }
}

// Linear blending draws linear colour into an sRGB target, which encodes it
// back: the stored bytes are the cell's own.
TEST_F(BuiltinShaders, LinearBlendingStoresTheSameColourInAnSrgbTarget) {
  Uniforms uniforms = gridUniforms(1, 1, 2, 2);
  uniforms.use_linear_blending = true;
  const CellBg cell{200, 100, 50, 255};
  const Buffer uniform_buffer = buffer(uniforms);
  const Buffer cell_buffer = buffer(cell);
  Result<OpenGL::Target> drawn = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm_srgb, 2, 2);
  ASSERT_TRUE(drawn);
  const std::array<const Buffer*, 1> buffers{&cell_buffer};
  OpenGL::beginRenderPass(gl(), {.target = &*drawn, .clear = true});
  OpenGL::drawStep(gl(), {.pipeline = &shaders().cell_bg,
                          .uniforms = &uniform_buffer,
                          .buffers = buffers,
                          .vertex_count = 3,
                          .instance_count = 1});
  const std::vector<int> stored = testing::pixelAt(pixels(*drawn), 2, 0, 0);
  const std::vector<int> expected{200, 100, 50, 255};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(stored[i], expected[i], 1) << i;
}

}  // namespace
}  // namespace nimbrel::renderer
