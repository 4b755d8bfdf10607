/*
 * Checks applyScreenSize against a table of screens, from an exact fit to padding wider than the
 * screen. Each case compares the grid padding and the sizes directly, then sends two opposite
 * screen corners through the projection and expects them at the corners of clip space.
 */
#include "renderer/generic/ScreenUniforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace nimbrel::renderer::generic {
namespace {

// Where the projection puts grid pixel (x, y), in clip space.
std::array<float, 2> project(const Uniforms& uniforms, float x, float y) {
  // The matrix is stored by columns: x takes its factors from m[0], m[1] and m[3], and the
  // translation sits in m[12] and m[13]. The grid lies at z = 0, so the third column drops out.
  const auto& m = uniforms.projection_matrix;
  const float w = m[3] * x + m[7] * y + m[15];
  return {(m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w};
}

TEST(ScreenUniforms, TheScreenEdgesMeetTheClipEdgesAndTheLeftOverRoomPadsRightAndBottom) {
  struct Case {
    const char* name;
    ScreenSize size;
    std::uint16_t columns, rows;
    // Top, right, bottom, left, as in the uniform; the sizes below name their paddings in another
    // order.
    std::array<float, 4> grid_padding;
  };
  // In the last case the paddings add up to 16 on a 10 pixel screen, so nothing is left over and
  // each side keeps its 8.
  const std::array cases{
      Case{"cells fill the screen", {.screen_width = 40, .screen_height = 30, .cell_width = 10, .cell_height = 15}, 4, 2,
           {0, 0, 0, 0}},
      Case{"padding and room left over",
           {.screen_width = 107, .screen_height = 64, .cell_width = 10, .cell_height = 15, .padding_top = 2,
            .padding_bottom = 4, .padding_right = 3, .padding_left = 1},
           10, 3, {2, 3 + 3, 4 + 13, 1}},
      Case{"padding wider than the screen",
           {.screen_width = 10, .screen_height = 10, .cell_width = 10, .cell_height = 15, .padding_top = 8,
            .padding_bottom = 8, .padding_right = 8, .padding_left = 8},
           1, 1, {8, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Uniforms uniforms;
    applyScreenSize(uniforms, c.size, c.columns, c.rows);
    EXPECT_EQ(uniforms.grid_padding, c.grid_padding);
    EXPECT_EQ(uniforms.screen_size, (std::array{float(c.size.screen_width), float(c.size.screen_height)}));
    EXPECT_EQ(uniforms.cell_size, (std::array{float(c.size.cell_width), float(c.size.cell_height)}));
    // The grid's top-left corner is pixel (0, 0); the screen's corners are
    // the padding away from it, the inner size never below 0.
    const float inner_width =
        std::max<float>(0, float(c.size.screen_width) - float(c.size.padding_left + c.size.padding_right));
    const float inner_height =
        std::max<float>(0, float(c.size.screen_height) - float(c.size.padding_top + c.size.padding_bottom));
    const auto top_left = project(uniforms, -float(c.size.padding_left), -float(c.size.padding_top));
    const auto bottom_right = project(uniforms, inner_width + float(c.size.padding_right),
                                      inner_height + float(c.size.padding_bottom));
    // The top edge is at -1 and the bottom at 1, so clip y grows downwards with the rows; a
    // projection flipped the other way fails here.
    EXPECT_FLOAT_EQ(top_left[0], -1);
    EXPECT_FLOAT_EQ(top_left[1], -1);
    EXPECT_FLOAT_EQ(bottom_right[0], 1);
    EXPECT_FLOAT_EQ(bottom_right[1], 1);
  }
}

}  // namespace
}  // namespace nimbrel::renderer::generic
