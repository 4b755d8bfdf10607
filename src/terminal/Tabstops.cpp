/*
 * Keeps one bit per column, in the inline bytes up to column 511 and in an allocated buffer
 * beyond. Reads and writes check the column against cols_ first and then go through byteOf, which
 * picks the buffer. A set allocator_ marks that extra_ is owned, so release and the moves keep the
 * two together.
 */
#include "terminal/Tabstops.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace nimbrel::terminal {

Result<Tabstops> Tabstops::init(Allocator& allocator, std::uint16_t cols) noexcept {
  Tabstops stops;
  // Set ahead of reset(), whose calls to set() ignore columns at or past cols_.
  stops.cols_ = cols;
  if (cols > inline_columns) {
    // Rounded up to whole bytes: 600 columns leave 88, and (88 + 7) / 8 is 11.
    stops.extra_ = TRY(allocator.allocArray<std::uint8_t>((cols - inline_columns + 7u) / 8));
    stops.allocator_ = &allocator;
  }
  stops.reset();
  return stops;
}

Tabstops::Tabstops(Tabstops&& other) noexcept
    : inline_(other.inline_),
      extra_(std::exchange(other.extra_, {})),
      allocator_(std::exchange(other.allocator_, nullptr)),
      cols_(std::exchange(other.cols_, 0)) {}

Tabstops& Tabstops::operator=(Tabstops&& other) noexcept {
  if (this != &other) {
    // The buffer held so far must go back to its own allocator before both are overwritten.
    release();
    inline_ = other.inline_;
    extra_ = std::exchange(other.extra_, {});
    allocator_ = std::exchange(other.allocator_, nullptr);
    cols_ = std::exchange(other.cols_, 0);
  }
  return *this;
}

Tabstops::~Tabstops() { release(); }

void Tabstops::release() noexcept {
  if (allocator_ != nullptr) allocator_->freeArray(extra_);
  extra_ = {};
  allocator_ = nullptr;
}

std::uint8_t& Tabstops::byteOf(std::uint16_t col) noexcept {
  return const_cast<std::uint8_t&>(std::as_const(*this).byteOf(col));
}

const std::uint8_t& Tabstops::byteOf(std::uint16_t col) const noexcept {
  assert(col < cols_);
  return col < inline_columns ? inline_[col / 8] : extra_[(col - inline_columns) / 8];
}

// The cursor's column is not trusted to lie within the columns the stops
// were sized for: past them, there is nothing to read or write.
bool Tabstops::get(std::uint16_t col) const noexcept { return col < cols_ && (byteOf(col) >> (col % 8) & 1) != 0; }

void Tabstops::set(std::uint16_t col) noexcept {
  if (col < cols_) byteOf(col) = std::uint8_t(byteOf(col) | 1u << (col % 8));
}

void Tabstops::unset(std::uint16_t col) noexcept {
  if (col < cols_) byteOf(col) = std::uint8_t(byteOf(col) & ~(1u << (col % 8)));
}

void Tabstops::reset() noexcept {
  inline_.fill(0);
  std::ranges::fill(extra_, 0);
  // Counted in 32 bits: with 65535 columns, a 16-bit col would wrap from 65528 to 0 and the loop
  // would not end.
  for (std::uint32_t col = interval; col + 1 < cols_; col += interval) set(std::uint16_t(col));
}

}  // namespace nimbrel::terminal
