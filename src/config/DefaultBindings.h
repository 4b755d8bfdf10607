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

std::span<const DefaultBinding> defaultBindings() noexcept;

}  // namespace nimbrel::config
