#pragma once

// Numbers of OpenType tables, stored big-endian. The caller has checked that
// the bytes reach that far.

#include <cstddef>
#include <cstdint>
#include <span>

namespace nimbrel::font::opentype {

inline std::uint8_t readU8(std::span<const std::byte> bytes, std::size_t offset) noexcept {
  return std::uint8_t(bytes[offset]);
}

inline std::uint16_t readU16(std::span<const std::byte> bytes, std::size_t offset) noexcept {
  return std::uint16_t(readU8(bytes, offset) << 8 | readU8(bytes, offset + 1));
}

inline std::int16_t readI16(std::span<const std::byte> bytes, std::size_t offset) noexcept {
  return std::int16_t(readU16(bytes, offset));
}

inline std::uint32_t readU32(std::span<const std::byte> bytes, std::size_t offset) noexcept {
  return std::uint32_t(readU16(bytes, offset)) << 16 | readU16(bytes, offset + 2);
}

}  // namespace nimbrel::font::opentype
