/*
 * Holds the GLSL text of the built-in pipelines and the defines that fix their variant. Each
 * function is its own body behind a common prefix with the uniform block and colour helpers,
 * joined at compile time and listed by name and stage in one table. The prefix uses names such as
 * DISPLAY_P3 that only builtinDefines supplies, so the two must agree. Vertex functions compute
 * their corners from gl_VertexID, and fragment functions write premultiplied colour.
 */
#include "renderer/BuiltinShaders.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

namespace nimbrel::renderer {
namespace {

// What every built-in function starts with: the Uniforms block and the
// colour helpers.
constexpr char common[] = R"glsl(#version 430 core

layout(binding = 1, std140) uniform Uniforms {
  mat4 projection_matrix;
  vec2 screen_size;
  vec2 cell_size;
  uint grid_size_packed;
  vec4 grid_padding;  // top, right, bottom, left
  uint padding_extend_packed;
  float min_contrast;
  uint cursor_pos_packed;
  uint cursor_color_packed;
  uint bg_color_packed;
  uint flags_packed;  // cursor_wide, use_display_p3, use_linear_blending, use_linear_correction
};

uvec2 unpackPair(uint pair) { return uvec2(pair & 0xFFFFu, pair >> 16); }
bool flag(uint index) { return ((flags_packed >> (8u * index)) & 0xFFu) != 0u; }
bool cursorWide() { return flag(0u); }
// The colour flags are fixed for a shader set (its defines), so that a
// rasteriser that runs both sides of every branch never runs the ones not
// taken. They stay in the block, which keeps its layout.
bool useDisplayP3() { return DISPLAY_P3 != 0; }
bool useLinearBlending() { return LINEAR_BLENDING != 0; }
bool useLinearCorrection() { return LINEAR_CORRECTION != 0; }

vec3 linearize(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), greaterThan(c, vec3(0.04045)));
}
vec3 unlinearize(vec3 c) {
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, greaterThan(c, vec3(0.0031308)));
}
float luminance(vec3 linear_color) { return dot(linear_color, vec3(0.2126, 0.7152, 0.0722)); }

// From linear Display P3 to linear sRGB (columns).
const mat3 p3_to_srgb = mat3(1.2249401, -0.0420569, -0.0196376,
                             -0.2249404, 1.0420571, -0.0786361,
                             0.0, 0.0, 1.0982735);

// An sRGB (or, with use_display_p3, Display P3) colour, not premultiplied,
// as the target wants it: premultiplied, linear when blending is linear.
vec4 loadColor(vec4 color) {
  vec3 rgb = color.rgb;
  if (useDisplayP3()) {
    rgb = clamp(p3_to_srgb * linearize(rgb), 0.0, 1.0);
    if (!useLinearBlending()) rgb = unlinearize(rgb);
  } else if (useLinearBlending()) {
    rgb = linearize(rgb);
  }
  return vec4(rgb * color.a, color.a);
}
)glsl";

// `common` followed by `body`, as one NUL-terminated text.
template <std::size_t Body>
constexpr std::array<char, sizeof(common) + Body - 1> withCommon(const char (&body)[Body]) {
  // Both sizes count a closing NUL and one is dropped: texts of 2 and 1 characters take 3 + 2 - 1
  // = 4 places.
  std::array<char, sizeof(common) + Body - 1> text{};
  std::copy(std::begin(common), std::end(common) - 1, text.begin());
  // The body starts where the prefix's NUL would have been and brings its own.
  std::copy(std::begin(body), std::end(body), text.begin() + sizeof(common) - 1);
  return text;
}

// Vertices 0, 1 and 2 give the corners (0,0), (2,0) and (0,2), in clip space (-1,-1), (3,-1) and
// (-1,3). The target is the part of that triangle inside -1 to 1, so it is covered without a
// diagonal seam or a vertex buffer.
constexpr auto full_screen_vertex = withCommon(R"glsl(
// One triangle covering the whole target.
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)glsl");

// With neither colour flag set, loadColor only multiplies by alpha. backgroundClearColor computes
// that same product on the CPU, so the two must change together.
constexpr auto bg_color_fragment = withCommon(R"glsl(
layout(location = 0) out vec4 out_color;
void main() { out_color = loadColor(unpackUnorm4x8(bg_color_packed)); }
)glsl");

// One rectangle per run of a row's cells of one colour; the edge runs
// reach into the padding on the sides that extend.
constexpr auto cell_bg_vertex = withCommon(R"glsl(
layout(location = 0) in uvec2 columns;  // first, end
layout(location = 1) in uvec2 row_color;

layout(location = 0) flat out vec4 out_color;

void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  uvec2 grid = unpackPair(grid_size_packed);
  uint row = row_color.x;
  uint extend = padding_extend_packed & 0xFFu;
  vec2 low = cell_size * vec2(uvec2(columns.x, row));
  vec2 high = cell_size * vec2(uvec2(columns.y, row + 1u));
  if (columns.x == 0u && (extend & 1u) != 0u) low.x = -grid_padding.w;
  if (columns.y == grid.x && (extend & 2u) != 0u) high.x = cell_size.x * float(grid.x) + grid_padding.y;
  if (row == 0u && (extend & 4u) != 0u) low.y = -grid_padding.x;
  if (row + 1u == grid.y && (extend & 8u) != 0u) high.y = cell_size.y * float(grid.y) + grid_padding.z;
  gl_Position = projection_matrix * vec4(mix(low, high, corner), 0.0, 1.0);
  out_color = unpackUnorm4x8(row_color.y);
}
)glsl");

// The run's colour arrives flat and not premultiplied; loadColor turns one with alpha 0 into four
// zeros.
constexpr auto cell_bg_fragment = withCommon(R"glsl(
layout(location = 0) flat in vec4 in_color;
layout(location = 0) out vec4 out_color;

void main() { out_color = loadColor(in_color); }
)glsl");

// Places one glyph and settles its colour. The bounds test guards the read of cell_bgs, and a cell
// with alpha 0 counts as having the window background. The cursor colour is set before the
// contrast test, so it too can be raised; bit 1 of bools (value 2) keeps a glyph out of the first
// step, bit 0 out of the second. A colour below min_contrast becomes white or black, whichever
// stands out more from the background. Both steps leave alpha alone.
constexpr auto cell_text_vertex = withCommon(R"glsl(
layout(location = 0) in uvec2 glyph_pos;
layout(location = 1) in uvec2 glyph_size;
layout(location = 2) in ivec2 bearings;
layout(location = 3) in uvec2 grid_pos;
layout(location = 4) in uvec4 color;
layout(location = 5) in uint atlas;
layout(location = 6) in uint bools;
layout(binding = 2, std430) readonly buffer CellBgs { uint cell_bgs[]; };

layout(location = 0) flat out uint out_atlas;
layout(location = 1) flat out vec4 out_color;
layout(location = 2) flat out vec4 out_bg;
layout(location = 3) out vec2 out_atlas_pos;

float contrastRatio(vec3 a, vec3 b) {
  float la = luminance(linearize(a)) + 0.05;
  float lb = luminance(linearize(b)) + 0.05;
  return max(la, lb) / min(la, lb);
}

void main() {
  // A triangle strip over the glyph's rectangle.
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  vec2 size = vec2(glyph_size);
  // The vertical bearing counts up from the cell's bottom edge.
  vec2 origin = cell_size * vec2(grid_pos) + vec2(float(bearings.x), cell_size.y - float(bearings.y));
  gl_Position = projection_matrix * vec4(origin + size * corner, 0.0, 1.0);
  out_atlas_pos = vec2(glyph_pos) + size * corner;
  out_atlas = atlas;

  uvec2 grid = unpackPair(grid_size_packed);
  vec4 bg = unpackUnorm4x8(bg_color_packed);
  if (grid_pos.x < grid.x && grid_pos.y < grid.y) {
    vec4 cell_bg = unpackUnorm4x8(cell_bgs[grid_pos.y * grid.x + grid_pos.x]);
    if (cell_bg.a > 0.0) bg = cell_bg;
  }
  out_bg = bg;

  vec4 fg = vec4(color) / 255.0;
  uvec2 cursor = unpackPair(cursor_pos_packed);
  bool under_cursor = grid_pos.y == cursor.y &&
                      (grid_pos.x == cursor.x || (cursorWide() && grid_pos.x == cursor.x + 1u));
  if ((bools & 2u) == 0u && under_cursor) fg.rgb = unpackUnorm4x8(cursor_color_packed).rgb;
  if (MIN_CONTRAST != 0 && min_contrast > 1.0 && (bools & 1u) == 0u && contrastRatio(fg.rgb, bg.rgb) < min_contrast) {
    fg.rgb = contrastRatio(vec3(1.0), bg.rgb) > contrastRatio(vec3(0.0), bg.rgb) ? vec3(1.0) : vec3(0.0);
  }
  out_color = fg;
}
)glsl");

// Grayscale glyphs scale the text colour by their coverage, while colour glyphs bring their own
// colour and take only the alpha. texelFetch reads single texels, so neighbours in the atlas do
// not bleed in. In correctedCoverage, white on black at 0.5 gives linearize(0.5), about 0.21;
// nearly equal luminances return early because their difference is the divisor. A colour glyph is
// divided by its alpha before unlinearize, as the curve holds for plain colours, and the test for
// alpha above 0 avoids dividing by zero.
constexpr auto cell_text_fragment = withCommon(R"glsl(
layout(binding = 0) uniform sampler2D atlas_grayscale;
layout(binding = 1) uniform sampler2D atlas_color;

layout(location = 0) flat in uint in_atlas;
layout(location = 1) flat in vec4 in_color;
layout(location = 2) flat in vec4 in_bg;
layout(location = 3) in vec2 in_atlas_pos;
layout(location = 0) out vec4 out_color;

// Linear blending thins light text on dark and thickens dark text on light;
// the corrected coverage gives the luminance that blending sRGB values would.
float correctedCoverage(float coverage) {
  float fg = luminance(linearize(in_color.rgb));
  float bg = luminance(linearize(in_bg.rgb));
  if (abs(fg - bg) < 0.001) return coverage;
  float blended = mix(unlinearize(vec3(bg)).x, unlinearize(vec3(fg)).x, coverage);
  return clamp((linearize(vec3(blended)).x - bg) / (fg - bg), 0.0, 1.0);
}

void main() {
  ivec2 texel = ivec2(floor(in_atlas_pos));
  if (GRAYSCALE_ONLY != 0 || in_atlas == 0u) {
    float coverage = texelFetch(atlas_grayscale, texel, 0).r;
    if (useLinearBlending() && useLinearCorrection()) coverage = correctedCoverage(coverage);
    out_color = loadColor(in_color) * coverage;
  } else {
    // Premultiplied, and decoded to linear by the sRGB texture.
    vec4 glyph = texelFetch(atlas_color, texel, 0);
    if (!useLinearBlending() && glyph.a > 0.0) glyph.rgb = unlinearize(glyph.rgb / glyph.a) * glyph.a;
    out_color = glyph * in_color.a;
  }
}
)glsl");

// The position is in pixels: cells of 10 by 20, grid_pos (2,1) and cell_offset (3,4) put the top
// left corner at (23,24). source_rect is in texels, so it is divided by the texture's size, and
// the image is stretched when dest_size differs from the source size.
constexpr auto image_vertex = withCommon(R"glsl(
layout(location = 0) in vec2 grid_pos;
layout(location = 1) in vec2 cell_offset;
layout(location = 2) in vec4 source_rect;
layout(location = 3) in vec2 dest_size;
layout(binding = 0) uniform sampler2D image;

layout(location = 0) out vec2 out_tex_coord;

void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
  vec2 position = cell_size * grid_pos + cell_offset + dest_size * corner;
  gl_Position = projection_matrix * vec4(position, 0.0, 1.0);
  out_tex_coord = (source_rect.xy + source_rect.zw * corner) / vec2(textureSize(image, 0));
}
)glsl");

// Images are sRGB textures of colours that are not premultiplied.
constexpr auto image_fragment = withCommon(R"glsl(
layout(binding = 0) uniform sampler2D image;
layout(location = 0) in vec2 in_tex_coord;
layout(location = 0) out vec4 out_color;

void main() {
  vec4 texel = texture(image, in_tex_coord);
  vec3 rgb = useLinearBlending() ? texel.rgb : unlinearize(texel.rgb);
  out_color = vec4(rgb * texel.a, texel.a);
}
)glsl");

// Covers the target with the same triangle as full_screen_vertex, and hands the record on flat, so
// that each pixel sees the exact info bits. Where the image lies is worked out in the fragment
// function, which also has to paint the background around it.
constexpr auto bg_image_vertex = withCommon(R"glsl(
layout(location = 0) in float opacity;
layout(location = 1) in uint info;

layout(location = 0) flat out float out_opacity;
layout(location = 1) flat out uint out_info;

void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
  out_opacity = opacity;
  out_info = info;
}
)glsl");

// info: bits 0-3 the position (row-major over top, center, bottom × left,
// center, right), bits 4-5 the fit (contain, cover, stretch, none), bit 6
// repeat. The window background shows where the image does not reach.
constexpr auto bg_image_fragment = withCommon(R"glsl(
layout(binding = 0) uniform sampler2D image;
layout(location = 0) flat in float in_opacity;
layout(location = 1) flat in uint in_info;
layout(location = 0) out vec4 out_color;

void main() {
  vec2 image_size = vec2(textureSize(image, 0));
  vec2 fill = screen_size / image_size;
  uint fit = (in_info >> 4) & 3u;
  vec2 scale = fit == 0u ? vec2(min(fill.x, fill.y))
             : fit == 1u ? vec2(max(fill.x, fill.y))
             : fit == 2u ? fill
             : vec2(1.0);
  vec2 size = image_size * scale;
  uint position = min(in_info & 0xFu, 8u);
  vec2 origin = (screen_size - size) * 0.5 * vec2(position % 3u, position / 3u);
  vec2 uv = (gl_FragCoord.xy - origin) / size;

  vec4 background = loadColor(unpackUnorm4x8(bg_color_packed));
  bool repeat = (in_info & 0x40u) != 0u;
  if (repeat) uv = fract(uv);
  if (!repeat && (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))))) {
    out_color = background;
    return;
  }
  vec4 texel = texture(image, uv);
  vec3 rgb = useLinearBlending() ? texel.rgb : unlinearize(texel.rgb);
  float alpha = texel.a * in_opacity;
  out_color = vec4(rgb * alpha, alpha) + background * (1.0 - alpha);
}
)glsl");

// Leaves out the closing NUL. The view points into the array, so it must be given one with static
// storage, like those above.
constexpr std::string_view text(const auto& source) { return {source.data(), source.size() - 1}; }

// The count is part of the type: an extra entry does not compile, but a missing one would leave an
// empty function at the end.
constexpr std::array<OpenGL::ShaderFunction, 10> functions{{
    {"full_screen_vertex", GL_VERTEX_SHADER, text(full_screen_vertex)},
    {"bg_color_fragment", GL_FRAGMENT_SHADER, text(bg_color_fragment)},
    {"cell_bg_vertex", GL_VERTEX_SHADER, text(cell_bg_vertex)},
    {"cell_bg_fragment", GL_FRAGMENT_SHADER, text(cell_bg_fragment)},
    {"cell_text_vertex", GL_VERTEX_SHADER, text(cell_text_vertex)},
    {"cell_text_fragment", GL_FRAGMENT_SHADER, text(cell_text_fragment)},
    {"image_vertex", GL_VERTEX_SHADER, text(image_vertex)},
    {"image_fragment", GL_FRAGMENT_SHADER, text(image_fragment)},
    {"bg_image_vertex", GL_VERTEX_SHADER, text(bg_image_vertex)},
    {"bg_image_fragment", GL_FRAGMENT_SHADER, text(bg_image_fragment)},
}};

}  // namespace

OpenGL::ShaderLibrary builtinShaders() noexcept { return functions; }

// These lines must stand before the first function that uses them but after #version, which GLSL
// wants first. Both linear modes set LINEAR_BLENDING, and only linear_corrected also sets
// LINEAR_CORRECTION; native sets neither.
std::string builtinDefines(const ShaderVariant& variant, bool grayscale_only) {
  // The d format prints a bool as 0 or 1, which the shaders compare with 0; the default would
  // print true or false. The arguments follow the order of the names.
  return fmt::format(
      "#define DISPLAY_P3 {:d}\n#define LINEAR_BLENDING {:d}\n#define LINEAR_CORRECTION {:d}\n"
      "#define MIN_CONTRAST {:d}\n#define GRAYSCALE_ONLY {:d}\n",
      variant.display_p3, variant.blending != config::AlphaBlending::native,
      variant.blending == config::AlphaBlending::linear_corrected, variant.min_contrast, grayscale_only);
}

}  // namespace nimbrel::renderer
