#pragma once

// What a surface's child process runs, decided before it starts: the
// argument vector, the whole environment and the working directory. Nothing
// here starts a process; the io thread does, from the ChildSpec.

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/CoreVersion.h"
#include "base/Error.h"
#include "config/Command.h"
#include "config/Enumerations.h"
#include "config/EnvironmentMap.h"
#include "config/FlagSets.h"
#include "platform/Environment.h"
#include "termio/EnvMap.h"
#include "termio/ExecutablePath.h"

namespace nimbrel::termio::Exec {

struct Options {
  // Absent means the command line "sh".
  std::optional<config::Command> command = {};
  // The inherited environment (see inheritedEnvironment). setupChild takes it
  // over when it succeeds; on failure it stays here.
  EnvMap env;
  // The "env" configuration's entries; they win over everything else.
  std::span<const config::EnvironmentMap::Entry> configured_env = {};
  // Present only when the surface was given a directory.
  std::optional<std::string_view> working_directory = {};
  // The core's resources folder; it decides terminfo, manual pages and shell integration.
  std::optional<std::string_view> resources_dir = {};
  std::string_view term = "xterm-nimbrel";
  config::ShellIntegration shell_integration = config::ShellIntegration::detect;
  config::ShellIntegrationFeatures shell_integration_features = {};
  std::optional<bool> cursor_blink = {};
};

// What setupChild reads besides its options; tests give their own.
struct Surroundings {
  // The user, the account database and HOME.
  const platform::Environment& environment = platform::processEnvironment();
  // Fills the buffer with the running executable's resolved path.
  Result<std::string_view> (*executable_path)(std::span<char> buffer) noexcept = &executablePath;
  // The core's version string, the child's TERM_PROGRAM_VERSION.
  std::string_view version = coreVersionString();
};

struct ArenaDeleter {
  Allocator* allocator;
  void operator()(config::Arena* arena) const noexcept { allocator->destroy(arena); }
};

struct ChildSpec {
  // Owns the argument vector and the working directory.
  std::unique_ptr<config::Arena, ArenaDeleter> arena;
  // The program, then its arguments: at least one, each zero-terminated.
  ArenaArray<std::string_view> args;
  // Exactly what the child receives; the io thread adds NIMBREL_PANE_TTY.
  EnvMap env;
  // Zero-terminated; absent, the child keeps the application's directory.
  std::optional<std::string_view> working_directory;
};

// Adds the terminal's own variables to the environment, removes those that
// must not reach the child, injects shell integration, applies the
// configured variables and turns the command into the argument vector,
// logging under "io_exec". OutOfMemory; NoSpaceLeft when a path that must be
// built passes 1024 bytes; the home folder lookup's errors. On failure
// nothing of the arena is left.
[[nodiscard]] Result<ChildSpec> setupChild(Allocator& allocator, Options& options,
                                           const Surroundings& surroundings = {}) noexcept;

}  // namespace nimbrel::termio::Exec
