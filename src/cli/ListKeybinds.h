#pragma once

// The list-keybinds action's pretty form: one coloured line per binding,
// printed into the terminal's scrolling output, the actions in an aligned
// column, in the order the list shows them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "cli/TerminalPrint.h"
#include "config/Keybinds.h"
#include "input/Action.h"
#include "input/Set.h"
#include "input/Trigger.h"
#include "tui/InputState.h"

namespace nimbrel::cli::listKeybinds {

// One binding that ends in an action or a chain of actions: one line.
struct KeybindEntry {
  // The key table's name; none for the root binding set.
  std::optional<std::string_view> table;
  // The triggers that lead to the binding, the leaders first.
  std::span<const input::Binding::Trigger> triggers;
  std::span<const input::Binding::Action> actions;
};

// Whether `a` is listed before `b`: root bindings first, key tables by name,
// then longer sequences, more modifiers, larger modifier sets and smaller
// keys first. Reads only the table and the triggers; a strict weak order.
[[nodiscard]] bool lessThan(const KeybindEntry& a, const KeybindEntry& b) noexcept;

struct Collected {
  GrowableArray<KeybindEntry> entries;
  // The widest trigger column, a sequence's arrows included.
  std::uint16_t widest = 0;
};

// The entries of `set` in its order, a nested set's after its leader's
// trigger, measured by `method`. What they refer to beyond the set's own
// actions comes from `arena`, which the caller frees. OutOfMemory.
[[nodiscard]] Result<Collected> collectBindings(Allocator& arena, const input::Binding::Set& set,
                                                tui::WidthMethod method) noexcept;

// Prints the root bindings and every key table's on the controlling
// terminal. Exit status 0; IoctlError when the size cannot be read,
// OutOfMemory, the terminal's and the writer's errors.
[[nodiscard]] Result<std::uint8_t> prettyPrint(Allocator& allocator, const config::Keybinds& keybinds,
                                               TerminalSizeReader read_size = readTerminalSize) noexcept;

}  // namespace nimbrel::cli::listKeybinds
