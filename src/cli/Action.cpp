/*
 * Translates between action words and Action values through one table, indexed by enumerator
 * value, and picks the action a command line names. detect goes through the words once, using
 * parseAction for the first plus word, and lets that action win over help words seen before it.
 */
#include "cli/Action.h"

#include <array>

namespace nimbrel::cli {

namespace {

constexpr auto action_names = std::to_array<std::string_view>({
#define NIMBREL_CLI_ACTION_NAME(enumerator, name) name,
    NIMBREL_CLI_ACTIONS(NIMBREL_CLI_ACTION_NAME)
#undef NIMBREL_CLI_ACTION_NAME
});
static_assert(action_names.size() == action_count);
static_assert(action_count <= 16, "actions fit in four bits");

}  // namespace

std::string_view actionName(Action action) noexcept { return action_names[std::size_t(action)]; }

Result<Action> parseAction(std::string_view name) noexcept {
  for (std::size_t i = 0; i < action_names.size(); ++i) {
    if (action_names[i] == name) return Action(i);
  }
  return fail(Error::InvalidAction);
}

Result<std::optional<Action>> detect(std::span<const char* const> words) noexcept {
  bool help = false;
  std::optional<Action> found;
  for (const char* text : words) {
    const std::string_view word = text;
    // Tested before anything else, so "+boo --version" gives version.
    if (word == "--version") return Action::version;
    if (found) {
      // After the action word only "--version" and a second action word
      // matter; help words belong to the action's own options.
      if (word.starts_with('+')) return fail(Error::MultipleActions);
      continue;
    }
    if (word == "--help" || word == "-h") {
      help = true;
    } else if (word == "-e") {
      return std::nullopt;
    } else if (word.starts_with('+')) {
      // The scan goes on after a match, since a later word can still change the result or make it
      // an error.
      found = TRY(parseAction(word.substr(1)));
    }
  }
  if (found) return found;
  if (help) return Action::help;
  return std::nullopt;
}

}  // namespace nimbrel::cli
