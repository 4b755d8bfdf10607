#pragma once

// How a child's program is found and executed: the search walks the PATH of
// the environment the child gets, not ours, and the paths it tries are made
// before fork, so that the forked child only calls async-signal-safe
// functions.

#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::termio {

// Where the search looks when the child has no PATH.
inline constexpr std::string_view default_search_path = "/usr/local/bin:/bin/:/usr/bin";

// The paths tried for `program`, in order: the name itself when it holds a
// "/"; else the name after each folder of `path` (default_search_path when
// none), an empty folder standing for the current one. Each is
// zero-terminated and made with `allocator`, which should be an arena.
// OutOfMemory.
[[nodiscard]] Result<std::span<const char* const>> programCandidates(Allocator& allocator, std::string_view program,
                                                                      std::optional<std::string_view> path) noexcept;

// Executes the first candidate that runs; async-signal-safe. Returns only
// when none did: FileNotFound when none exists, AccessDenied when those found
// were refused, otherwise the error of the first that exists but would not run.
[[nodiscard]] Error execvpe(std::span<const char* const> candidates, char* const argv[], char* const envp[]) noexcept;

}  // namespace nimbrel::termio
