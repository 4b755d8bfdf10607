#pragma once

// Starts a program as a child process and waits for it, for the
// command-line actions that hand their work or their output to another
// program.

#include <sys/types.h>

#include <optional>

#include "base/Error.h"

namespace nimbrel::platform {

// Starts `arguments[0]` (looked up on PATH when it has no slash) with the
// null-terminated `arguments` and the process's environment. `input`, when
// given, becomes its standard input; its other descriptors are inherited. It
// starts with SIGPIPE, SIGINT and SIGQUIT at their defaults and no signal
// blocked, whatever this process set. The child's id; SystemResources, or the
// error of its start (FileNotFound for a program that does not exist).
[[nodiscard]] Result<pid_t> spawnChild(char* const* arguments, std::optional<int> input) noexcept;

// Replaces this process with the program at `path` (not looked up on PATH),
// given the null-terminated `arguments` and the process's environment, with
// the same signal settings as spawnChild gives a child. Returns only when the
// program cannot be started: its error (FileNotFound, AccessDenied, ...),
// with this process's signal settings as they were.
[[nodiscard]] Result<void> replaceProcess(const char* path, char* const* arguments) noexcept;

// Waits until `child` ends, through interruptions: its wait status. An error
// when it is not a child of this process.
[[nodiscard]] Result<int> waitChild(pid_t child) noexcept;

}  // namespace nimbrel::platform
