/*
 * Packs what identifies a key into ten bytes, each number low byte first, and hashes those, so
 * that padding, text and action have no part in the result.
 */
#include "input/KeyEvent.h"

#include <array>
#include <utility>

#include "base/Wyhash.h"

namespace nimbrel::input {

std::uint64_t bindingHash(const KeyEvent& event) noexcept {
  std::array<std::uint8_t, 10> bytes{};
  const auto put = [&bytes](std::size_t at, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
  };
  put(0, std::to_underlying(event.key), 4);
  put(4, event.unshifted_codepoint, 4);
  put(8, bindingMods(event.mods).bits, 2);
  return Wyhash::hash(bytes);
}

}  // namespace nimbrel::input
