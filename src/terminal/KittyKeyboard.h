#pragma once

// The flags of the kitty keyboard protocol on one screen: a stack of eight
// entries of 5 flag bits, used as a ring. Programs push their flags on
// start and pop them on exit; the entry at the index is what keys are
// encoded with.

#include <array>
#include <cstdint>

namespace nimbrel::terminal {

class KittyKeyboardFlags {
 public:
  static constexpr std::size_t depth = 8;
  static constexpr std::uint8_t max_flags = 31;

  // How `set` combines the given flags with the current ones.
  enum class SetMode : std::uint8_t { replace = 1, add = 2, remove = 3 };

  std::uint8_t current() const noexcept { return entries_[index_]; }
  std::uint8_t index() const noexcept { return index_; }

  // Makes `flags` (at most max_flags) the current entry one place further
  // on; the ninth push overwrites the oldest entry.
  void push(std::uint8_t flags) noexcept;
  // Clears the current entry and steps back, `count` times; from `depth` on,
  // the whole stack is cleared and the index goes to 0.
  void pop(std::uint16_t count) noexcept;
  // Changes the current entry by `flags` (at most max_flags).
  void set(SetMode how, std::uint8_t flags) noexcept;

  constexpr bool operator==(const KittyKeyboardFlags&) const = default;

 private:
  std::array<std::uint8_t, depth> entries_{};
  std::uint8_t index_ = 0;  // 3 bits
};

}  // namespace nimbrel::terminal
