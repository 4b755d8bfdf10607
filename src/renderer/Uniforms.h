#pragma once

// The uniform block every built-in shader reads, 144 bytes. The shaders
// declare it std140 with the 16-bit pairs, the byte colours and the four
// flags as whole uints they unpack, so every field sits at the same offset
// on both sides.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::renderer {

struct alignas(16) Uniforms {
  // Bits of `padding_extend`: which paddings the edge cells' backgrounds fill.
  static constexpr std::uint8_t extend_left = 1U << 0;
  static constexpr std::uint8_t extend_right = 1U << 1;
  static constexpr std::uint8_t extend_up = 1U << 2;
  static constexpr std::uint8_t extend_down = 1U << 3;

  // Column-major, from grid pixels (0, 0 the top-left of the grid) to clip
  // space; see orthoProjection.
  std::array<float, 16> projection_matrix{};
  std::array<float, 2> screen_size{};
  std::array<float, 2> cell_size{};
  // Columns, rows.
  std::array<std::uint16_t, 2> grid_size{};
  // Top, right, bottom, left.
  alignas(16) std::array<float, 4> grid_padding{};
  std::uint8_t padding_extend = 0;
  float min_contrast = 0;
  // Column, row of the block cursor; 0xFFFF, 0xFFFF when there is none.
  std::array<std::uint16_t, 2> cursor_pos{0xFFFF, 0xFFFF};
  std::array<std::uint8_t, 4> cursor_color{};
  std::array<std::uint8_t, 4> bg_color{};
  bool cursor_wide = false;
  bool use_display_p3 = false;
  bool use_linear_blending = false;
  bool use_linear_correction = false;
};

static_assert(sizeof(Uniforms) == 144);
static_assert(offsetof(Uniforms, projection_matrix) == 0);
static_assert(offsetof(Uniforms, screen_size) == 64);
static_assert(offsetof(Uniforms, cell_size) == 72);
static_assert(offsetof(Uniforms, grid_size) == 80);
static_assert(offsetof(Uniforms, grid_padding) == 96);
static_assert(offsetof(Uniforms, padding_extend) == 112);
static_assert(offsetof(Uniforms, min_contrast) == 116);
static_assert(offsetof(Uniforms, cursor_pos) == 120);
static_assert(offsetof(Uniforms, cursor_color) == 124);
static_assert(offsetof(Uniforms, bg_color) == 128);
static_assert(offsetof(Uniforms, cursor_wide) == 132);
static_assert(offsetof(Uniforms, use_display_p3) == 133);
static_assert(offsetof(Uniforms, use_linear_blending) == 134);
static_assert(offsetof(Uniforms, use_linear_correction) == 135);

// The orthographic projection whose left, right, top and bottom edges are
// the given grid pixel coordinates. Top maps to clip y = -1, which OpenGL
// puts in memory row 0, so a target's row 0 is the grid's top row as the
// presentation and custom shaders expect.
std::array<float, 16> orthoProjection(float left, float right, float top, float bottom) noexcept;

}  // namespace nimbrel::renderer
