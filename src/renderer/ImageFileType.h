#pragma once

// What kind of image a background image file holds: recognised from its
// first bytes, and from its name when they match no known signature.

#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::renderer {

enum class ImageFileType : std::uint8_t { jpeg, png, gif, bmp, qoi, webp, unknown };

// "jpeg", "png", "gif", "bmp", "qoi", "webp", "unknown".
std::string_view imageFileTypeName(ImageFileType type) noexcept;

// The type whose signature `bytes` start with; unknown when none does.
ImageFileType sniffImageFileType(std::span<const std::uint8_t> bytes) noexcept;

// The type the extension of the path's last component names (trailing
// slashes ignored). ".jpg", ".jpeg", ".jfif", ".png", ".gif" and ".bmp" in any
// letter case; ".qoi" and ".webp" only in lower case. Unknown otherwise.
ImageFileType imageFileTypeFromName(std::string_view path) noexcept;

// The signature's type, else the name's.
ImageFileType detectImageFileType(std::span<const std::uint8_t> bytes, std::string_view path) noexcept;

}  // namespace nimbrel::renderer
