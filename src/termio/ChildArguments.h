#pragma once

// The argument vector a terminal's child is started with.

#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "config/Command.h"
#include "platform/Environment.h"

namespace nimbrel::termio {

// For a user with an account name, a command line runs as a login shell
// through "/bin/bash --noprofile --norc -c 'exec -l <line>'" (the system's
// login program would need root, and /bin/sh has no "exec -l"); without
// one, through "/bin/sh -c <line>". A direct command runs as it is. Every
// text is a zero-terminated copy in the arena. When the vector cannot be
// allocated, "/bin/sh" alone, logged; OutOfMemory when not even that can.
[[nodiscard]] Result<ArenaArray<std::string_view>> childArguments(config::Arena& arena,
                                                                  const config::Command& command,
                                                                  const platform::Environment& environment) noexcept;

}  // namespace nimbrel::termio
