/*
 * Allocates textures and copies pixels into them, whole or by rectangle. Uploads meet in
 * uploadArea, which takes a bare pointer and checks no length, so replaceTexture and
 * syncAtlasTexture must measure the source first. Storage made by texStorage2D cannot be resized,
 * which is why an atlas that outgrows its texture gets a new one.
 */
#include "renderer/Texture.h"

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

namespace {

// Uploads `area` of the texture from `first`, its top-left pixel, with the
// area's rows `row_pixels` pixels apart.
Result<void> uploadArea(Gl& gl, const Texture& texture, const AtlasArea& area, std::uint32_t row_pixels,
                        const std::byte* first) noexcept {
  const GlPixelFormat gl_format = glPixelFormat(texture.format);
  gl.bindTexture(GL_TEXTURE_2D, texture.texture.name());
  // Rows are packed: a one-byte format's rows need not be 4-byte aligned.
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Makes OpenGL step a full source row between lines: an 8-pixel-wide area of a 512-pixel atlas
  // advances 512 pixels each time, not 8.
  gl.pixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(row_pixels));
  gl.texSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(area.x), static_cast<GLint>(area.y),
                   static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height), gl_format.upload_format,
                   gl_format.upload_type, first);
  // 0 means rows as wide as the upload itself; a stale length would skew later uploads that do not
  // set it.
  gl.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return checkError(gl);
}

}  // namespace

Result<Texture> initTexture(Gl& gl, PixelFormat format, std::uint32_t width, std::uint32_t height,
                            std::span<const std::byte> pixels) noexcept {
  const std::uint32_t bytes_per_pixel = bytesPerPixel(format);
  const GlPixelFormat gl_format = glPixelFormat(format);
  Texture made{.texture = platform::gpu::generate<platform::gpu::TextureName>(gl, &Gl::genTextures),
               .width = width,
               .height = height,
               .bytes_per_pixel = bytes_per_pixel,
               .format = format};
  gl.bindTexture(GL_TEXTURE_2D, made.texture.name());
  gl.texStorage2D(GL_TEXTURE_2D, 1, gl_format.internal_format, static_cast<GLsizei>(width),
                  static_cast<GLsizei>(height));
  // Stops before any upload into storage that could not be allocated.
  TRY(checkError(gl));
  if (!pixels.empty()) TRY(replaceTexture(gl, made, pixels));
  return made;
}

Result<void> replaceTexture(Gl& gl, const Texture& texture, std::span<const std::byte> pixels) noexcept {
  const std::size_t needed = std::size_t{texture.width} * texture.height * texture.bytes_per_pixel;
  if (pixels.size() < needed) return fail(reportError("pixel data shorter than its texture"));
  return uploadArea(gl, texture, {.width = texture.width, .height = texture.height}, texture.width, pixels.data());
}

Result<void> syncAtlasTexture(Gl& gl, const AtlasPixels& atlas, Texture& texture,
                              std::optional<AtlasArea> changed) noexcept {
  PixelFormat format = PixelFormat::r8_unorm;
  switch (atlas.format) {
    case AtlasFormat::grayscale:
      format = PixelFormat::r8_unorm;
      break;
    case AtlasFormat::bgra:
      format = PixelFormat::bgra8_unorm_srgb;
      break;
    case AtlasFormat::bgr:
      fatalInternalError("unsupported atlas format for Metal texture");
  }
  if (texture.width < atlas.size) {
    // If this fails, TRY returns before the assignment and the caller keeps its old texture. New
    // storage starts with undefined contents, so the changed area is dropped and the whole atlas
    // uploaded.
    texture = TRY(initTexture(gl, format, atlas.size, atlas.size));
    changed.reset();
  }
  const AtlasArea area = changed.value_or(AtlasArea{.width = atlas.size, .height = atlas.size});
  // Besides saving a call, this keeps `height - 1` below from wrapping when the height is 0.
  if (area.width == 0 || area.height == 0) return {};
  const std::size_t bytes_per_pixel = texture.bytes_per_pixel;
  // One past the last byte read; the last row counts just up to the area's right edge. For x 10, y
  // 20, 8 × 4 pixels in a 512-wide one-byte atlas: 23 × 512 + 18 = 11794.
  const std::size_t end =
      ((std::size_t{area.y} + area.height - 1) * atlas.size + area.x + area.width) * bytes_per_pixel;
  // The edges are tested apart from the length, because an area past the right edge could still
  // lie within the data and would take pixels from the next row.
  if (area.x + area.width > atlas.size || area.y + area.height > atlas.size || atlas.data.size() < end) {
    return fail(reportError("atlas area outside its pixels"));
  }
  // The area's top-left pixel: 20 × 512 + 10 = 10250 in the example above.
  return uploadArea(gl, texture, area, atlas.size,
                    atlas.data.data() + (std::size_t{area.y} * atlas.size + area.x) * bytes_per_pixel);
}

}  // namespace nimbrel::renderer::OpenGL
