#pragma once

// The key bindings of a fresh configuration, in the order they are bound, as
// trigger and action texts. Every one is consumed; some are performable.

#include <span>
#include <string_view>

namespace nimbrel::config {

struct DefaultBinding {
  std::string_view trigger;
  std::string_view action;
  bool performable;
};

// A platform whose Command key (super) is the terminal's: macOS.
std::span<const DefaultBinding> commandKeyDefaultBindings() noexcept;
// Linux: the same actions on Ctrl+Shift, Alt+digit and F11.
std::span<const DefaultBinding> linuxDefaultBindings() noexcept;
// This platform's.
std::span<const DefaultBinding> defaultBindings() noexcept;

}  // namespace nimbrel::config
