#pragma once

// The process-wide state the core starts with: filled once by the start-up
// on the application's main thread, before any other core thread exists, and
// read without locks afterwards. Where log messages go is part of it and
// lives with the log (logDestinations).

#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "cli/Action.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"
#include "platform/FileHandleLimit.h"
#include "platform/log/LogDestinations.h"

namespace nimbrel::startup {

struct GlobalState {
  // The core's long-lived memory: the C library's heap.
  Allocator* allocator = &heapAllocator();
  // The open-file limit found before the start-up raised it; child programs
  // get it back.
  std::optional<platform::FileLimits> rlimits;
  std::optional<platform::AllocatedPath> resourcesDir;
  // The plus-prefixed action the command line names.
  std::optional<cli::Action> action;
};

const GlobalState& globalState() noexcept;

// Starts the core for `arguments` (program path first): the action, the log
// destinations, SIGPIPE ignored, the start-up log lines, the open-file limit,
// crash recording on its own thread, the locale, the shader compiler and the
// regular-expression library, the resources folder and the translations. On
// an error what was set up is undone: InvalidAction, MultipleActions,
// GlslangInitFailed, the regular-expression library's errors, OutOfMemory,
// NoSpaceLeft.
[[nodiscard]] Result<void> initGlobalState(std::span<const char* const> arguments,
                                           const platform::Environment& environment) noexcept;

// Waits, a few seconds at most, for the crash recording's start-up thread, so
// that the process can end without it running beside the exit. A start that
// spawned the thread has the process's exit call it as well.
void awaitCrashStart() noexcept;

}  // namespace nimbrel::startup
