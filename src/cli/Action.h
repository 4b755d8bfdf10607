#pragma once

// The plus-prefixed command-line actions ("+version", "+list-fonts"): which
// one the command line names, and running it in place of the application.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::cli {

// Every action once, in the order of every listing: enumerator and name. The
// values are fixed (0 to 15) and fit in four bits.
#define NIMBREL_CLI_ACTIONS(X)            \
  X(version, "version")                   \
  X(help, "help")                         \
  X(list_fonts, "list-fonts")             \
  X(list_keybinds, "list-keybinds")       \
  X(list_themes, "list-themes")           \
  X(list_colors, "list-colors")           \
  X(list_actions, "list-actions")         \
  X(ssh_cache, "ssh-cache")               \
  X(edit_config, "edit-config")           \
  X(show_config, "show-config")           \
  X(explain_config, "explain-config")     \
  X(validate_config, "validate-config")   \
  X(show_face, "show-face")               \
  X(crash_report, "crash-report")         \
  X(boo, "boo")                           \
  X(new_window, "new-window")

enum class Action : std::uint8_t {
#define NIMBREL_CLI_ACTION_ENUMERATOR(enumerator, name) enumerator,
  NIMBREL_CLI_ACTIONS(NIMBREL_CLI_ACTION_ENUMERATOR)
#undef NIMBREL_CLI_ACTION_ENUMERATOR
};

inline constexpr std::size_t action_count = std::size_t(Action::new_window) + 1;

// The name as typed after the "+".
std::string_view actionName(Action action) noexcept;

// The action of exactly that name (case-sensitive). InvalidAction.
[[nodiscard]] Result<Action> parseAction(std::string_view name) noexcept;

// The action's help text: its user documentation, ending in one newline.
std::string_view actionHelp(Action action) noexcept;

// The action the argument vector names (program path first, and read as a word
// too), or nothing when the application is to start. "--help" or "-h" alone
// name the help action and "--version" the version action; "-e" ends the scan
// before an action word, since the words after it are a command.
// InvalidAction, MultipleActions.
[[nodiscard]] Result<std::optional<Action>> detect(std::span<const char* const> words) noexcept;

// Runs the action (runAction); when it asks for help, its help text goes to
// standard output instead and the status is 0. Other errors pass through.
[[nodiscard]] Result<std::uint8_t> run(Action action, std::optional<std::string_view> resources_dir) noexcept;

}  // namespace nimbrel::cli
