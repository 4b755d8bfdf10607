/*
 * Maps pixel formats to what the renderer needs to know about them: bytes per pixel, the OpenGL
 * names for storage and upload, and which format a drawing target takes. The size comes from a
 * table of number ranges, so it also works for formats that PixelFormat does not list. The OpenGL
 * names come from a switch over the enumerators alone. Both lookups stop the process when nothing
 * matches.
 */
#include "renderer/PixelFormat.h"

#include <array>

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {
namespace {

// Both ends are included, so a single format has `first` equal to `last`.
struct SizeRange {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t bytes;
};

// Metal's uncompressed colour formats by their size.
constexpr auto sizes = std::to_array<SizeRange>({
    {1, 1, 1},       {10, 14, 1},     {30, 34, 1},     {253, 253, 1},  //
    {20, 20, 2},     {22, 25, 2},     {40, 43, 2},     {60, 60, 2},     {62, 65, 2}, {250, 250, 2},
    {53, 55, 4},     {70, 74, 4},     {80, 81, 4},     {90, 94, 4},     {252, 252, 4},
    {255, 255, 4},   {554, 555, 4},                                                  //
    {103, 105, 8},   {110, 110, 8},   {112, 115, 8},   {552, 553, 8},                //
    {123, 125, 16},
});

}  // namespace

// The ranges do not overlap, so their order does not affect the result: 71 falls in 70 to 74 and
// gives 4, while 21 lies between 20 and 22 and reaches the fatal error.
std::uint32_t bytesPerPixel(std::uint32_t format) noexcept {
  if (format == 0) fatalInternalError("invalid pixel format");
  for (const SizeRange& range : sizes) {
    if (format >= range.first && format <= range.last) return range.bytes;
  }
  fatalInternalError(
      "pixel format size unknown (unlikely that this format was actually used, could be memory corruption)");
}

GlPixelFormat glPixelFormat(PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::r8_unorm:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    case PixelFormat::rgba8_unorm_srgb:
      return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, true};
    case PixelFormat::bgra8_unorm:
      // GL_BGRA describes only the byte order of uploaded data; the texture itself is stored as
      // RGBA.
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::bgra8_unorm_srgb:
      return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, true};
  }
  fatalInternalError("invalid pixel format");
}

PixelFormat targetPixelFormat(config::AlphaBlending blending) noexcept {
  switch (blending) {
    case config::AlphaBlending::native:
      return PixelFormat::bgra8_unorm;
    case config::AlphaBlending::linear:
    case config::AlphaBlending::linear_corrected:
      return PixelFormat::bgra8_unorm_srgb;
  }
  // Reached only by a value that no case names; it falls back to the native format instead of
  // stopping.
  return PixelFormat::bgra8_unorm;
}

}  // namespace nimbrel::renderer::OpenGL
