#pragma once

// The control data of a graphics command: one 32-bit value per single-byte
// key, a signed value kept as its two's-complement bits. Every key has its
// slot, so storing a pair never allocates; a key given twice keeps the last
// value.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace nimbrel::terminal::kitty::graphics {

class KeyValueMap {
 public:
  void set(std::uint8_t key, std::uint32_t value) noexcept {
    values_[key] = value;
    present_.set(key);
  }

  std::optional<std::uint32_t> get(std::uint8_t key) const noexcept {
    if (!present_.test(key)) return std::nullopt;
    return values_[key];
  }

  // The value, 0 when the key is absent.
  std::uint32_t u32(std::uint8_t key) const noexcept { return get(key).value_or(0); }
  std::int32_t i32(std::uint8_t key) const noexcept { return static_cast<std::int32_t>(u32(key)); }

 private:
  std::array<std::uint32_t, 256> values_;
  std::bitset<256> present_;
};

}  // namespace nimbrel::terminal::kitty::graphics
