#pragma once

// A table or axis tag: its four bytes read as a big-endian number.

#include <cstdint>

namespace nimbrel::font::opentype {

consteval std::uint32_t tag(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}

}  // namespace nimbrel::font::opentype
