#pragma once

// A key as the terminal reports it. The key carries its text itself, so an
// event can wait in a queue while the reader goes on reading.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel::tui {

// A key's text: at most 128 bytes, the most the input parser produces.
class KeyText {
 public:
  static constexpr std::size_t capacity = 128;

  // Appends `bytes` when they fit; false, the text unchanged, when not.
  [[nodiscard]] bool append(std::string_view bytes) noexcept {
    if (bytes.size() > capacity - length_) return false;
    bytes.copy(bytes_.data() + length_, bytes.size());
    length_ = std::uint8_t(length_ + bytes.size());
    return true;
  }

  std::string_view view() const noexcept { return {bytes_.data(), length_}; }
  bool empty() const noexcept { return length_ == 0; }

  friend bool operator==(const KeyText& a, const KeyText& b) noexcept { return a.view() == b.view(); }

 private:
  std::array<char, capacity> bytes_{};
  std::uint8_t length_ = 0;
};

struct Key {
  // Bits of `mods`.
  static constexpr std::uint8_t shift = 1;
  static constexpr std::uint8_t alt = 2;
  static constexpr std::uint8_t ctrl = 4;
  static constexpr std::uint8_t super = 8;
  static constexpr std::uint8_t hyper = 16;
  static constexpr std::uint8_t meta = 32;
  static constexpr std::uint8_t caps_lock = 64;
  static constexpr std::uint8_t num_lock = 128;

  // Functional keys are numbered as the kitty keyboard protocol numbers them.
  static constexpr char32_t f3 = 57366;
  // The code point of a key whose text is a cluster of several code points.
  static constexpr char32_t multiple_codepoints = 0x110001;

  char32_t codepoint = 0;
  KeyText text;  // empty when the key has none
  std::optional<char32_t> shifted_codepoint;
  std::optional<char32_t> base_layout_codepoint;
  std::uint8_t mods = 0;

  // Whether this key is `c` pressed with exactly the modifiers `m`: by its
  // code point, by the text it types, or by its shifted code point. Caps
  // lock and num lock are not counted.
  [[nodiscard]] bool matches(char32_t c, std::uint8_t m) const noexcept;

  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace nimbrel::tui
