#pragma once

// Frames the tools draw, written as 8-bit RGBA PNG files.

#include <cstdint>
#include <span>
#include <string>

namespace nimbrel::tools {

// `rgba`: 4 bytes a pixel, top row first. False when the file cannot be
// written or encoded.
bool writeRgbaPng(const std::string& path, std::span<const std::uint8_t> rgba, std::uint32_t width,
                  std::uint32_t height);

}  // namespace nimbrel::tools
