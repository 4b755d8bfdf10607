#pragma once

// Runs one action: reads its options from the process's arguments, does its
// work, writes to standard output and standard error, and returns its exit
// status.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "cli/Action.h"

namespace nimbrel::cli {

// The exit status, or an error for the caller to report: ActionHelpRequested
// when a help word is among the arguments, the option errors, WriteFailed,
// OutOfMemory, and NotImplemented for an action this build cannot run yet.
// `resources_dir` is the resources folder start-up found, if any.
[[nodiscard]] Result<std::uint8_t> runAction(Action action, std::optional<std::string_view> resources_dir) noexcept;

}  // namespace nimbrel::cli
