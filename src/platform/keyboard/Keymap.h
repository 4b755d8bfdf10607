#pragma once

// A keyboard layout compiled by xkbcommon from its layout and variant names
// ("us", "intl"): the layout data text input is translated with.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/Error.h"

struct xkb_keymap;

namespace nimbrel::platform {

class Keymap {
 public:
  // The longest layout or variant name kept.
  static constexpr std::size_t max_name = 63;

  // The keymap of `layout` with `variant` (empty for the layout's own).
  // GetInputSourceFailed when the names are too long or xkbcommon cannot
  // compile them.
  [[nodiscard]] static Result<Keymap> compile(std::string_view layout, std::string_view variant) noexcept;

  Keymap(Keymap&& other) noexcept;
  Keymap& operator=(Keymap&& other) noexcept;
  ~Keymap();

  std::string_view layout() const noexcept { return layout_.data(); }
  std::string_view variant() const noexcept { return variant_.data(); }
  xkb_keymap* keymap() const noexcept { return keymap_; }

 private:
  Keymap() = default;

  xkb_keymap* keymap_ = nullptr;
  std::array<char, max_name + 1> layout_{};
  std::array<char, max_name + 1> variant_{};
};

}  // namespace nimbrel::platform
