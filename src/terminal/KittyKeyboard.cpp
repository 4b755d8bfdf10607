/*
 * Keeps the flags in a ring whose index steps forward on push and back on pop. No count of pushed
 * entries is kept; popping too far simply reaches cleared ones.
 */
#include "terminal/KittyKeyboard.h"

namespace nimbrel::terminal {
namespace {

// Masking with 7 wraps the index only because depth is a power of two.
constexpr std::uint8_t index_mask = KittyKeyboardFlags::depth - 1;

}  // namespace

void KittyKeyboardFlags::push(std::uint8_t flags) noexcept {
  index_ = std::uint8_t((index_ + 1) & index_mask);
  entries_[index_] = flags;
}

void KittyKeyboardFlags::pop(std::uint16_t count) noexcept {
  if (count >= depth) {
    *this = {};
    return;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    entries_[index_] = 0;
    // From index 0, -1 & 7 gives 7.
    index_ = std::uint8_t((index_ - 1) & index_mask);
  }
}

void KittyKeyboardFlags::set(SetMode how, std::uint8_t flags) noexcept {
  std::uint8_t& entry = entries_[index_];
  switch (how) {
    case SetMode::replace:
      entry = flags;
      return;
    case SetMode::add:
      entry |= flags;
      return;
    case SetMode::remove:
      entry &= std::uint8_t(~flags);
      return;
  }
}

}  // namespace nimbrel::terminal
