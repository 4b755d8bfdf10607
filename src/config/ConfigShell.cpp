// The command and working directory of new terminals when the configuration
// names none: the launching shell and folder for a command-line launch, the
// account's shell and home for an application.

#include "config/Config.h"
#include "platform/Passwd.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

Command shellCommand(std::string_view line) { return Command{Command::Shell{line}}; }

void logCommand(const Command& command) {
  // A command that cannot be written out is not logged.
  (void)withFormatted(command, [](std::string_view text) -> Result<void> {
    log(Level::info, "config", "shell src=config value={}", text);
    return {};
  });
}

}  // namespace

Result<void> Config::chooseShell(LaunchOrigin origin, const platform::Environment& environment) noexcept {
  using Place = WorkingDirectory;
  Place place = working_directory.value_or(origin == LaunchOrigin::command_line ? Place{Place::Inherit{}}
                                                                                 : Place{Place::Home{}});
  const bool home = std::holds_alternative<Place::Home>(place.value);

  bool ask_account = home;
  if (command) {
    if (home) logCommand(*command);
  } else if (const std::optional<std::string_view> shell = environment.variable("SHELL");
             origin == LaunchOrigin::command_line && shell && !shell->empty()) {
    // An empty SHELL is no shell: "/bin/sh -c ''" would end every terminal at once.
    command = shellCommand(TRY(copyText(*_arena, *shell)));
    log(Level::info, "config", "default shell source=env value={}", *shell);
  } else {
    ask_account = true;
  }

  if (ask_account) {
    const passwd::Entry account = TRY(passwd::get(*_arena, environment));
    if (!command && account.shell) {
      command = shellCommand(*account.shell);
      log(Level::info, "config", "default shell src=passwd value={}", *account.shell);
    }
    if (home && account.home) {
      place = Place{Place::Path{*account.home}};
      log(Level::info, "config", "default working directory src=passwd value={}", *account.home);
    } else if (home) {
      place = Place{Place::Inherit{}};
    }
    if (!command) log(Level::warning, "config", "no default shell found, will default to using sh");
  }

  TRY(place.expandHome(*_arena, environment));
  working_directory = place;
  return {};
}

}  // namespace nimbrel::config
