#pragma once

// Starting a surface's child on its pseudo-terminal. Everything the child
// needs is made before fork; the forked child then calls only
// async-signal-safe functions, since another thread may have held a lock
// (the heap's, the log's) at the moment of fork. What goes wrong in its
// set-up comes back over a close-on-exec status pipe and is logged here.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "termio/EnvMap.h"

namespace nimbrel::termio {

struct ChildLaunch {
  // Null-terminated vectors.
  char* const* argv;
  char* const* envp;
  // Where the program is looked for (programCandidates).
  std::span<const char* const> candidates;
  // Null: the child stays in ours.
  const char* working_directory;
  // The open-files limit to restore when the application raised its own.
  std::optional<rlimit> file_limit;

  // The vectors of `args` (each zero-terminated) and `env` ("NAME=value"
  // each), made with `allocator`, which should be an arena. OutOfMemory.
  [[nodiscard]] static Result<ChildLaunch> prepare(Allocator& allocator, std::span<const std::string_view> args,
                                                   const EnvMap& env,
                                                   std::optional<std::string_view> working_directory,
                                                   std::optional<rlimit> file_limit) noexcept;
};

// Forks a child that becomes a session leader with `slave` as controlling
// terminal and on its standard descriptors, closes every other descriptor,
// and executes the launch's program. Returns the child's id once the child
// has executed or ended; a program that cannot run writes why into the
// terminal and exits with status 1. SystemResources when the system has no
// room for a process, else Unexpected; the errors of making the status pipe.
[[nodiscard]] Result<pid_t> startChild(const ChildLaunch& launch, int slave) noexcept;

}  // namespace nimbrel::termio
