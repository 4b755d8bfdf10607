/*
 * Turns a transmission command and any further chunks into a finished image. Starting copies the
 * command's fields and fills `buffer` from the payload or the named medium, and later chunks are
 * appended to the same buffer. Completion then inflates, decodes PNG, checks the size, stamps the
 * time and moves the buffer into the image. That order matters: the PNG decoder and the size check
 * need inflated bytes, and decoding sets the dimensions and format that the check goes by.
 */
#include "terminal/kitty/LoadingImage.h"

#include <time.h>

#include <cerrno>
#include <string_view>

#include "platform/Errno.h"
#include "platform/log/Log.h"
#include "terminal/kitty/Inflate.h"
#include "terminal/kitty/Media.h"
#include "terminal/kitty/Png.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope loading_scope = "kitty_gfx";

using Medium = Transmission::Medium;

// A view, not a copy: it may contain NUL bytes and is valid only as long as `bytes` is.
std::string_view textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Any failure of the PNG decoder but running out of memory means the data
// is no PNG it can decode.
Error pngError(Error error) { return error == Error::OutOfMemory ? error : Error::InvalidData; }

Result<void> checkDimensions(std::uint32_t width, std::uint32_t height) {
  // Zero is tested first, so 0 x 20'000 is DimensionsRequired and not DimensionsTooLarge. A side
  // of exactly 10'000 passes.
  if (width == 0 || height == 0) return fail(Error::DimensionsRequired);
  if (width > LoadingImage::max_dimension || height > LoadingImage::max_dimension)
    return fail(Error::DimensionsTooLarge);
  return {};
}

}  // namespace

bool MediaSet::accepts(Medium medium) const noexcept {
  switch (medium) {
    case Medium::direct:
      return true;
    case Medium::file:
      return file;
    case Medium::temporary_file:
      return temporary_file;
    case Medium::shared_memory:
      return shared_memory;
  }
  // Reached only by a value outside the enumerators above, which is refused.
  return false;
}

Result<LoadingImage> LoadingImage::init(Allocator& allocator, const Command& command, MediaSet accepted,
                                        const platform::Environment& environment) noexcept {
  const Transmission* const transmission = command.transmission();
  if (transmission == nullptr) return fail(Error::InvalidData);
  LoadingImage loading(allocator);
  loading.image.image_id = transmission->image_id;
  loading.image.image_number = transmission->image_number;
  loading.image.width = transmission->width;
  loading.image.height = transmission->height;
  loading.image.format = transmission->format;
  loading.image.compression = transmission->compression;
  if (std::holds_alternative<TransmitAndDisplay>(command.control)) loading.display = *command.display();
  loading.quiet = command.quiet;

  if (transmission->medium == Medium::direct) {
    // The payload goes through the same size limit as later chunks.
    TRY(loading.addData(command.data.bytes()));
    return loading;
  }
  // Tested before the name is used, so a medium that is switched off leaves its file or object
  // untouched.
  if (!accepted.accepts(transmission->medium)) return fail(Error::UnsupportedMedium);
  // The payload names the file or object, byte for byte.
  const std::string_view name = textOf(command.data.bytes());
  // System calls end a name at its first NUL, so "a\0b" would open "a", a different file.
  if (name.find('\0') != std::string_view::npos) {
    log(Level::warning, loading_scope, "failed to get absolute path: BadPathName");
    return fail(Error::InvalidData);
  }
  if (transmission->medium == Medium::shared_memory) {
    TRY(readSharedMemoryMedium(loading.buffer, name, *transmission, max_size));
  } else {
    TRY(readFileMedium(loading.buffer, name, *transmission, max_size, environment));
  }
  return loading;
}

Result<void> LoadingImage::addData(std::span<const std::uint8_t> bytes) noexcept {
  // Subtracting avoids the overflow that adding the sizes could cause. It relies on the buffer
  // never exceeding max_size, the limit passed wherever it is filled from outside.
  if (bytes.size() > max_size - buffer.size()) {
    log(Level::warning, loading_scope, "image data too large max_size={}", max_size);
    return fail(Error::InvalidData);
  }
  return buffer.append(bytes, max_size);
}

Result<Image> LoadingImage::complete(std::uint64_t storage_limit) noexcept {
  // Held in a local so that the buffers are released on every path, including the early returns
  // inside finish.
  Result<Image> result = finish(storage_limit);
  buffer.release();
  image.data.release();
  return result;
}

Result<Image> LoadingImage::finish(std::uint64_t storage_limit) noexcept {
  if (image.compression == Transmission::Compression::zlib_deflate) TRY(inflateData(storage_limit));
  if (image.format == Transmission::Format::png) TRY(decodePngData(storage_limit));
  TRY(checkSize());

  timespec now{};
  // The monotonic clock is unaffected by changes to the wall clock, so stamps stay in order.
  if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    log(Level::warning, loading_scope, "failed to get time: {}", platform::errorFromErrno(errno));
    return fail(Error::InternalError);
  }
  image.transmit_time = {now.tv_sec, now.tv_nsec};
  // Appending chunks can leave spare capacity, which the stored image would otherwise keep for its
  // whole life.
  TRY(buffer.shrinkToFit());
  image.data = std::move(buffer);
  return std::move(image);
}

std::optional<std::uint64_t> LoadingImage::declaredSize() const noexcept {
  // For PNG the command's dimensions do not count, as the real ones come from the PNG itself.
  if (image.format == Transmission::Format::png || !checkDimensions(image.width, image.height)) return std::nullopt;
  // At 4 bytes a pixel the largest image takes 10'000 x 10'000 x 4 = 400'000'000 bytes, which is
  // still below max_size.
  return std::uint64_t(image.width) * image.height * bytesPerPixel(image.format);
}

Result<void> LoadingImage::inflateData(std::uint64_t storage_limit) noexcept {
  Allocator& allocator = buffer.allocator();
  if (const std::optional<std::uint64_t> declared = declaredSize()) {
    // An image its storage would refuse is not inflated; any other goes
    // straight into a block of its pixels' size, and a stream that goes on
    // past that cannot be this image.
    if (*declared > storage_limit) return fail(Error::OutOfMemory);
    // The compressed bytes are read from `buffer` during the call and replaced only once it has
    // succeeded. A stream that ends early also succeeds here; checkSize catches it.
    buffer = TRY(inflateExpected(allocator, buffer.bytes(), *declared));
  } else {
    buffer = TRY(inflate(allocator, buffer.bytes(), max_size));
  }
  image.compression = Transmission::Compression::none;
  return {};
}

Result<void> LoadingImage::decodePngData(std::uint64_t storage_limit) noexcept {
  PngDecoder decoder = TRY_MAP(PngDecoder::open(buffer.bytes()), pngError);
  if (decoder.decodedSize() > max_size) {
    log(Level::warning, loading_scope, "png image too large size={} max_size={}", decoder.decodedSize(), max_size);
    return fail(Error::InvalidData);
  }
  // Such an image would fail its size check once decoded; refused now, it
  // costs the decoder no rows of its own, which for a very wide image would
  // be far larger than its pixels.
  if (decoder.width() > max_dimension || decoder.height() > max_dimension) return fail(Error::DimensionsTooLarge);
  // Nor is an image decoded that its storage would refuse.
  if (decoder.decodedSize() > storage_limit) return fail(Error::OutOfMemory);
  // The decoder was opened on `buffer`'s bytes, so they are replaced only after decoding has
  // returned.
  DecodedImage decoded = TRY_MAP(decoder.decode(buffer.allocator()), pngError);
  buffer = std::move(decoded.pixels);
  image.width = decoded.width;
  image.height = decoded.height;
  image.format = Transmission::Format::rgba;
  return {};
}

Result<void> LoadingImage::checkSize() const noexcept {
  TRY(checkDimensions(image.width, image.height));
  const std::uint32_t bpp = bytesPerPixel(image.format);
  const std::uint64_t expected = std::uint64_t(image.width) * image.height * bpp;
  // Both too few and too many bytes are refused: a 4 x 2 image at 4 bytes a pixel must have
  // exactly 32.
  if (buffer.size() != expected) {
    log(Level::warning, defaultScope,
        "unexpected length image id={} width={} height={} bpp={} expected_len={} actual_len={}", image.image_id,
        image.width, image.height, bpp, expected, buffer.size());
    return fail(Error::InvalidData);
  }
  return {};
}

}  // namespace nimbrel::terminal::kitty::graphics
