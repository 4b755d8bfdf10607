#pragma once

// 64-bit Wyhash, final version, with the default secret. Fed incrementally
// (update, then final) it gives the same value as the one-shot hash of the
// concatenated input, however the input was split.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nimbrel {

class Wyhash {
 public:
  explicit Wyhash(std::uint64_t seed = 0) noexcept;

  void update(std::span<const std::uint8_t> bytes) noexcept;
  // The hash of everything fed so far; feeding may go on afterwards.
  [[nodiscard]] std::uint64_t final() const noexcept;

  [[nodiscard]] static std::uint64_t hash(std::span<const std::uint8_t> bytes,
                                          std::uint64_t seed = 0) noexcept;

 private:
  static constexpr std::size_t block_size = 48;
  // Bytes of the previous block kept before the pending ones: the last 16 bytes
  // of the input are read as one pair of words, which may reach back into it.
  static constexpr std::size_t look_behind = 16;

  std::array<std::uint64_t, 3> lanes_;
  std::uint64_t length_ = 0;
  std::array<std::uint8_t, look_behind + block_size> window_{};
  std::size_t pending_ = 0;  // bytes at window_[look_behind...]
};

}  // namespace nimbrel
