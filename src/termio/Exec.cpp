/*
 * Prepares everything a child process needs before it is started. setupChild edits the inherited
 * environment in place, one group of variables after another, lets shell integration replace the
 * command, and then turns that command into arguments. The order decides who wins, since a later
 * put replaces an earlier one. Arguments and working directory live in an arena that travels with
 * the result, while the environment keeps its own copies.
 */
#include "termio/Exec.h"

#include <array>

#include "platform/log/Log.h"
#include "termio/ChildArguments.h"
#include "termio/ChildPath.h"
#include "termio/ShellFeatures.h"
#include "termio/ShellIntegration.h"

namespace nimbrel::termio::Exec {

namespace {

constexpr Scope scope = "io_exec";

// The child's PATH when the application has none: with no login program in
// between, nothing else would give the shell one.
constexpr std::string_view default_path = "/usr/local/bin:/usr/bin:/bin";

// What an outside coding agent leaves in the processes it starts; a shell in
// the terminal is the user's, not the agent's.
constexpr std::string_view coding_agent_variables[] = {
    "AI_AGENT",
    "CLAUDECODE",
    "CLAUDE_CODE_CHILD_SESSION",
    "CLAUDE_CODE_ENTRYPOINT",
    "CLAUDE_CODE_EXECPATH",
    "CLAUDE_CODE_MESSAGING_SOCKET",
    "CLAUDE_CODE_MESSAGING_TOKEN",
    "CLAUDE_CODE_SESSION_ATTENDED",
    "CLAUDE_CODE_SESSION_ID",
    "CLAUDE_EFFORT",
    "CLAUDE_PID",
};

Result<void> putTerminalType(EnvMap& env, const Options& options) {
  // Without a resources folder there is no terminfo entry to point to, so TERM falls back to a
  // type that systems commonly know, and options.term is ignored.
  if (!options.resources_dir) {
    log(Level::warning, scope, "nimbrel terminfo not found, using xterm-256color");
    log(Level::warning, scope, "the terminfo SHOULD exist on macos, please ensure");
    log(Level::warning, scope, "you're using a valid app bundle.");
    TRY(env.put("TERM", "xterm-256color"));
    return env.put("COLORTERM", "truecolor");
  }
  const std::string_view resources = *options.resources_dir;
  log(Level::info, scope, "found Nimbrel resources dir: {}", resources);
  TRY(env.put("NIMBREL_RESOURCES_DIR", resources));
  TRY(env.put("TERM", options.term));
  TRY(env.put("COLORTERM", "truecolor"));
  // The compiled terminfo lies beside the resources folder.
  const std::string_view parent = parentDir(resources).value_or("/");
  ChildPath terminfo;
  // A parent of "/" is dropped to give "/terminfo" rather than "//terminfo". A path too long fails
  // the whole setup here, while putDataDirs only logs it.
  return env.put("TERMINFO", TRY(terminfo.build({parent == "/" ? "" : parent, "/terminfo"})));
}

// Whether one of the ":"-separated pieces of `list` is `piece`.
bool listHolds(std::string_view list, std::string_view piece) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Whole pieces are compared, so "/usr/bin" is not found in "/usr/bin2:/bin". Without a colon
    // left, substr takes the rest of the list, which is the last piece.
    if (list.substr(0, colon) == piece) return true;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return false;
}

// The terminal's own programs are found from its shells.
Result<void> putExecutableDir(EnvMap& env, const Surroundings& surroundings) {
  std::array<char, ChildPath::capacity + 1> buffer;
  const Result<std::string_view> executable = surroundings.executable_path(buffer);
  if (!executable) {
    log(Level::warning, scope, "failed to get nimbrel exe path err={}", executable.error());
    // Not knowing the executable does not stop the child from starting; the environment just stays
    // as it was.
    return {};
  }
  const std::optional<std::string_view> folder = parentDir(*executable);
  if (!folder) return {};
  TRY(env.put("NIMBREL_BIN_DIR", *folder));

  const std::optional<std::string_view> path = env.get("PATH");
  const std::string_view current = path.value_or(default_path);
  // The folder is already listed, so nothing is appended. A PATH that was absent must still be
  // written, as the default was only assumed for the search.
  if (listHolds(current, *folder)) return path ? Result<void>() : env.put("PATH", current);
  // Joining to an empty PATH would leave an empty first piece, which shells take as the current
  // directory.
  if (current.empty()) return env.put("PATH", *folder);
  // At the end, the folder cannot hide programs of the same name found earlier in PATH.
  return env.putJoined("PATH", {current, ":", *folder});
}

Result<void> putDataDirs(EnvMap& env, std::string_view resources) {
  ChildPath data;
  if (const Result<std::string_view> folder = data.build({resources, "/.."}); !folder) {
    log(Level::warning, scope, "error building XDG_DATA_DIRS; err={}", folder.error());
  } else if (const std::optional<std::string_view> data_dirs = env.get("XDG_DATA_DIRS"); !data_dirs) {
    // Programs use the default folders only while the variable is unset, so they have to be
    // spelled out once it is set.
    TRY(env.putJoined("XDG_DATA_DIRS", {default_data_dirs, ":", *folder}));
  } else if (data_dirs->empty()) {
    TRY(env.put("XDG_DATA_DIRS", *folder));
  } else {
    TRY(env.putJoined("XDG_DATA_DIRS", {*data_dirs, ":", *folder}));
  }

  ChildPath man;
  const Result<std::string_view> man_folder = man.build({resources, "/../man"});
  if (!man_folder) {
    log(Level::warning, scope, "error building MANPATH; man pages may not be available; err={}", man_folder.error());
    return {};
  }
  // An empty first piece keeps the system's manual pages in the search.
  return env.putJoined("MANPATH", {env.get("MANPATH").value_or(""), ":", *man_folder});
}

Result<void> putIdentity(EnvMap& env, std::string_view version) {
  TRY(env.put("TERM_PROGRAM", "nimbrel"));
  TRY(env.put("TERM_PROGRAM_VERSION", version));
  // Terminals built on VTE set this; inherited, it would make programs take this terminal for one
  // of them.
  env.remove("VTE_VERSION");
  for (const std::string_view name : coding_agent_variables) env.remove(name);
  return {};
}

// The command the child runs after shell integration had its say.
Result<config::Command> integrate(config::Arena& arena, const Options& options, const config::Command& command,
                                  EnvMap& env, const platform::Environment& environment) {
  if (options.shell_integration == config::ShellIntegration::none) {
    log(Level::info, scope, "shell integration disabled by configuration");
    return command;
  }
  if (!options.resources_dir) {
    log(Level::warning, scope, "no resources dir set, shell integration disabled");
    return command;
  }
  const std::optional<ShellIntegration::Injected> injected =
      TRY(ShellIntegration::setup(arena, options.shell_integration, command, *options.resources_dir, env, environment));
  // Setup may find nothing to inject, and then the command runs as configured.
  return injected ? injected->command : command;
}

}  // namespace

Result<ChildSpec> setupChild(Allocator& allocator, Options& options, const Surroundings& surroundings) noexcept {
  // Owned from the start, so an early return through any TRY below destroys the arena. Changes
  // already made to options.env are not undone by such a return.
  std::unique_ptr<config::Arena, ArenaDeleter> arena(TRY(allocator.create<config::Arena>(allocator)),
                                                     ArenaDeleter{&allocator});
  EnvMap& env = options.env;
  TRY(putTerminalType(env, options));
  TRY(putExecutableDir(env, surroundings));
  if (options.resources_dir) TRY(putDataDirs(env, *options.resources_dir));
  TRY(putIdentity(env, surroundings.version));

  const ShellFeatures features(options.shell_integration_features, options.cursor_blink);
  if (!features.text().empty()) TRY(env.put("NIMBREL_SHELL_FEATURES", features.text()));

  const config::Command configured = options.command.value_or(config::Command{config::Command::Shell{"sh"}});
  const config::Command command = TRY(integrate(*arena, options, configured, env, surroundings.environment));

  // After the steps above, so a configured entry replaces what they set and can bring back a name
  // that putIdentity removed.
  for (const config::EnvironmentMap::Entry& entry : options.configured_env) TRY(env.put(entry.name, entry.value));

  const ArenaArray<std::string_view> args = TRY(childArguments(*arena, command, surroundings.environment));
  std::optional<std::string_view> working_directory;
  if (options.working_directory) {
    // Copied because the result may outlive the text that options refers to.
    working_directory = TRY(config::copyText(*arena, *options.working_directory));
    // Set after the configured entries, so PWD matches the directory the child is given even when
    // they name another.
    TRY(env.put("PWD", *working_directory));
  }
  // Moving the pointer leaves the arena itself in place, so the arguments and directory in it stay
  // valid. The environment is moved only here, once nothing can fail any more.
  return ChildSpec{std::move(arena), args, std::move(env), working_directory};
}

}  // namespace nimbrel::termio::Exec
