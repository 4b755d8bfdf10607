#pragma once

// The tab stops of a terminal: one bit per column, eight columns to a byte
// (bit 0 is the byte's first column). The first 512 columns are held inline;
// a wider terminal keeps the rest in a buffer of its own.

#include <array>
#include <cstdint>
#include <span>

#include "base/Allocator.h"

namespace nimbrel::terminal {

class Tabstops {
 public:
  static constexpr std::uint16_t inline_columns = 512;
  static constexpr std::uint16_t interval = 8;

  // No columns.
  Tabstops() noexcept = default;
  // Stops for `cols` columns, at their defaults. OutOfMemory when the columns
  // beyond the inline ones cannot be had.
  [[nodiscard]] static Result<Tabstops> init(Allocator& allocator, std::uint16_t cols) noexcept;

  Tabstops(Tabstops&& other) noexcept;
  Tabstops& operator=(Tabstops&& other) noexcept;
  ~Tabstops();

  std::uint16_t cols() const noexcept { return cols_; }

  // A column at or past cols() has no stop and takes none.
  bool get(std::uint16_t col) const noexcept;
  void set(std::uint16_t col) noexcept;
  void unset(std::uint16_t col) noexcept;
  // Clears every stop, then sets one at each multiple of the interval below
  // the last column; column 0 never has one.
  void reset() noexcept;

 private:
  std::uint8_t& byteOf(std::uint16_t col) noexcept;
  const std::uint8_t& byteOf(std::uint16_t col) const noexcept;
  void release() noexcept;

  std::array<std::uint8_t, inline_columns / 8> inline_{};
  std::span<std::uint8_t> extra_;  // columns from inline_columns on
  Allocator* allocator_ = nullptr;
  std::uint16_t cols_ = 0;
};

}  // namespace nimbrel::terminal
