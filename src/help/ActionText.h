#pragma once

// The help text of a binding action, found by its exact name, for the
// command-line action that explains one option or action.

#include <optional>
#include <string_view>

namespace nimbrel::help {

// Borrowed constant text; nothing when no action has that name.
std::optional<std::string_view> actionText(std::string_view name) noexcept;

}  // namespace nimbrel::help
