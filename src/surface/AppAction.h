#pragma once

// The binding actions whose scope is the whole application rather than one
// surface, numbered in this order.

#include <cstdint>
#include <optional>

#include "base/NamedEnum.h"
#include "input/Action.h"

namespace nimbrel::surface {

#define NIMBREL_APP_ACTIONS(X)                                                                            \
  X(ignore) X(unbind) X(new_window) X(show_gtk_inspector) X(open_config) X(reload_config) X(close_all_windows) \
  X(toggle_quick_terminal) X(toggle_visibility) X(check_for_updates) X(undo) X(redo) X(quit)
NIMBREL_NAMED_ENUM(AppAction, std::uint8_t, NIMBREL_APP_ACTIONS)

// The app action of the binding action of the same name; none for a binding
// action that acts on a surface.
constexpr std::optional<AppAction> appAction(input::Binding::ActionTag tag) noexcept {
  return input::enumFromName<AppAction>(input::enumName(tag));
}

static_assert([] {
  for (const AppAction action : input::enumValues<AppAction>()) {
    if (!input::enumFromName<input::Binding::ActionTag>(input::enumName(action))) return false;
  }
  return true;
}(), "every app action is a binding action");

}  // namespace nimbrel::surface
