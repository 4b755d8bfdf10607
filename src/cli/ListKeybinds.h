#pragma once

// The order in which the list-keybinds action shows the configured bindings.

#include <optional>
#include <span>
#include <string_view>

#include "input/Action.h"
#include "input/Trigger.h"

namespace nimbrel::cli::listKeybinds {

// One binding that ends in an action or a chain of actions.
struct Item {
  // The key table's name; none for the root binding set.
  std::optional<std::string_view> label;
  // The triggers that lead to the binding, the leaders first.
  std::span<const input::Binding::Trigger> sequence;
  std::span<const input::Binding::Action> actions;
};

// Whether `a` is listed before `b`: root bindings first, key tables by name,
// then longer sequences, more modifiers, larger modifier sets and smaller
// keys first. Reads only the label and the sequence; a strict weak order.
[[nodiscard]] bool lessThan(const Item& a, const Item& b) noexcept;

}  // namespace nimbrel::cli::listKeybinds
