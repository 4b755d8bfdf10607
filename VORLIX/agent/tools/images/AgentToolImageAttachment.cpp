/*
 * Makes an image file ready for a request as a media type and Base64 text. loadInlineImage filters
 * by extension, reads the file and takes the type from its first bytes; a picture within the
 * limits is encoded as it is, any other is looked up in the fitted cache and, on a miss, goes
 * through fitForModel. That decodes the picture, scales it down if needed and tries encodings
 * until one is small enough.
 */
#include "agent/tools/images/AgentToolImageAttachment.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/AsciiText.h"
#include "base/Base64.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"

namespace vorlix::AgentToolImageAttachment {
namespace {

const Logger image_log{"AgentToolImageAttachment"};

constexpr std::string_view png_type = "image/png";
constexpr std::string_view jpeg_type = "image/jpeg";
constexpr std::string_view gif_type = "image/gif";
constexpr std::string_view webp_type = "image/webp";

struct Extension {
  std::string_view extension;
  std::string_view type;
};
constexpr std::array extensions = {Extension{"png", png_type}, Extension{"jpg", jpeg_type},
                                   Extension{"jpeg", jpeg_type}, Extension{"gif", gif_type},
                                   Extension{"webp", webp_type}};

// The length is checked first so that the comparison stays inside the bytes. The cast matters
// where char is signed: 0x89 in a signature would be negative there and would not equal the byte
// 0x89.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view prefix, std::size_t at = 0) {
  if (bytes.size() < at + prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; });
}

std::optional<std::string> readWholeFile(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  return readAll(file.get());
}

// Only a view: the string must outlive the span and stay unchanged.
std::span<const std::uint8_t> bytesOf(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

Encoded encoded(std::string_view type, std::span<const std::uint8_t> bytes) {
  return Encoded{.mediaType = std::string(type), .base64 = base64Encode(bytes)};
}

// An image whose header gives no size is judged by type and byte count alone. The byte limit
// applies before Base64, which makes four characters of three bytes: 3,932,160 bytes become
// 5,242,880 characters, exactly 5 MiB.
bool passesThrough(const std::optional<std::string>& sniffed, const std::optional<ImageTranscoder::Size>& size,
                   std::size_t byteCount) {
  return sniffed && (!size || std::max(size->width, size->height) <= longestSide) && byteCount <= maximumBytes;
}

// Without the Qt backend (the command-line roles) nothing is fitted.
ImageTranscoder* transcoderOrLog() {
  ImageTranscoder* const transcoder = ImageTranscoder::installed();
  static std::atomic<bool> logged{false};
  // The exchange returns the old value, so one caller logs the notice even when several threads
  // arrive together.
  if (transcoder == nullptr && !logged.exchange(true)) {
    image_log.notice("image fitting is not available in this process");
  }
  return transcoder;
}

// The largest dimension of the re-encoded picture: small images keep their
// size and are only re-encoded; none is enlarged.
int targetLongestSide(std::span<const std::uint8_t> bytes, const ImageTranscoder::Picture& picture) {
  const std::optional<ImageTranscoder::Size> size = pixelSize(bytes);
  const int declared = size ? std::max(size->width, size->height) : longestSide;
  // A header of 4000 by 3000 gives 2000 and one of 800 by 600 gives 800. The picture's own side is
  // in the minimum so that a header claiming more than was decoded cannot enlarge it.
  return std::min({declared, longestSide, std::max(picture.width(), picture.height())});
}

}  // namespace

std::optional<std::string> mimeType(std::string_view path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.empty()) return std::nullopt;
  // The extension comes with its dot, which is cut off here; "photo.JPG" is looked up as "jpg".
  const std::string lowered = asciiLowercased(std::string_view(extension).substr(1));
  for (const Extension& known : extensions) {
    if (known.extension == lowered) return std::string(known.type);
  }
  return std::nullopt;
}

std::optional<std::string> sniffMimeType(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return std::string(png_type);
  if (startsWith(bytes, "\xff\xd8\xff")) return std::string(jpeg_type);
  if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return std::string(gif_type);
  // Bytes 4 to 7 of a RIFF file hold its length, so the format's name is looked for at 8.
  if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return std::string(webp_type);
  return std::nullopt;
}

std::optional<Encoded> fitForModel(std::span<const std::uint8_t> bytes, const std::optional<std::string>& sniffedType) {
  const ImageTranscoder* const transcoder = transcoderOrLog();
  if (transcoder == nullptr) return std::nullopt;
  std::unique_ptr<ImageTranscoder::Picture> picture = transcoder->decode(bytes);
  if (!picture) return std::nullopt;
  const int target = targetLongestSide(bytes, *picture);
  if (target < std::max(picture->width(), picture->height())) {
    picture = transcoder->scaled(*picture, target);
    if (!picture) return std::nullopt;
  }
  // An empty encoding counts as a failure, like one above the limit, and the next candidate is
  // tried.
  const auto fits = [](const std::optional<std::vector<std::uint8_t>>& file) {
    return file && !file->empty() && file->size() <= maximumBytes;
  };
  // PNG loses nothing and keeps transparency, so these two types try it first and fall through to
  // JPEG when the result is too large. Other types go straight to JPEG.
  if (sniffedType == png_type || sniffedType == gif_type) {
    if (const auto file = transcoder->encodePng(*picture); fits(file)) return encoded(png_type, *file);
  }
  for (const double quality : jpegQualities) {
    // Rounded because a product such as 0.6 * 100 need not be exact in binary, and cutting it off
    // could lose one percent.
    const auto percent = static_cast<int>(std::lround(quality * 100));
    if (const auto file = transcoder->encodeJpeg(*picture, percent); fits(file)) return encoded(jpeg_type, *file);
  }
  return std::nullopt;
}

std::optional<Encoded> loadInlineImage(const std::string& path, FittedCache& cache) {
  // Checked before the disk is touched, so a path without a known image extension is never opened.
  if (!mimeType(path)) return std::nullopt;
  const std::optional<std::string> file = readWholeFile(path);
  if (!file || file->empty()) return std::nullopt;
  const std::span<const std::uint8_t> bytes = bytesOf(*file);
  const std::optional<std::string> sniffed = sniffMimeType(bytes);
  // The type sent is the one found in the bytes: a PNG file named "a.jpg" goes out as image/png.
  if (passesThrough(sniffed, pixelSize(bytes), bytes.size())) return encoded(*sniffed, bytes);
  const std::optional<FileAttributes> attributes = FittedCache::attributesOf(path);
  const std::string stamp = attributes ? FittedCache::fileStamp(*attributes, bytes) : std::string();
  if (std::optional<Encoded> cached = cache.lookup(path, stamp)) return cached;
  std::optional<Encoded> fitted = fitForModel(bytes, sniffed);
  // Only successes are kept, so an image that could not be fitted is tried again on the next call.
  if (fitted) cache.store(path, stamp, *fitted);
  return fitted;
}

}  // namespace vorlix::AgentToolImageAttachment
