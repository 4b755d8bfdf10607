// The built-in pipelines drawn on a headless context and read back.
#include "renderer/BuiltinShaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "renderer/BackgroundClear.h"
#include "renderer/CellBg.h"
#include "renderer/CellBgRuns.h"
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
  // The projection puts pixel (0, 0) at the corner of the first cell. A test that adds padding
  // must replace projection_matrix and screen_size and set grid_padding itself, since none of them
  // follows from the grid alone.
  uniforms.projection_matrix = orthoProjection(0, width, 0, height);
  uniforms.screen_size = {width, height};
  uniforms.cell_size = {cell_width, cell_height};
  uniforms.grid_size = {columns, rows};
  return uniforms;
}

// Gives each test a GPU context from GpuTest and one set of pipelines compiled for the default
// ShaderVariant: native blending, no Display P3, no minimum contrast. Tests of another variant
// build their own Shaders.
class BuiltinShaders : public testing::GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that call, so it has to be
    // checked here before gl() is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Capturing starts before the shaders are compiled, so that whatever is logged while they are
    // built can be printed with the failed assertion.
    const nimbrel::testing::LogCapture log;
    Result<OpenGL::Shaders> made = OpenGL::Shaders::init(gl(), {}, {}, heapAllocator());
    ASSERT_TRUE(made) << log.standardError();
    shaders_.emplace(std::move(*made));
  }

  OpenGL::Target target(std::uint32_t width, std::uint32_t height) {
    Result<OpenGL::Target> made = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm, width, height);
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  const OpenGL::Shaders& shaders() { return *shaders_; }

  // The cell-background pass over `cells` (columns × rows), into the
  // target of the pass begun.
  void drawCellBackgrounds(const Buffer& uniforms, std::span<const CellBg> cells, std::uint16_t columns) {
    GrowableArray<CellBgRun> runs;
    ASSERT_TRUE(collectBgRuns(heapAllocator(), cells, columns, runs));
    // A grid with only transparent cells gives no runs. The draw is then skipped, and no empty
    // buffer is made.
    if (!runs.empty()) {
      const Buffer run_buffer = buffer(std::span<const CellBgRun>(runs.items()));
      const std::array<const Buffer*, 1> buffers{&run_buffer};
      // Every run is one instance, drawn as a four-vertex strip. A row of 80 equal cells therefore
      // costs one rectangle, not 80.
      OpenGL::drawStep(gl(), {.pipeline = &shaders().cell_bg, .uniforms = &uniforms, .buffers = buffers,
                              .primitive = OpenGL::Primitive::triangle_strip, .vertex_count = 4,
                              .instance_count = std::uint32_t(runs.size())});
    }
    // The array does not keep its allocator, so it is released with the same one that
    // collectBgRuns grew it from.
    runs.release(heapAllocator());
  }

 private:
  std::optional<OpenGL::Shaders> shaders_;
};

TEST_F(BuiltinShaders, AClearedTargetReadsBackItsColour) {
  const OpenGL::Target drawn = target(3, 2);
  // The blue component 0.2 is stored as 0.2 × 255 = 51, a whole number, so the comparison needs no
  // tolerance for rounding.
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {1, 0, 0.2, 1}});
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  for (std::size_t at = 0; at < rgba.size(); at += 4) {
    // The bytes are widened to int so that a mismatch prints numbers and not characters. Red comes
    // first here although the target's format is BGRA.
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
  // The opacities sit at both ends of the range and around its middle, where premultiplying and
  // rounding to a byte are most likely to disagree between the two paths.
  for (const int alpha : {255, 254, 200, 128, 127, 77, 3, 1, 0}) {
    for (int value = 0; value < 256; ++value) {
      // Each channel goes through all 256 bytes in a different order: rising, falling, and in
      // steps of 7, which reaches every byte because 7 is odd. For value 40 the colour is (40,
      // 215, 24), as 280 % 256 = 24.
      uniforms.bg_color = {std::uint8_t(value), std::uint8_t(255 - value), std::uint8_t(value * 7 % 256),
                           std::uint8_t(alpha)};
      // One buffer is rewritten for all 9 × 256 colours. It must be written before the draw, which
      // reads the colour from the buffer and not from the local struct.
      ASSERT_TRUE(OpenGL::writeBuffer(gl(), uniform_buffer, std::as_bytes(std::span(&uniforms, 1))));
      // Clearing first keeps the previous colour from remaining under a translucent one.
      OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true});
      OpenGL::drawStep(
          gl(), {.pipeline = &shaders().bg_color, .uniforms = &uniform_buffer, .vertex_count = 3, .instance_count = 1});
      const std::optional<std::array<double, 4>> clear = backgroundClearColor(uniforms);
      ASSERT_TRUE(clear);
      // This pass draws nothing: the clear alone has to give the bytes that the draw above gave.
      OpenGL::beginRenderPass(gl(), {.target = &cleared, .clear = true, .clear_color = *clear});
      // The bytes must match exactly, and the first mismatch ends the test, so one colour is
      // reported and not thousands.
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
  // The target starts transparent, so the window colour found later can only come from the
  // bg_color draw.
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {0, 0, 0, 0}});
  OpenGL::drawStep(gl(), {.pipeline = &shaders().bg_color,
                          .uniforms = &uniform_buffer,
                          .buffers = buffers,
                          .vertex_count = 3,
                          .instance_count = 1});
  // The cells go over the window background, so they must be drawn second. No two neighbours in a
  // row are equal, which makes four runs of one cell each; the two transparent cells give none.
  drawCellBackgrounds(uniform_buffer, cells, 3);
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  const std::vector<int> window{10, 20, 30, 255};
  // Each probe is the middle pixel column of its cell, x = 3 × column + 1, in the cell's lower
  // pixel row. The cell in column 2 of row 1 is thus read at (7, 3).
  EXPECT_EQ(testing::pixelAt(rgba, 9, 1, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 4, 1), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 7, 1), window);
  EXPECT_EQ(testing::pixelAt(rgba, 9, 1, 3), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(testing::pixelAt(rgba, 9, 4, 3), window);
  EXPECT_EQ(testing::pixelAt(rgba, 9, 7, 3), (std::vector<int>{200, 100, 50, 255}));
}

// A full-screen pass in which every pixel reads its cell: what the runs of
// the cell-background pipeline must draw, pixel for pixel.
constexpr char per_pixel_backgrounds[] = R"glsl(#version 430 core
layout(binding = 1, std140) uniform Uniforms {
  mat4 projection_matrix;
  vec2 screen_size;
  vec2 cell_size;
  uint grid_size_packed;
  vec4 grid_padding;
  uint padding_extend_packed;
  float min_contrast;
  uint cursor_pos_packed;
  uint cursor_color_packed;
  uint bg_color_packed;
  uint flags_packed;
};
layout(binding = 0, std430) readonly buffer CellBgs { uint cell_bgs[]; };
layout(location = 0) out vec4 out_color;

void main() {
  out_color = vec4(0.0);
  ivec2 grid = ivec2(grid_size_packed & 0xFFFFu, grid_size_packed >> 16);
  ivec2 cell = ivec2(floor((gl_FragCoord.xy - grid_padding.wx) / cell_size));
  uint extend = padding_extend_packed & 0xFFu;
  if (cell.x < 0) { if ((extend & 1u) == 0u) return; cell.x = 0; }
  if (cell.x >= grid.x) { if ((extend & 2u) == 0u) return; cell.x = grid.x - 1; }
  if (cell.y < 0) { if ((extend & 4u) == 0u) return; cell.y = 0; }
  if (cell.y >= grid.y) { if ((extend & 8u) == 0u) return; cell.y = grid.y - 1; }
  vec4 color = unpackUnorm4x8(cell_bgs[cell.y * grid.x + cell.x]);
  out_color = vec4(color.rgb * color.a, color.a);
}
)glsl";

TEST_F(BuiltinShaders, CellBackgroundRunsDrawWhatAPassOverEveryPixelDraws) {
  const std::string defines = builtinDefines({}, false);
  const std::array<OpenGL::ShaderFunction, 1> oracle_function{
      {{"per_pixel_backgrounds", GL_FRAGMENT_SHADER, per_pixel_backgrounds}}};
  // The oracle shares the built-in full-screen vertex function and the target format with the real
  // passes, but finds each pixel's cell by division, so it depends neither on collectBgRuns nor on
  // cell_bg_vertex.
  Result<OpenGL::Pipeline> oracle = OpenGL::initPipeline(
      gl(), {.vertex_function = "full_screen_vertex", .fragment_function = "per_pixel_backgrounds",
             .vertex_library = builtinShaders(), .fragment_library = oracle_function, .vertex_layout = std::nullopt,
             .color_attachment = {OpenGL::PixelFormat::bgra8_unorm, true}, .vertex_defines = defines});
  ASSERT_TRUE(oracle);
  // Few colours, so that runs form; translucent ones blend over the clear.
  const std::array<CellBg, 5> palette{{{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 200, 90, 255}, {30, 60, 250, 128}, {9, 9, 9, 1}}};
  // The seed is fixed, so every execution draws the same 60 grids and a failing round can be
  // repeated.
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t below) {
    // Unsigned arithmetic wraps at 32 bits, as the generator needs. The low 8 bits are dropped
    // because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 60; ++round) {
    const std::uint16_t columns = std::uint16_t(1 + next(7)), rows = std::uint16_t(1 + next(5));
    const float cell_width = float(1 + next(4)), cell_height = float(1 + next(4));
    // The order is top, right, bottom, left, as in grid_padding. A braced list is evaluated from
    // left to right, so the order of the random draws is fixed too.
    const std::array<float, 4> padding{float(next(4)), float(next(4)), float(next(4)), float(next(4))};
    const std::uint32_t width = std::uint32_t(padding[3] + columns * cell_width + padding[1]);
    const std::uint32_t height = std::uint32_t(padding[0] + rows * cell_height + padding[2]);
    Uniforms uniforms = gridUniforms(columns, rows, cell_width, cell_height);
    // The origin moves by the left and top padding. With 2 pixels on the left and a width of 12, x
    // runs from -2 to 10, and the grid's left edge falls on pixel 2.
    uniforms.projection_matrix =
        orthoProjection(-padding[3], float(width) - padding[3], -padding[0], float(height) - padding[0]);
    uniforms.screen_size = {float(width), float(height)};
    uniforms.grid_padding = {padding[0], padding[1], padding[2], padding[3]};
    // Four bits cover every combination of sides. In the oracle 1 is left, 2 right, 4 up and 8
    // down.
    uniforms.padding_extend = std::uint8_t(next(16));
    std::vector<CellBg> cells(std::size_t{columns} * rows);
    // About one cell in three repeats its predecessor, which makes longer runs. The first cell has
    // none to repeat. The predecessor of a row's first cell is the last cell of the row above, so
    // equal colours also meet across row ends, where a run must still stop.
    for (CellBg& cell : cells) cell = next(3) == 0 && &cell != cells.data() ? (&cell)[-1] : palette[next(5)];
    const Buffer uniform_buffer = buffer(uniforms);
    const Buffer cell_buffer = buffer(std::span<const CellBg>(cells));
    const OpenGL::Target ours = target(width, height);
    const OpenGL::Target theirs = target(width, height);
    // Both targets start from the same opaque colour, which no palette entry has, so undrawn
    // pixels stand out and translucent cells have something to blend with.
    OpenGL::beginRenderPass(gl(), {.target = &ours, .clear = true, .clear_color = {0.1, 0.2, 0.3, 1}});
    drawCellBackgrounds(uniform_buffer, cells, columns);
    OpenGL::beginRenderPass(gl(), {.target = &theirs, .clear = true, .clear_color = {0.1, 0.2, 0.3, 1}});
    const std::array<const Buffer*, 1> buffers{&cell_buffer};
    // Transparent cells and padding that does not extend come out as zero here, whereas the run
    // pass draws nothing there. Both must leave the clear colour.
    OpenGL::drawStep(gl(), {.pipeline = &*oracle, .uniforms = &uniform_buffer, .buffers = buffers,
                            .vertex_count = 3, .instance_count = 1});
    // The message gives the round and its geometry; the fixed seed supplies the cells and the
    // padding.
    ASSERT_EQ(pixels(ours), pixels(theirs)) << "round " << round << ": " << columns << "x" << rows << " cells of "
                                            << cell_width << "x" << cell_height << ", extend "
                                            << int(uniforms.padding_extend);
  }
}

TEST_F(BuiltinShaders, PaddingShowsTheEdgeCellsOnlyOnTheSidesThatExtend) {
  // One cell of 2 × 2 pixels with 1 pixel of padding all round.
  Uniforms uniforms = gridUniforms(1, 1, 2, 2);
  // The 2 × 2 cell covers pixels 1 and 2 in both directions of the 4 × 4 target, so coordinates
  // start at -1 and end at 3.
  uniforms.projection_matrix = orthoProjection(-1, 3, -1, 3);
  uniforms.screen_size = {4, 4};
  uniforms.grid_padding = {1, 1, 1, 1};
  uniforms.padding_extend = Uniforms::extend_up | Uniforms::extend_right;
  const CellBg cell{255, 255, 255, 255};
  const Buffer uniform_buffer = buffer(uniforms);
  const OpenGL::Target drawn = target(4, 4);
  OpenGL::beginRenderPass(gl(), {.target = &drawn, .clear = true, .clear_color = {0, 0, 0, 0}});
  drawCellBackgrounds(uniform_buffer, std::span(&cell, 1), 1);
  const std::vector<std::uint8_t> rgba = pixels(drawn);
  std::vector<int> alpha;
  // Index 3 is the first pixel's alpha. The integer division gives 1 only for 255, so a partly
  // covered pixel would count as 0.
  for (std::size_t at = 3; at < rgba.size(); at += 4) alpha.push_back(rgba[at] / 255);
  // The top row and right column are filled, along with the corner they share, which needs both
  // flags. The left column and bottom row stay clear.
  EXPECT_THAT(alpha, ElementsAreArray({0, 1, 1, 1,  //
                                       0, 1, 1, 1,  //
                                       0, 1, 1, 1,  //
                                       0, 0, 0, 0}));
}

TEST_F(BuiltinShaders, AGlyphLandsOnTheRectangleItsBearingsGive) {
  // A 3 × 2 glyph at (1, 1) of an 8 × 8 grayscale atlas.
  std::vector<std::byte> atlas(8 * 8);
  // The texels around the glyph stay 0, so sampling one texel off would leave a visible gap at an
  // edge of the rectangle.
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 4; ++x) atlas[y * 8 + x] = std::byte{255};
  }
  Result<OpenGL::Texture> atlas_texture = OpenGL::initTexture(gl(), OpenGL::PixelFormat::r8_unorm, 8, 8, atlas);
  ASSERT_TRUE(atlas_texture);
  // Cells of 4 × 6 pixels; the glyph in column 1 starts 1 pixel right of the
  // cell's left edge, its top 4 pixels above the cell's bottom.
  Uniforms uniforms = gridUniforms(3, 1, 4, 6);
  // Column 1 starts at x = 4, and the left bearing of 1 gives 5. The top is at 6 - 4 = 2. With a
  // size of 3 × 2 the glyph covers x 5 to 7 and y 2 to 3.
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
  // The glyph records come first and the cell backgrounds second; cell_text is given its buffers
  // in this order in both tests that draw it.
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
  // All 72 pixels are checked, because a glyph that is too large or displaced also shows outside
  // the expected rectangle.
  for (std::uint32_t y = 0; y < 6; ++y) {
    for (std::uint32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 2 && y < 4;
      const std::vector<int> expected = inside ? std::vector<int>{255, 128, 0, 255} : std::vector<int>{0, 0, 0, 0};
      EXPECT_EQ(testing::pixelAt(rgba, 12, x, y), expected) << x << ", " << y;
    }
  }
}

// One row of the table below. min_contrast does more than fill the uniform: it also decides
// whether the cursor is placed and which set of shaders draws the glyph.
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
  // The top bearing of 2 equals the cell height, so the glyph starts at the cell's top edge and
  // covers all four pixels.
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
  // The shaders of a configuration that enforces a minimum contrast.
  Result<OpenGL::Shaders> contrast = OpenGL::Shaders::init(gl(), {.min_contrast = true}, {}, heapAllocator());
  ASSERT_TRUE(contrast);
  for (const TextColorCase& c : cases) {
    // The uniforms are rebuilt for each case, so a cursor set for one does not carry over to the
    // next.
    Uniforms uniforms = gridUniforms(1, 1, 2, 2);
    uniforms.min_contrast = c.min_contrast;
    // Only the cases without a contrast minimum place the cursor. In the others its colour would
    // hide what the contrast rule did to the glyph.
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
    // The fixture's shaders are compiled without the contrast test and would ignore a minimum of
    // 3, so those cases need the other set.
    OpenGL::drawStep(gl(), {.pipeline = c.min_contrast > 1 ? &contrast->cell_text : &shaders().cell_text,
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
  // The flag is set to agree with the linear variant compiled below, so that the uniforms and the
  // shaders describe the same configuration.
  uniforms.use_linear_blending = true;
  const Buffer uniform_buffer = buffer(uniforms);
  // The run covers column 0 up to but not including column 1, in row 0, with red in the low byte.
  // It is written by hand, so collectBgRuns plays no part here.
  const CellBgRun run{0, 1, 0, 200u | 100u << 8 | 50u << 16 | 255u << 24};
  const Buffer run_buffer = buffer(run);
  Result<OpenGL::Shaders> linear = OpenGL::Shaders::init(gl(), {.blending = config::AlphaBlending::linear}, {}, heapAllocator());
  ASSERT_TRUE(linear);
  // The target() helper makes only bgra8_unorm targets, which would store the linear values
  // without encoding them.
  Result<OpenGL::Target> drawn = OpenGL::initTarget(gl(), OpenGL::PixelFormat::bgra8_unorm_srgb, 2, 2);
  ASSERT_TRUE(drawn);
  const std::array<const Buffer*, 1> buffers{&run_buffer};
  OpenGL::beginRenderPass(gl(), {.target = &*drawn, .clear = true});
  OpenGL::drawStep(gl(), {.pipeline = &linear->cell_bg,
                          .uniforms = &uniform_buffer,
                          .buffers = buffers,
                          .primitive = OpenGL::Primitive::triangle_strip,
                          .vertex_count = 4,
                          .instance_count = 1});
  const std::vector<int> stored = testing::pixelAt(pixels(*drawn), 2, 0, 0);
  const std::vector<int> expected{200, 100, 50, 255};
  // Decoding to linear and encoding again may round a byte to its neighbour, so a difference of 1
  // is accepted.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(stored[i], expected[i], 1) << i;
}

}  // namespace
}  // namespace nimbrel::renderer
