#pragma once

// The fields of the packed alpha formats: 4, 2 or 1 bits per pixel, several
// to a byte, the lowest bits first. A position counts fields from the start
// of a byte stream.

#include <cstddef>
#include <cstdint>

namespace nimbrel::raster {

struct PackedField {
  unsigned bits;

  unsigned perByte() const noexcept { return 8 / bits; }
  std::uint8_t mask() const noexcept { return std::uint8_t((1u << bits) - 1); }

  std::uint8_t read(const std::uint8_t* data, std::size_t position) const noexcept {
    return (data[position / perByte()] >> shift(position)) & mask();
  }
  // Replaces one field, keeping the others of its byte.
  void write(std::uint8_t* data, std::size_t position, std::uint8_t value) const noexcept {
    std::uint8_t& byte = data[position / perByte()];
    byte = std::uint8_t((byte & ~(mask() << shift(position))) | ((value & mask()) << shift(position)));
  }
  // A byte whose every field holds `value`.
  std::uint8_t replicate(std::uint8_t value) const noexcept { return std::uint8_t((value & mask()) * (255 / mask())); }
  // 0..255 into the field: its top bits. A lane past 255 only comes from
  // invalid input; one bit still means "more than half".
  std::uint8_t narrow(std::uint16_t alpha) const noexcept {
    if (bits == 1) return alpha > 127 ? 1 : 0;
    return std::uint8_t(alpha >> (8 - bits)) & mask();
  }
  // The field to 0..255 by repeating its bits.
  std::uint16_t widen(std::uint8_t field) const noexcept { return std::uint16_t(field * (255 / mask())); }

 private:
  unsigned shift(std::size_t position) const noexcept { return unsigned(position % perByte()) * bits; }
};

}  // namespace nimbrel::raster
