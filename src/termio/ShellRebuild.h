#pragma once

// The command lines that make bash and nushell load the integration: the
// configured command's first argument, the options that load it, then the
// remaining arguments. Each argument is quoted for the shell that runs the
// line, so that it reaches the program as it was given.

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/Error.h"
#include "config/Command.h"

namespace nimbrel::termio {

struct BashRebuild {
  // In the arena, zero-terminated, as every text here.
  std::string_view command;
  // "1", then " --norc" and " --noprofile" as the command gave them, each once.
  std::string_view inject;
  // The last file given to "--rcfile" or "--init-file".
  std::optional<std::string_view> rcfile;
};

// "<first> --posix" and the remaining arguments, without "--norc",
// "--noprofile" and the start-up file options, which the integration applies
// itself; everything from "--" or "-" on stays as it is. Nothing when the
// command has no argument, or asks for "--posix" or "-c" (alone or in a
// group of short options) itself. OutOfMemory.
[[nodiscard]] Result<std::optional<BashRebuild>> rebuildBashCommand(config::Arena& arena,
                                                                    const config::Command& command) noexcept;

// "<first> --execute 'use nimbrel *'" and the remaining arguments. Nothing
// when the command has no argument, or gives "--lsp", "--command" or "-c"
// (alone or in a group of short options) before any "--" or "-".
// OutOfMemory.
[[nodiscard]] Result<std::optional<std::string_view>> rebuildNushellCommand(config::Arena& arena,
                                                                           const config::Command& command) noexcept;

}  // namespace nimbrel::termio
