#pragma once

// Shell integration: the child's shell loads the terminal's integration
// scripts (prompt marks, working-directory reports, the configured features)
// without any change to the user's own start-up files. The scripts lie under
// the resources folder; this decides which shell the command starts and
// changes the environment, and for bash and nushell the command, so that the
// shell finds them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/NamedEnum.h"
#include "config/Command.h"
#include "config/Enumerations.h"
#include "platform/Environment.h"
#include "termio/EnvMap.h"

namespace nimbrel::termio::ShellIntegration {

#define NIMBREL_SHELLS(X) X(bash) X(elvish) X(fish) X(nushell) X(zsh)
NIMBREL_NAMED_ENUM(Shell, std::uint8_t, NIMBREL_SHELLS)

struct Injected {
  Shell shell;
  // What the child runs from now on, in the arena.
  config::Command command;
};

// The shell a mode forces, or with `detect` the one the command's first
// argument names by its file name ("bash", "elvish", "fish", "nu", "zsh");
// nothing for any other name, and with `none`. OutOfMemory.
[[nodiscard]] Result<std::optional<Shell>> detect(config::ShellIntegration mode,
                                                  const config::Command& command) noexcept;

// Detects the shell and sets it up, logging the outcome. Nothing when the
// integration is not injected; the command then stays, but changes already
// made to `env` remain. NoSpaceLeft for a path that does not fit, the home
// folder lookup's errors, OutOfMemory.
[[nodiscard]] Result<std::optional<Injected>> setup(config::Arena& arena, config::ShellIntegration mode,
                                                    const config::Command& command,
                                                    std::string_view resources_dir, EnvMap& env,
                                                    const platform::Environment& environment) noexcept;

// For shells that look in XDG_DATA_DIRS (elvish, fish, nushell): puts the
// integration folder first in it. False, logged, when that folder cannot be
// opened; NoSpaceLeft when its path does not fit; OutOfMemory.
[[nodiscard]] Result<bool> setupXdgDataDirs(EnvMap& env, std::string_view resources_dir) noexcept;

// "unable to open <path>: error.<Name>".
void logOpenFailure(std::string_view path, Error error) noexcept;

}  // namespace nimbrel::termio::ShellIntegration
