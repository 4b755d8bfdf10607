/*
 * Decides which image format a file holds, trusting its content before its name. Detection first
 * compares the leading bytes with fixed signatures and turns to the extension of the last path
 * component only when none fits. Neither step reads past its input, and input that is empty or too
 * short simply gives unknown. The functions keep no state.
 */
#include "renderer/ImageFileType.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace nimbrel::renderer {
namespace {

// The length test comes first, so the comparison stays inside `bytes`; a cut signature is a
// mismatch.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
  // The fourth byte, read by the switch below, must exist as well.
  if (!startsWith(bytes, 0, "\xFF\xD8\xFF") || bytes.size() < 4) return false;
  switch (bytes[3]) {
    case 0xDB:
    case 0xE0:
    case 0xEE:
      return true;
    case 0xE1:
      // The length is given because the text ends in zero bytes, at which a plain literal would be
      // cut. Bytes 4 and 5 hold the segment's length and are skipped.
      return startsWith(bytes, 6, std::string_view("Exif\0\0", 6));
    default:
      return false;
  }
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for negative values, which a plain char may hold.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

struct Extension {
  std::string_view text;
  ImageFileType type;
  bool any_case;
};

constexpr auto extensions = std::to_array<Extension>({
    {".jpg", ImageFileType::jpeg, true},
    {".jpeg", ImageFileType::jpeg, true},
    {".jfif", ImageFileType::jpeg, true},
    {".png", ImageFileType::png, true},
    {".gif", ImageFileType::gif, true},
    {".bmp", ImageFileType::bmp, true},
    {".qoi", ImageFileType::qoi, false},
    {".webp", ImageFileType::webp, false},
});

}  // namespace

std::string_view imageFileTypeName(ImageFileType type) noexcept {
  switch (type) {
    case ImageFileType::jpeg:
      return "jpeg";
    case ImageFileType::png:
      return "png";
    case ImageFileType::gif:
      return "gif";
    case ImageFileType::bmp:
      return "bmp";
    case ImageFileType::qoi:
      return "qoi";
    case ImageFileType::webp:
      return "webp";
    case ImageFileType::unknown:
      break;
  }
  return "unknown";
}

ImageFileType sniffImageFileType(std::span<const std::uint8_t> bytes) noexcept {
  // No two signatures here begin with the same byte, so the order of the tests does not affect the
  // result.
  if (startsWith(bytes, 0, "BM")) return ImageFileType::bmp;
  if (isJpeg(bytes)) return ImageFileType::jpeg;
  if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return ImageFileType::png;
  if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a")) return ImageFileType::gif;
  if (startsWith(bytes, 0, "qoif")) return ImageFileType::qoi;
  // Bytes 4 to 7 are the RIFF size, which varies from file to file.
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return ImageFileType::webp;
  return ImageFileType::unknown;
}

ImageFileType imageFileTypeFromName(std::string_view path) noexcept {
  while (path.ends_with('/')) path.remove_suffix(1);
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  // The last dot counts: "archive.png.gz" yields ".gz", which is not in the table.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return ImageFileType::unknown;
  const std::string_view extension = name.substr(dot);
  for (const Extension& known : extensions) {
    if (known.any_case ? equalIgnoringCase(extension, known.text) : extension == known.text) return known.type;
  }
  return ImageFileType::unknown;
}

ImageFileType detectImageFileType(std::span<const std::uint8_t> bytes, std::string_view path) noexcept {
  const ImageFileType sniffed = sniffImageFileType(bytes);
  return sniffed != ImageFileType::unknown ? sniffed : imageFileTypeFromName(path);
}

}  // namespace nimbrel::renderer
