#pragma once

// The help text of a configuration key, found by its exact name, for the
// command-line action that explains one option or action.

#include <optional>
#include <string_view>

namespace nimbrel::help {

// Borrowed constant text; nothing when no key has that name or the key is
// documented by the key before it.
std::optional<std::string_view> configText(std::string_view name) noexcept;

}  // namespace nimbrel::help
