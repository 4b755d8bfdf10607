#include "renderer/Jpeg.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <csetjmp>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/log/Log.h"
#include "renderer/ImageLimits.h"

namespace nimbrel::renderer {
namespace {

using terminal::kitty::graphics::ByteBuffer;

constexpr Scope jpeg_scope = "wuffs_jpeg";

// libjpeg reports a failure by calling error_exit, which must not return.
// It jumps back to the setjmp of the function that called into libjpeg;
// those functions hold nothing with a destructor, so the jump leaves only
// libjpeg's C frames.
struct Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf escape{};
  bool created = false;
  bool out_of_memory = false;
  char message[JMSG_LENGTH_MAX]{};

  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

Decompressor& decompressorOf(j_common_ptr info) {
  return *static_cast<Decompressor*>(info->client_data);
}

[[noreturn]] void escape(j_common_ptr info) {
  Decompressor& self = decompressorOf(info);
  self.out_of_memory = info->err->msg_code == JERR_OUT_OF_MEMORY;
  info->err->format_message(info, self.message);
  std::longjmp(self.escape, 1);
}

// Warnings (level -1) mean damaged data, which is refused as an error;
// trace messages are dropped.
void onMessage(j_common_ptr info, int level) {
  if (level < 0) escape(info);
}

// Up to the header: the size and the RGBA output asked for.
bool readHeader(Decompressor& d, std::span<const std::uint8_t> jpeg) {
  d.info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = escape;
  d.errors.emit_message = onMessage;
  d.info.client_data = &d;
  if (setjmp(d.escape) != 0) return false;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d.info, TRUE);
  d.info.out_color_space = JCS_EXT_RGBA;
  return true;
}

// Every row, top first, into `pixels` of width × height × 4 bytes.
bool readRows(Decompressor& d, std::uint8_t* pixels) {
  if (setjmp(d.escape) != 0) return false;
  jpeg_start_decompress(&d.info);
  const std::size_t stride = std::size_t{d.info.output_width} * 4;
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = pixels + d.info.output_scanline * stride;
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

Error decodeError(const Decompressor& d) {
  if (d.out_of_memory) return Error::OutOfMemory;
  log(Level::warning, jpeg_scope, "decode err={}", d.message);
  return Error::WuffsError;
}

}  // namespace

Result<DecodedImage> decodeJpeg(Allocator& allocator, std::span<const std::uint8_t> jpeg, std::uint64_t max_bytes,
                                std::uint32_t max_texture_size) noexcept {
  Decompressor d;
  if (!readHeader(d, jpeg)) return fail(decodeError(d));
  const std::uint32_t width = d.info.image_width;
  const std::uint32_t height = d.info.image_height;
  TRY(checkTextureDimensions(jpeg_scope, width, height, max_texture_size));
  const std::uint64_t size = std::uint64_t{width} * height * 4;
  if (size > max_bytes) {
    log(Level::warning, jpeg_scope, "image size {} is larger than the maximum allowed ({})", size, max_bytes);
    return fail(Error::Overflow);
  }
  ByteBuffer pixels(allocator);
  TRY(pixels.reserve(size, size));
  if (!readRows(d, pixels.spare().data())) return fail(decodeError(d));
  pixels.commit(size);
  return DecodedImage{std::move(pixels), width, height};
}

}  // namespace nimbrel::renderer
