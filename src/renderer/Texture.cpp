#include "renderer/Texture.h"

#include "renderer/GlError.h"

namespace nimbrel::renderer::OpenGL {

using platform::gpu::Gl;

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
  TRY(checkError(gl));
  if (!pixels.empty()) TRY(replaceTexture(gl, made, pixels));
  return made;
}

Result<void> replaceTexture(Gl& gl, const Texture& texture, std::span<const std::byte> pixels) noexcept {
  const std::size_t needed = std::size_t{texture.width} * texture.height * texture.bytes_per_pixel;
  if (pixels.size() < needed) return fail(reportError("pixel data shorter than its texture"));
  const GlPixelFormat gl_format = glPixelFormat(texture.format);
  gl.bindTexture(GL_TEXTURE_2D, texture.texture.name());
  // Rows are packed: a one-byte format's rows need not be 4-byte aligned.
  gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(texture.width),
                   static_cast<GLsizei>(texture.height), gl_format.upload_format, gl_format.upload_type,
                   pixels.data());
  return checkError(gl);
}

Result<void> syncAtlasTexture(Gl& gl, const AtlasPixels& atlas, Texture& texture) noexcept {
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
  if (texture.width < atlas.size) texture = TRY(initTexture(gl, format, atlas.size, atlas.size));
  return replaceTexture(gl, texture, atlas.data);
}

}  // namespace nimbrel::renderer::OpenGL
