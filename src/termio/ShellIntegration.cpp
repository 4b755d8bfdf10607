/*
 * Finds out which shell a command starts and prepares the environment, and for some shells the
 * command, so that the shell loads the integration scripts. setup calls detect, then inject, which
 * hands over to the scheme of that shell; a scheme returns the command to run, or nothing when it
 * declines. The schemes write to the caller's EnvMap as they go, so what was put before a refusal
 * or an error can remain. The order of checks and puts therefore decides what a caller finds there
 * afterwards.
 */
#include "termio/ShellIntegration.h"

#include <climits>

#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/HomeDir.h"
#include "platform/log/Log.h"
#include "termio/ChildPath.h"
#include "termio/CommandArguments.h"
#include "termio/ShellRebuild.h"

namespace nimbrel::termio::ShellIntegration {

namespace {

struct ShellName {
  std::string_view name;
  Shell shell;
};
constexpr ShellName shell_names[] = {
    {"bash", Shell::bash}, {"elvish", Shell::elvish}, {"fish", Shell::fish},
    {"nu", Shell::nushell}, {"zsh", Shell::zsh},
};

// "/usr/bin/zsh/" gives "zsh"; a path of slashes alone gives an empty name, which matches no
// shell.
std::string_view fileName(std::string_view path) {
  while (path.ends_with('/')) path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether the folder can be opened; the failure is logged.
bool folderOpens(std::string_view path) {
  // A path that fills the buffer leaves no room for its terminating zero.
  if (path.size() == ChildPath::capacity) {
    logOpenFailure(path, Error::NameTooLong);
    return false;
  }
  if (const Result<platform::Directory> folder = platform::Directory::open(path); !folder) {
    logOpenFailure(path, folder.error());
    return false;
  }
  return true;
}

Result<std::optional<config::Command>> injectBash(config::Arena& arena, const config::Command& command,
                                                  std::string_view resources_dir, EnvMap& env,
                                                  const platform::Environment& environment) {
  // The rebuild comes before the first put, so a declined command leaves the environment
  // untouched.
  const std::optional<BashRebuild> rebuild = TRY(rebuildBashCommand(arena, command));
  if (!rebuild) return std::nullopt;
  // The integration script restores the user's ENV.
  if (const std::optional<std::string_view> user_env = env.get("ENV")) TRY(env.put("NIMBREL_BASH_ENV", *user_env));

  ChildPath path;
  const std::string_view script = TRY(path.build({resources_dir, "/shell-integration/bash/nimbrel.bash"}));
  if (const Result<platform::File> opened = platform::File::openForReading(script); !opened) {
    logOpenFailure(script, opened.error());
    // ENV itself has not been overwritten yet, so the user's value is still in force and just the
    // copy has to go.
    env.remove("NIMBREL_BASH_ENV");
    return std::nullopt;
  }
  // In POSIX mode an interactive bash reads the file ENV names, and no other.
  TRY(env.put("ENV", script));
  // The text starts with "1" even without flags, as in "1 --norc", so it is never empty.
  TRY(env.put("NIMBREL_BASH_INJECT", rebuild->inject));
  if (rebuild->rcfile) TRY(env.put("NIMBREL_BASH_RCFILE", *rebuild->rcfile));

  // The history file the user's bash would have chosen; the script unexports it again.
  if (!env.get("HISTFILE")) {
    // The home folder's text may lie in this buffer, so the buffer must last until the history
    // path is built.
    char home_buffer[PATH_MAX];
    if (const std::optional<std::string_view> home = TRY(platform::homeDir(environment, home_buffer))) {
      ChildPath history;
      TRY(env.put("HISTFILE", TRY(history.build({*home, "/.bash_history"}))));
      TRY(env.put("NIMBREL_BASH_UNEXPORT_HISTFILE", "1"));
    }
  }
  // A direct command becomes a shell line here too, as the rebuilt text is one line of quoted
  // words.
  return config::Command{config::Command::Shell{rebuild->command}};
}

Result<std::optional<config::Command>> injectNushell(config::Arena& arena, const config::Command& command,
                                                     std::string_view resources_dir, EnvMap& env) {
  // This comes before the command is examined, so a declined "nu --lsp" still leaves XDG_DATA_DIRS
  // changed.
  if (!TRY(setupXdgDataDirs(env, resources_dir))) return std::nullopt;
  const std::optional<std::string_view> rebuilt = TRY(rebuildNushellCommand(arena, command));
  if (!rebuilt) return std::nullopt;
  return config::Command{config::Command::Shell{*rebuilt}};
}

Result<std::optional<config::Command>> injectZsh(config::Arena& arena, const config::Command& command,
                                                 std::string_view resources_dir, EnvMap& env) {
  // The integration's start-up files hand over to the user's own folder.
  if (const std::optional<std::string_view> user_dir = env.get("ZDOTDIR")) {
    // Put before the folder is tested, so this copy stays even when the folder cannot be opened.
    TRY(env.put("NIMBREL_ZSH_ZDOTDIR", *user_dir));
  }
  ChildPath path;
  const std::string_view folder = TRY(path.build({resources_dir, "/shell-integration/zsh"}));
  if (!folderOpens(folder)) return std::nullopt;
  TRY(env.put("ZDOTDIR", folder));
  // The command itself needs no change, as ZDOTDIR alone leads zsh to the folder.
  return TRY(command.clone(arena));
}

Result<std::optional<config::Command>> inject(Shell shell, config::Arena& arena, const config::Command& command,
                                              std::string_view resources_dir, EnvMap& env,
                                              const platform::Environment& environment) {
  switch (shell) {
    case Shell::bash:
      return injectBash(arena, command, resources_dir, env, environment);
    case Shell::elvish:
    case Shell::fish:
      if (!TRY(setupXdgDataDirs(env, resources_dir))) return std::nullopt;
      return TRY(command.clone(arena));
    case Shell::nushell:
      return injectNushell(arena, command, resources_dir, env);
    case Shell::zsh:
      return injectZsh(arena, command, resources_dir, env);
  }
  // Each Shell value returns inside the switch, so this serves a value outside the enumeration.
  return std::nullopt;
}

}  // namespace

// A forced mode answers without reading the command. An empty command thus gets past this point,
// and for bash and nushell it is the rebuild that declines it.
Result<std::optional<Shell>> detect(config::ShellIntegration mode, const config::Command& command) noexcept {
  switch (mode) {
    case config::ShellIntegration::none:
      return std::nullopt;
    case config::ShellIntegration::bash:
      return Shell::bash;
    case config::ShellIntegration::elvish:
      return Shell::elvish;
    case config::ShellIntegration::fish:
      return Shell::fish;
    case config::ShellIntegration::nushell:
      return Shell::nushell;
    case config::ShellIntegration::zsh:
      return Shell::zsh;
    case config::ShellIntegration::detect:
      break;
  }
  CommandArguments arguments = TRY(CommandArguments::init(heapAllocator(), command));
  const std::optional<std::string_view> first = arguments.next();
  if (!first) return std::nullopt;
  // Any bash, /bin/bash included: on this system it is a current one.
  const std::string_view name = fileName(*first);
  // The whole file name has to match: "rbash" is not taken for bash, and nushell is known by "nu".
  for (const ShellName& known : shell_names) {
    if (known.name == name) return known.shell;
  }
  return std::nullopt;
}

Result<std::optional<Injected>> setup(config::Arena& arena, config::ShellIntegration mode,
                                      const config::Command& command, std::string_view resources_dir, EnvMap& env,
                                      const platform::Environment& environment) noexcept {
  const std::optional<Shell> shell = TRY(detect(mode, command));
  std::optional<config::Command> injected;
  if (shell) injected = TRY(inject(*shell, arena, command, resources_dir, env, environment));
  // Mode none, an unknown shell and a scheme that declined all arrive here with nothing and share
  // this warning.
  if (!injected) {
    log(Level::warning, "io_exec", "shell could not be detected, no automatic shell integration will be injected");
    return std::nullopt;
  }
  log(Level::info, "io_exec", "shell integration automatically injected shell=.{}", input::enumName(*shell));
  return Injected{*shell, *injected};
}

Result<bool> setupXdgDataDirs(EnvMap& env, std::string_view resources_dir) noexcept {
  ChildPath path;
  const std::string_view folder = TRY(path.build({resources_dir, "/shell-integration"}));
  // Tested before the first put, so a false result means the environment is unchanged.
  if (!folderOpens(folder)) return false;
  TRY(env.put("NIMBREL_SHELL_INTEGRATION_XDG_DIR", folder));
  const std::optional<std::string_view> data_dirs = env.get("XDG_DATA_DIRS");
  if (!data_dirs) {
    // Once the variable is set, a shell no longer falls back to the default folders, so they have
    // to be named after ours.
    TRY(env.putJoined("XDG_DATA_DIRS", {folder, ":", default_data_dirs}));
  } else if (data_dirs->empty()) {
    // Joining with an empty value would leave a trailing colon, and with it an empty entry in the
    // list.
    TRY(env.put("XDG_DATA_DIRS", folder));
  } else {
    TRY(env.putJoined("XDG_DATA_DIRS", {folder, ":", *data_dirs}));
  }
  return true;
}

void logOpenFailure(std::string_view path, Error error) noexcept {
  log(Level::warning, "shell_integration", "unable to open {}: {}", path, error);
}

}  // namespace nimbrel::termio::ShellIntegration
