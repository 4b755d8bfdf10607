// Image sizes read from the headers alone, so that an image within the
// limits is passed on without being decoded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "agent/tools/images/AgentToolImageAttachment.h"

namespace vorlix::AgentToolImageAttachment {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Size = ImageTranscoder::Size;

std::uint32_t bigEndian(Bytes bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t index = 0; index < count; ++index) value = value << 8 | bytes[at + index];
  return value;
}

std::uint32_t littleEndian(Bytes bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t index = count; index > 0; --index) value = value << 8 | bytes[at + index - 1];
  return value;
}

std::optional<Size> sized(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

// IHDR is the first chunk: its width and height follow the signature, the
// chunk's length and its type.
std::optional<Size> pngSize(Bytes bytes) {
  if (bytes.size() < 24 || bigEndian(bytes, 12, 4) != 0x49484452) return std::nullopt;
  return sized(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
}

std::optional<Size> gifSize(Bytes bytes) {
  if (bytes.size() < 10) return std::nullopt;
  return sized(littleEndian(bytes, 6, 2), littleEndian(bytes, 8, 2));
}

// Start-of-frame markers are C0 to CF, except DHT (C4), JPG (C8) and DAC
// (CC).
bool isStartOfFrame(std::uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the marker segments up to the first frame header; the scan data
// after SOS holds no more headers.
std::optional<Size> jpegSize(Bytes bytes) {
  std::size_t at = 2;
  for (;;) {
    while (at < bytes.size() && bytes[at] == 0xff) ++at;
    if (at >= bytes.size()) return std::nullopt;
    const std::uint8_t marker = bytes[at++];
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
    if (marker == 0xd9 || marker == 0xda || at + 2 > bytes.size()) return std::nullopt;
    const std::uint32_t length = bigEndian(bytes, at, 2);
    if (length < 2) return std::nullopt;
    if (isStartOfFrame(marker)) {
      if (at + 7 > bytes.size()) return std::nullopt;
      return sized(bigEndian(bytes, at + 5, 2), bigEndian(bytes, at + 3, 2));
    }
    at += length;
  }
}

// The first chunk after "WEBP" says which of the three kinds the file is.
std::optional<Size> webpSize(Bytes bytes) {
  if (bytes.size() < 16) return std::nullopt;
  const std::uint32_t chunk = bigEndian(bytes, 12, 4);
  if (chunk == 0x56503820 && bytes.size() >= 30) {  // "VP8 ": a key frame's start code, then 14-bit sides
    if (bigEndian(bytes, 23, 3) != 0x9d012a) return std::nullopt;
    return sized(littleEndian(bytes, 26, 2) & 0x3fff, littleEndian(bytes, 28, 2) & 0x3fff);
  }
  if (chunk == 0x5650384c && bytes.size() >= 25) {  // "VP8L": a signature byte, then 14-bit sides less one
    if (bytes[20] != 0x2f) return std::nullopt;
    const std::uint32_t bits = littleEndian(bytes, 21, 4);
    return sized((bits & 0x3fff) + 1, (bits >> 14 & 0x3fff) + 1);
  }
  if (chunk == 0x56503858 && bytes.size() >= 30) {  // "VP8X": flags, then the canvas's 24-bit sides less one
    return sized(littleEndian(bytes, 24, 3) + 1, littleEndian(bytes, 27, 3) + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageTranscoder::Size> pixelSize(std::span<const std::uint8_t> bytes) {
  const std::optional<std::string> type = sniffMimeType(bytes);
  if (!type) return std::nullopt;
  if (*type == "image/png") return pngSize(bytes);
  if (*type == "image/jpeg") return jpegSize(bytes);
  if (*type == "image/gif") return gifSize(bytes);
  return webpSize(bytes);
}

}  // namespace vorlix::AgentToolImageAttachment
